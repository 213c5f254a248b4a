#pragma once

#include <string>
#include <vector>

namespace forms::console {

struct TCard {
    std::string Path;     // /dev/dri/cardN
    bool BootVga = false; // the firmware's console was on it
};

// The order to try the mode-setting cards in: the one the firmware showed its console on,
// then by number (card2 before card10).
[[nodiscard]] std::vector<TCard> OrderCards(std::vector<TCard> cards);

} // namespace forms::console
