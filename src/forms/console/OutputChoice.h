#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace forms::console {

// What choosing the output needs to know of a connector, in the order the card lists them.
struct TConnectorState {
    bool Connected = false;
    int ModeCount = 0;
    int PreferredMode = -1;          // index into its modes; -1: it names none
    int CurrentCrtc = -1;            // index of the CRTC lighting it now with a mode; -1: dark
    std::uint32_t PossibleCrtcs = 0; // over the card's CRTC indices, from its encoders
};

struct TOutputChoice {
    int Connector = 0;
    int Crtc = 0;
    int Mode = -1; // index into the connector's modes; -1: the mode it shows now
};

// The monitor the console is on: the first connected output already lit, in the mode it has;
// else the first connected one that can be lit, in its preferred mode (else its first), on a
// CRTC no other output uses. Nothing when no monitor is connected.
[[nodiscard]] std::optional<TOutputChoice>
ChooseOutput(std::span<const TConnectorState> connectors);

} // namespace forms::console
