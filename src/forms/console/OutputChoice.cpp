/*
 * Picks a monitor in two passes over the connectors, the first match winning in each: one already
 * lit, else a dark one with a mode and a free CRTC. The answer holds indices, the connector's
 * being its place in the span.
 */
#include "forms/console/OutputChoice.h"

#include <bit>

namespace forms::console {

namespace {

[[nodiscard]] std::uint32_t LitCrtcs(std::span<const TConnectorState> connectors) {
    std::uint32_t lit = 0;
    for (const TConnectorState& c : connectors) {
        // A shift by 32 or more, or by a negative count, is undefined, so such an index is left
        // out.
        if (c.CurrentCrtc >= 0 && c.CurrentCrtc < 32) {
            lit |= 1U << static_cast<unsigned>(c.CurrentCrtc);
        }
    }
    return lit;
}

} // namespace

std::optional<TOutputChoice> ChooseOutput(std::span<const TConnectorState> connectors) {
    for (std::size_t i = 0; i < connectors.size(); ++i) {
        const TConnectorState& c = connectors[i];
        if (c.Connected && c.CurrentCrtc >= 0) {
            return TOutputChoice{static_cast<int>(i), c.CurrentCrtc, -1};
        }
    }
    const std::uint32_t lit = LitCrtcs(connectors);
    for (std::size_t i = 0; i < connectors.size(); ++i) {
        const TConnectorState& c = connectors[i];
        // Possible CRTCs 0b0110 with 0b0010 lit leave 0b0100, and the lowest bit set gives CRTC 2.
        const std::uint32_t free = c.PossibleCrtcs & ~lit;
        if (!c.Connected || c.ModeCount == 0 || free == 0) {
            continue;
        }
        const int mode =
            c.PreferredMode >= 0 && c.PreferredMode < c.ModeCount ? c.PreferredMode : 0;
        return TOutputChoice{static_cast<int>(i), std::countr_zero(free), mode};
    }
    return std::nullopt;
}

} // namespace forms::console
