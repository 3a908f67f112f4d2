/*
 * Carries size and mode between the Screen and the window, with `applied_` as the last mode both
 * agreed on. Follow acts only when the Screen differs from it. Start comes first, since it sets
 * that baseline.
 */
#include "window/screen_sync.h"

#include "platform/screen.h"

namespace gw {

GameWindow::Mode ScreenSync::Asked(const Screen& screen) {
    return {{screen.Width(), screen.Height()}, screen.FullScreen()};
}

void ScreenSync::Start(Screen& screen) {
    if (screenIsWindows_) {
        std::vector<Resolution> resolutions;
        for (const GameWindow::Size& size : window_.DisplaySizes())
            resolutions.push_back({size.width, size.height});
        screen.SetResolutions(std::move(resolutions));
        const GameWindow::Mode mode = window_.CurrentMode();
        screen.SetResolution(mode.size.width, mode.size.height, mode.fullScreen);
    }
    // Taken even when the window's mode was not copied in, so Follow leaves the window alone until
    // the Screen changes.
    applied_ = Asked(screen);
}

void ScreenSync::Follow(Screen& screen) {
    const GameWindow::Mode asked = Asked(screen);
    if (applied_ == asked) return;
    window_.SetMode(asked);
    applied_ = asked;
}

void ScreenSync::WindowChanged(Screen& screen) {
    if (!screenIsWindows_) return;
    const GameWindow::Mode mode = window_.CurrentMode();
    // A full screen's size is its display mode's, which the Screen chose; only a window's own size is news.
    if (mode.fullScreen == screen.FullScreen() && (mode.fullScreen || Asked(screen) == mode)) return;
    screen.SetResolution(mode.size.width, mode.size.height, mode.fullScreen);
    // Without this the next Follow would set the window to the mode it just reported.
    applied_ = Asked(screen);
}

}  // namespace gw
