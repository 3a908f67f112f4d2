#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/sim_command.h"
#include "platform/screen.h"

namespace gw {

class GameWindow;
class WindowInput;
class WindowView;

// Runs a world's frames in a window: events first, then one frame of the fixed length (drawn when the
// world records it), then the picture shown. Frames keep to the wall clock when `paced`, so that a
// player meets the game at its own speed; unpaced they go as fast as they are drawn.
class PlayDriver final : public FrameDriver {
  public:
    struct Settings {
        bool keyboard = true;  // the keyboard and mouse play; off while an input track does
        bool paced = true;
        bool mute = false;
        bool endAfterScreenshot = false;
        std::string screenshot;  // empty: none
        double at = 0;
    };

    PlayDriver(GameWindow& window, Settings settings, std::ostream& err)
        : window_(window), settings_(std::move(settings)), err_(err) {}

    void Prepare(World& world) override;
    void Run(World& world, long long frames, float dt) override;

  private:
    struct ScreenState {
        int width, height;
        bool fullScreen;
        bool operator==(const ScreenState&) const = default;
    };

    bool HandleEvents(World& world);  // false once the window is closed
    void FollowScreen(const Screen& screen);

    GameWindow& window_;
    Settings settings_;
    std::ostream& err_;
    WindowInput* input_ = nullptr;  // the world's services, alive while it runs
    WindowView* view_ = nullptr;
    std::optional<ScreenState> applied_;
    bool freed_ = false;  // Escape let the pointer go until the next click in the window
    bool captured_ = false;
};

}  // namespace gw
