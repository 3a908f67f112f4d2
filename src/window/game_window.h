#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace gw {

// The desktop window with its OpenGL 3.3 core context, made current on the calling thread.
class GameWindow {
  public:
    struct Size {
        int width = 1280;
        int height = 720;
        bool operator==(const Size&) const = default;
    };
    // A size in points and whether the window fills its display.
    struct Mode {
        Size size;
        bool fullScreen = false;
        bool operator==(const Mode&) const = default;
    };

    // nullptr and a one-line reason in `error` when there is no display or no OpenGL 3.3.
    static std::unique_ptr<GameWindow> Open(Size size, bool fullScreen, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    SDL_GLContext Context() const { return context_; }
    Size DrawableSize() const;  // pixels, which may differ from the window's size on high-density screens
    Mode CurrentMode() const;
    Size DesktopSize() const;                // the display's own mode
    std::vector<Size> DisplaySizes() const;  // the modes its display offers, in the display's order
    // Windowed, that size; full screen, the display's mode nearest it: the desktop's own without a
    // change of mode, any other by switching the display to it.
    void SetMode(Mode mode);
    // The player's own switch: the whole desktop, or back to the window as it was.
    void SetFullScreen(bool fullScreen);
    // The pointer held in the window and hidden, its motion read as relative, or free.
    void CapturePointer(bool captured);
    void ShowPointer(bool shown);
    void Present();

  private:
    GameWindow(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

    int DisplayIndex() const;  // the display the window is on

    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace gw
