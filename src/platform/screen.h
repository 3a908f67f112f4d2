#pragma once

namespace gw {

enum class CursorLock { None, Locked, Confined };

// The display and the pointer cursor. Headless, these are state that tests read;
// a window applies them.
class Screen {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool FullScreen() const { return fullScreen_; }
    void SetResolution(int width, int height, bool fullScreen);  // sizes below 1 pixel are taken as 1
    void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    CursorLock CursorLockState() const { return cursorLock_; }
    void SetCursorLock(CursorLock lock) { cursorLock_ = lock; }

private:
    int width_ = 1920;
    int height_ = 1080;
    bool fullScreen_ = true;
    bool cursorVisible_ = true;
    CursorLock cursorLock_ = CursorLock::None;
};

}  // namespace gw
