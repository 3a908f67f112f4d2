/*
 * Tests how a screen turns a requested size and mode into the one it uses, and what it logs on the
 * way. Full screen snaps to the list of offered resolutions, while a window keeps its size with
 * each side at least 1. Replacing the list changes what later full-screen requests can pick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"

namespace gw {
namespace {

// Full screen takes the nearest resolution the display offers; a window takes the size asked for.
TEST(ScreenTest, FullScreenTakesTheNearestOfferedResolution) {
    struct Case {
        int width, height;
        bool fullScreen;
        Resolution got;
    };
    // The full-screen rows rely on the list a new screen starts with. For example, 1400 x 800 is
    // only 34 by 32 away from 1366 x 768, so that one wins.
    const Case cases[] = {
        {1366, 768, false, {1366, 768}}, {1366, 768, true, {1366, 768}}, {1400, 800, true, {1366, 768}},
        {1000, 500, false, {1000, 500}}, {1000, 500, true, {1280, 720}}, {4000, 3000, true, {1920, 1080}},
        {-5, 0, false, {1, 1}},          {-5, 0, true, {1280, 720}},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.SetResolution(c.width, c.height, c.fullScreen);
        EXPECT_EQ((Resolution{screen.Width(), screen.Height()}), c.got) << c.width << " x " << c.height;
        EXPECT_EQ(screen.FullScreen(), c.fullScreen);
    }
}

TEST(ScreenTest, AGivenListIsSortedWithoutRepeatsOrEmptySizesAndAnEmptyOneLeavesFullScreenFree) {
    Screen screen;
    screen.SetResolutions({{2560, 1440}, {800, 600}, {0, 600}, {2560, 1440}, {1024, 768}});
    EXPECT_EQ(std::vector<Resolution>(screen.Resolutions().begin(), screen.Resolutions().end()),
              (std::vector<Resolution>{{800, 600}, {1024, 768}, {2560, 1440}}));
    screen.SetResolution(2000, 1200, true);
    EXPECT_EQ((Resolution{screen.Width(), screen.Height()}), (Resolution{2560, 1440}));

    screen.SetResolutions({});
    // With no resolutions to choose from, the requested size is taken as it is.
    screen.SetResolution(1234, 567, true);
    EXPECT_EQ((Resolution{screen.Width(), screen.Height()}), (Resolution{1234, 567}));
}

// Each change of size or mode is one line, whatever call makes it; what changes nothing says nothing.
TEST(ScreenTest, EachChangeIsLoggedOnce) {
    Log log;
    LogCapture capture(log);
    Screen screen(&log);
    // This already matches the new screen's state, so it logs nothing, and neither does the next
    // call.
    screen.SetResolution(1920, 1080, true);
    screen.SetFullScreen(true);
    screen.SetResolution(1366, 768, false);
    screen.SetFullScreen(true);
    // 1280 x 700 snaps to 1280 x 720 and logs that, so the following request for 1280 x 720
    // changes nothing.
    screen.SetResolution(1280, 700, true);
    screen.SetResolution(1280, 720, true);
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"Screen: 1366 x 768, windowed", "Screen: 1366 x 768, full screen",
                                        "Screen: 1280 x 720, full screen"}));
}

}  // namespace
}  // namespace gw
