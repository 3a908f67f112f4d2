/*
 * Runs a table of cases through a fresh PointerCapture and checks what the mouse then does and
 * whether the pointer is held. The keyboard events go in before Decide, because the outcome is
 * read straight after it through Mode and Holds.
 */
#include "window/pointer_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace gw {
namespace {

struct CaptureCase {
    // Becomes the end of the test's name through the lambda below, so it must be unique and made
    // of characters GoogleTest accepts in a name, without spaces.
    std::string name;
    bool playerPlays;  // rather than a track
    bool hasKeyboard;
    bool menuOpen;
    PointerMode game;
    PointerMode mode;  // what the mouse then does
    bool held;
};

class PointerCaptureTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(PointerCaptureTest, TheMouseIsTheMenusTheGamesOrOnlyPoints) {
    const CaptureCase& c = GetParam();
    PointerCapture capture(c.playerPlays);
    capture.KeyboardLost();  // each case has lost the focus once; those that have it got it back
    if (c.hasKeyboard) capture.KeyboardGained();
    capture.Decide(c.game, c.menuOpen);
    EXPECT_EQ(capture.Mode(), c.mode);
    EXPECT_EQ(capture.Holds(), c.held);
}

using enum PointerMode;
// With a player, Look survives while the window has the keyboard and the menu is shut, and that is
// the one row that holds the pointer. A track looks even without the keyboard, yet never holds it.
INSTANTIATE_TEST_SUITE_P(
    Rules, PointerCaptureTest,
    ::testing::Values(CaptureCase{"ThePlayerLooks", true, true, false, Look, Look, true},
                      CaptureCase{"ThePlayerReclaims", true, true, false, Reclaim, Reclaim, false},
                      CaptureCase{"ThePlayerPoints", true, true, false, Pointer, Pointer, false},
                      CaptureCase{"TheMenuTakesTheLook", true, true, true, Look, Pointer, false},
                      CaptureCase{"TheMenuTakesTheReclaim", true, true, true, Reclaim, Pointer, false},
                      CaptureCase{"FocusLostLetsTheLookGo", true, false, false, Look, Pointer, false},
                      CaptureCase{"FocusLostLetsTheReclaimGo", true, false, false, Reclaim, Pointer, false},
                      CaptureCase{"ATrackLooksWithoutHolding", false, true, false, Look, Look, false},
                      CaptureCase{"ATrackLooksWithoutTheFocus", false, false, false, Look, Look, false},
                      CaptureCase{"ATrackNeverReclaims", false, true, false, Reclaim, Pointer, false},
                      CaptureCase{"ATracksMenuPoints", false, true, true, Look, Pointer, false}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace gw
