/*
 * Gives ChooseOutput lists of connector states and checks the connector, CRTC and mode it picks. A
 * connected monitor that is already lit wins; otherwise the first connected one with modes and a
 * free CRTC is taken. The results are indices into the list and its modes.
 */
#include "forms/console/OutputChoice.h"

#include <gtest/gtest.h>
#include <vector>

using forms::console::ChooseOutput;
using forms::console::TConnectorState;

namespace {

// A connected monitor that no CRTC lights, hence -1. Bit n of crtcs says that CRTC n can drive it.
TConnectorState Dark(int modes, int preferred, std::uint32_t crtcs) {
    return {true, modes, preferred, -1, crtcs};
}

TConnectorState Lit(int crtc) {
    return {true, 3, 1, crtc, 0b11};
}

TEST(OutputChoice, TheConsolesMonitorKeepsItsModeEvenAfterOthersInTheList) {
    // The unlit monitor comes first and could be used, so picking by list order alone would return
    // 0.
    const std::vector<TConnectorState> connectors{Dark(4, 2, 0b11), Lit(1)};
    const auto choice = ChooseOutput(connectors);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Connector, 1);
    EXPECT_EQ(choice->Crtc, 1);
    EXPECT_EQ(choice->Mode, -1); // the mode it shows now, not the one it prefers
}

TEST(OutputChoice, WithNothingLitTheFirstConnectedMonitorTakesItsPreferredModeOnAFreeCrtc) {
    TConnectorState unplugged = Dark(4, 0, 0b11);
    unplugged.Connected = false;
    const TConnectorState noModes = Dark(0, -1, 0b11);
    // The first two fall out, one unplugged and one without modes, which leaves index 2. Its mask
    // 0b110 has bits 1 and 2 set, and the lower one, CRTC 1, is chosen.
    const std::vector<TConnectorState> connectors{unplugged, noModes, Dark(5, 3, 0b110)};
    const auto choice = ChooseOutput(connectors);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Connector, 2);
    EXPECT_EQ(choice->Crtc, 1);
    EXPECT_EQ(choice->Mode, 3);
}

TEST(OutputChoice, AMonitorNamingNoPreferredModeTakesItsFirst) {
    const std::vector<TConnectorState> connectors{Dark(2, -1, 0b1)};
    EXPECT_EQ(ChooseOutput(connectors)->Mode, 0);
}

TEST(OutputChoice, ACrtcLightingAnUnpluggedOutputIsNotTakenFromIt) {
    // A lit CRTC only counts as the console's when its connector is still connected; otherwise
    // the chosen monitor avoids it.
    TConnectorState stale = Lit(0);
    stale.Connected = false;
    // The mask 0b11 allows CRTC 0 and 1, but 0 still lights the unplugged output, so 1 remains.
    const std::vector<TConnectorState> connectors{stale, Dark(2, 0, 0b11)};
    const auto choice = ChooseOutput(connectors);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Connector, 1);
    EXPECT_EQ(choice->Crtc, 1);
}

TEST(OutputChoice, NoMonitorOrNoCrtcLeftIsNoChoice) {
    EXPECT_FALSE(ChooseOutput({}));
    TConnectorState unplugged = Dark(2, 0, 0b1);
    unplugged.Connected = false;
    EXPECT_FALSE(ChooseOutput(std::vector<TConnectorState>{unplugged}));
    // Connected and with modes, but no bit is set, so no CRTC can drive it.
    EXPECT_FALSE(ChooseOutput(std::vector<TConnectorState>{Dark(2, 0, 0)}));
}

} // namespace
