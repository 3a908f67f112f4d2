/*
 * Opens an SDL window with an OpenGL core context and moves it between windowed, desktop full
 * screen and a switched display mode. Open takes the video subsystem, the window and the context
 * in that order, gives back what it holds on each failure, and builds the object once all three
 * exist; the destructor releases them in reverse. Size and mode are asked of SDL each time rather
 * than stored, so changes the player makes to the window are seen.
 */
#include "window/game_window.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace gw {

namespace {

// What the player is told when no window can be had: what is missing, and that sim needs none.
std::string Missing(std::string_view what) {
    return fmt::format("grimwalk: cannot open a window: {}; `grimwalk sim` runs the scene headless", what);
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(Size size, bool fullScreen, std::string& error) {
    if (!HasDisplay()) {
        error = Missing("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = Missing(fmt::format("no display ({})", SDL_GetError()));
        return nullptr;
    }
    // These attributes must be set before the window is created, because SDL uses them in choosing
    // the window's pixel format and the context's version.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("Grimwalk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.width, size.height, flags);
    if (window == nullptr) {
        error = Missing(fmt::format("no OpenGL 3.3 window ({})", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Creating the context also makes it current, which epoxy needs to report a version. It
    // encodes 3.3 as 33, so 3.2 arrives as 32 and is turned down. With a null context the version
    // is not asked for.
    if (context == nullptr || epoxy_gl_version() < 33) {
        error = Missing(context == nullptr ? fmt::format("no OpenGL 3.3 core context ({})", SDL_GetError())
                                           : fmt::format("OpenGL {}.{} where 3.3 is needed",
                                                         epoxy_gl_version() / 10, epoxy_gl_version() % 10));
        if (context != nullptr) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);  // the run paces its own frames
    return std::unique_ptr<GameWindow>(new GameWindow(window, context));
}

// The pointer is freed while the window still exists, and the context goes before its window.
// Quitting the subsystem balances the one successful SDL_InitSubSystem in Open.
GameWindow::~GameWindow() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GameWindow::Size GameWindow::DrawableSize() const {
    Size size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

GameWindow::Mode GameWindow::CurrentMode() const {
    Mode mode;
    SDL_GetWindowSize(window_, &mode.size.width, &mode.size.height);
    // The desktop full screen flag contains this bit too, so both kinds of full screen are
    // reported as full screen.
    mode.fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    return mode;
}

int GameWindow::DisplayIndex() const {
    return std::max(SDL_GetWindowDisplayIndex(window_), 0);  // the first, when SDL cannot tell
}

GameWindow::Size GameWindow::DesktopSize() const {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(DisplayIndex(), &desktop) != 0) return CurrentMode().size;
    return {desktop.w, desktop.h};
}

// Sizes can repeat, since SDL lists modes that differ just in refresh rate or pixel format
// separately. The list is never empty: with no readable mode it holds the desktop size.
std::vector<GameWindow::Size> GameWindow::DisplaySizes() const {
    const int display = DisplayIndex();
    std::vector<Size> sizes;
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) == 0) sizes.push_back({mode.w, mode.h});
    }
    if (sizes.empty()) sizes.push_back(DesktopSize());
    return sizes;
}

void GameWindow::SetMode(Mode mode) {
    if (!mode.fullScreen) {
        // Full screen is left first, since a size set on a full screen window would not take
        // effect as its windowed size.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, mode.size.width, mode.size.height);
        return;
    }
    if (mode.size == DesktopSize()) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    const int display = DisplayIndex();
    // Refresh rate, format and driver data stay zero, which tells SDL there is no preference for
    // them.
    SDL_DisplayMode wanted{};
    wanted.w = mode.size.width;
    wanted.h = mode.size.height;
    SDL_DisplayMode closest{};
    // SDL finds no match when the wanted size is larger than each mode on offer; the desktop's own
    // mode is used then.
    if (SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // The mode has to be chosen before the switch, because real full screen takes the window's
    // stored display mode.
    SDL_SetWindowDisplayMode(window_, &closest);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
}

void GameWindow::SetFullScreen(bool fullScreen) {
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::CapturePointer(bool captured) {
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void GameWindow::ShowPointer(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace gw
