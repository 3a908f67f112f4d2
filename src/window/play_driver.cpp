/*
 * Runs a world in a window, joining SDL events, fixed-length frames and the wall clock. Prepare
 * adds the input and sound services and notes the screen state; Run adds the view and then loops
 * through events, world frame, present, screen changes and an optional wait. HandleEvents uses the
 * view, so it can run only after Run has created it. The capture flags carry over from one frame's
 * events to the next.
 */
#include "window/play_driver.h"

#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio/sound_mixer.h"
#include "engine/core/scene_system.h"
#include "engine/navigation/detour_navigation.h"
#include "platform/world.h"
#include "window/game_window.h"
#include "window/sound_output.h"
#include "window/window_input.h"
#include "window/window_view.h"

namespace gw {

namespace {

using Clock = std::chrono::steady_clock;

// A paced run that falls this far behind the wall clock (a slow machine, a window being dragged) starts
// keeping time afresh instead of rushing to catch up.
constexpr std::chrono::milliseconds kMostBehind{250};

// The size is in window units, the same ones SDL's mouse positions use, not in drawable pixels.
UiCanvas CanvasOf(const GameWindow& window) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window.Handle(), &width, &height);
    return {float(width), float(height)};
}

}  // namespace

void PlayDriver::Prepare(World& world) {
    if (settings_.keyboard) input_ = &world.AddService(std::make_unique<WindowInput>(world));
    const Screen& screen = world.GetScreen();
    // The starting state counts as already applied, so FollowScreen leaves the window alone until
    // the world's screen values change.
    applied_ = ScreenState{screen.Width(), screen.Height(), screen.FullScreen()};
    if (settings_.mute) {
        err_ << "grimwalk: muted: the game runs silent\n";
        return;
    }
    std::string reason;
    if (auto output = SoundOutput::Open(world, *world.GetService<SoundMixer>(), reason)) {
        world.AddService(std::move(output));
    } else {
        err_ << fmt::format("grimwalk: {}: the game runs silent\n", reason);
    }
}

void PlayDriver::Run(World& world, long long frames, float dt) {
    view_ = &world.AddService(std::make_unique<WindowView>(world, window_, *world.GetService<SceneSystem>(),
                                                           *world.GetService<DetourNavigation>()));
    if (!settings_.screenshot.empty()) view_->TakeScreenshot(settings_.screenshot, settings_.at);
    // Seconds become clock ticks: a dt of 0.5 gives 500 ms.
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
    Clock::time_point due = Clock::now();
    for (long long i = 0; i < frames && !world.QuitRequested(); ++i) {
        const Clock::time_point start = Clock::now();
        // Events come first so that this frame already sees them; a closed window ends the run
        // without another frame.
        if (!HandleEvents(world)) break;
        world.Frame(dt);
        window_.Present();
        FollowScreen(world.GetScreen());
        // Taken before the sleep below, so the figure holds the frame's work and not its waiting.
        view_->Stats().AddFrameTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (settings_.endAfterScreenshot && view_->ScreenshotTaken()) break;
        if (!settings_.paced) continue;
        // The due time moves by a fixed step, not from now, so a late frame is made up. With 20 ms
        // steps, a first frame ending at 30 ms does not wait, and a second ending at 35 ms sleeps
        // until 40.
        due += frameTime;
        const Clock::time_point now = Clock::now();
        // Beyond 250 ms the debt is dropped; otherwise frames would run without a wait until it
        // was paid off.
        if (now - due > kMostBehind) due = now;
        std::this_thread::sleep_until(due);
    }
}

bool PlayDriver::HandleEvents(World& world) {
    const Screen& screen = world.GetScreen();
    const UiCanvas canvas = CanvasOf(window_);
    WindowView::Pointer pointer;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT) return false;
        // Key repeats are left out, so holding F1 toggles the overlay once.
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            if (event.key.keysym.scancode == SDL_SCANCODE_F1) view_->ToggleDebug();
            if (event.key.keysym.scancode == SDL_SCANCODE_F2) view_->ToggleStats();
            if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) freed_ = true;
        }
        // Keys let go while another window has the focus may send no release here, so held input
        // is dropped now.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            freed_ = true;
            if (input_ != nullptr) input_->ReleaseAll();
        }
        // A click that takes the pointer back is spent on that.
        if (event.type == SDL_MOUSEBUTTONDOWN && freed_ && screen.CursorLockState() == CursorLock::Locked) {
            freed_ = false;
            continue;
        }
        // captured_ still has the value set at the end of the previous call, which is the state
        // these events arrived under.
        if (input_ != nullptr) input_->Handle(event, captured_, canvas);
    }
    captured_ = screen.CursorLockState() == CursorLock::Locked && !freed_;
    window_.CapturePointer(captured_);
    // A pointer freed by the player is shown even if the game hides its cursor; a captured one is
    // not shown at all.
    window_.ShowPointer(!captured_ && (screen.CursorVisible() || freed_));
    pointer.captured = captured_;
    if (!captured_) {
        int x = 0, y = 0;
        const Uint32 buttons = SDL_GetMouseState(&x, &y);
        // Without mouse focus the last known position is stale, so the pointer's place is left at
        // its default.
        if ((SDL_GetWindowFlags(window_.Handle()) & SDL_WINDOW_MOUSE_FOCUS) != 0)
            pointer.over = Vec2(float(x), float(y));
        pointer.pressed = (buttons & SDL_BUTTON_LMASK) != 0;
    }
    view_->SetPointer(pointer);
    return true;
}

void PlayDriver::FollowScreen(const Screen& screen) {
    const ScreenState wanted{screen.Width(), screen.Height(), screen.FullScreen()};
    // An empty applied_ equals no state, so the window would be resized on the first call if
    // Prepare had not filled it.
    if (applied_ == wanted) return;
    window_.Resize({wanted.width, wanted.height}, wanted.fullScreen);
    applied_ = wanted;
}

}  // namespace gw
