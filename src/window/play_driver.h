#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "window/game_window.h"
#include "window/imgui_events.h"
#include "window/menu_focus.h"
#include "window/pause_menu.h"
#include "window/pointer_capture.h"
#include "window/screen_sync.h"
#include "window/ui_canvas.h"
#include "window/window_preferences.h"

union SDL_Event;
struct SDL_MouseButtonEvent;
struct SDL_WindowEvent;

namespace gw {

class SoundOutput;
class World;
class WindowInput;
class WindowView;

// Runs a world's frames in a window: events first, then one frame of the fixed length (drawn when the
// world records it), then the picture shown. Frames keep to the wall clock when `paced`, so that a
// player meets the game at its own speed; unpaced they go as fast as they are drawn. While the pause
// menu is open no frame runs: game time stands still and the world is only drawn.
class PlayDriver final {
  public:
    struct Settings {
        GameWindow::Mode start;  // the window's size and mode when it opens
        bool keyboard = true;    // the keyboard and mouse play; off while an input track does
        bool paced = true;
        bool mute = false;
        bool endAfterScreenshot = false;
        std::string screenshot;  // empty: none
        double at = 0;
        std::filesystem::path preferences;  // the window's own preferences file
    };

    PlayDriver(Settings settings, std::ostream& err);
    ~PlayDriver();

    // Once every file of the run has been checked: the window opens. False, with the one line that says
    // why written to `err`, when it cannot.
    bool Open(std::ostream& err);
    // Before the first scene loads: the window's services join the world.
    void Prepare(World& world);
    // Runs `frames` frames of `dt` seconds, or fewer when the window is closed.
    void Run(World& world, long long frames, float dt);

  private:
    struct EventRound;  // what the events gathered between two frames share

    bool HandleEvents(World& world);  // false once the window is closed
    void Dispatch(World& world, const SDL_Event& event, EventRound& round);
    bool WindowEvent(World& world, const SDL_WindowEvent& event);  // true when the window gained focus
    bool WindowKey(World& world, const SDL_Event& event);          // true for the window's own keys
    bool MenuKey(World& world, const SDL_Event& event);            // true when a menu took the key
    void FocusOnPressed(World& world, const SDL_MouseButtonEvent& press, UiCanvas canvas);
    void DecideCapture(const World& world);
    void HoldPointer();
    bool Menu(World& world);  // one frame of the pause menu; false when Quit was chosen
    void Pause(bool paused);
    void ApplyPreferences();

    Settings settings_;
    std::ostream& err_;
    std::unique_ptr<GameWindow> window_;
    std::optional<ScreenSync> screen_;
    WindowInput* input_ = nullptr;  // the world's services, alive while it runs
    WindowView* view_ = nullptr;
    SoundOutput* sound_ = nullptr;
    ImGuiEvents imguiEvents_;
    MenuFocus focus_;
    PauseMenu menu_;
    WindowPreferences preferences_;
    WindowPreferences saved_;  // as the file has them
    PointerCapture capture_{settings_.keyboard};
};

}  // namespace gw
