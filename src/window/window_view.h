#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/math.h"
#include "platform/world_service.h"
#include "window/batch_renderer.h"
#include "window/debug_overlay.h"
#include "window/menu_focus.h"
#include "window/pause_menu.h"
#include "window/pointer_mode.h"
#include "window/scene_view.h"
#include "window/screen_effect.h"
#include "window/sprite_textures.h"
#include "window/stats_panel.h"
#include "window/ui_fonts.h"
#include "window/ui_view.h"

namespace gw {

class DetourNavigation;
class GameWindow;
class SceneSystem;
class World;

// Draws each frame into the window when the world records it, after the trace: the 3D view, the
// post-processing effect, the crosshair while the mouse looks, the UI with the keyboard's focus, and
// the F1 and F2 overlays when they are on; while the world stands still, the same over its last frame
// with the pause menu. It can take a picture of the frame at a given time.
class WindowView final : public WorldService {
  public:
    struct Pointer {
        PointerMode mode = PointerMode::Pointer;
        std::optional<Vec2> over;  // where it is over the window, in points, when it points
        bool pressed = false;
    };

    // Throws std::runtime_error when the UI fonts are missing.
    WindowView(World& world, GameWindow& window, const SceneSystem& scenes,
               const DetourNavigation& navigation, const MenuFocus& focus);
    ~WindowView() override;
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    void Record() override;
    // The last frame again, under the pause menu; what the player chose there.
    PauseMenu::Choice DrawPaused(PauseMenu& menu, WindowPreferences& preferences, bool& fullScreen);

    void SetPointer(const Pointer& pointer) { pointer_ = pointer; }
    void ToggleDebug() { debug_ = !debug_; }
    void ToggleStats() { stats_ = !stats_; }
    StatsPanel& Stats() { return statsPanel_; }

    // A picture of the first frame drawn at `seconds` of real time or later, written to `file`.
    void TakeScreenshot(std::string file, double seconds);
    bool ScreenshotTaken() const { return shotTaken_; }

    // A run that goes as fast as it can draws a picture only after a few milliseconds of real time have
    // passed since the last one (and the screenshot's frame always): what the world does between them is
    // the same, only not shown. A paced run draws every frame.
    void SetRunsAhead(bool ahead) { runsAhead_ = ahead; }
    bool DrewLastFrame() const { return drewLastFrame_; }

  private:
    void Draw(const std::function<void()>& overlay);
    void DrawImGui(const ViewCamera& camera, const std::function<void()>& overlay);
    void WriteShot(int width, int height);

    World& world_;
    GameWindow& window_;
    const MenuFocus& focus_;
    SpriteTextures textures_;
    BatchRenderer renderer_;
    ScreenEffect effect_;
    SceneView scene_;
    DebugOverlay overlay_;
    StatsPanel statsPanel_;
    UiFonts fonts_;
    std::unique_ptr<UiView> ui_;
    Pointer pointer_;
    bool debug_ = false;
    bool stats_ = false;
    std::string shotFile_;
    double shotAt_ = -1;
    bool shotTaken_ = false;
    bool runsAhead_ = false;
    bool drewLastFrame_ = false;
    std::chrono::steady_clock::time_point nextPicture_{};
};

}  // namespace gw
