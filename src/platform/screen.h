#pragma once

#include <span>
#include <vector>

#include "platform/log.h"

namespace gw {

enum class CursorLock { None, Locked, Confined };

// A size of the display in pixels.
struct Resolution {
    int width = 0;
    int height = 0;

    bool operator==(const Resolution&) const = default;
};

// The display and the pointer cursor. Headless, these are state that tests read, and each change of
// the resolution or the mode is logged ("Screen: 1280 x 720, windowed"); a window applies them.
class Screen {
  public:
    explicit Screen(Log* log = nullptr) : log_(log) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool FullScreen() const { return fullScreen_; }
    // Sizes below 1 pixel are taken as 1. Full screen takes the offered resolution nearest the size asked
    // for, as a display can show no other; a window takes any size.
    void SetResolution(int width, int height, bool fullScreen);
    void SetFullScreen(bool fullScreen);

    // The resolutions the display offers for full screen, smallest first. Headless, the common 16:9
    // sizes from 1280 x 720 to 1920 x 1080; a window gives the display's own.
    std::span<const Resolution> Resolutions() const { return resolutions_; }
    void SetResolutions(std::vector<Resolution> resolutions);  // an empty list leaves full screen any size

    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    CursorLock CursorLockState() const { return cursorLock_; }
    void SetCursorLock(CursorLock lock) { cursorLock_ = lock; }

  private:
    void ApplyResolution(int width, int height, bool fullScreen);
    void Changed(int width, int height, bool fullScreen);  // logs a change from these

    Log* log_;
    int width_ = 1920;
    int height_ = 1080;
    bool fullScreen_ = true;
    std::vector<Resolution> resolutions_{{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}};
    bool cursorVisible_ = true;
    CursorLock cursorLock_ = CursorLock::None;
};

}  // namespace gw
