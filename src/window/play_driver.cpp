#include "window/play_driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "engine/audio/sound_mixer.h"
#include "engine/navigation/detour_navigation.h"
#include "engine/scenes/scene_system.h"
#include "platform/key_binding.h"
#include "platform/world.h"
#include "window/sound_output.h"
#include "window/ui_hit.h"
#include "window/window_input.h"
#include "window/window_view.h"

namespace gw {

namespace {

using Clock = std::chrono::steady_clock;

// A paced run that falls this far behind the wall clock (a slow machine, a window being dragged) starts
// keeping time afresh instead of rushing to catch up.
constexpr std::chrono::milliseconds kMostBehind{250};
// How often the pause menu is drawn while the world stands still.
constexpr std::chrono::milliseconds kMenuFrame{16};

UiCanvas CanvasOf(const GameWindow& window) {
    const GameWindow::Mode mode = window.CurrentMode();
    return {float(mode.size.width), float(mode.size.height)};
}

std::optional<MenuFocus::Step> FocusStep(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_TAB:
            return (key.mod & KMOD_SHIFT) != 0 ? MenuFocus::Step::Previous : MenuFocus::Step::Next;
        case SDL_SCANCODE_UP:
            return MenuFocus::Step::Up;
        case SDL_SCANCODE_DOWN:
            return MenuFocus::Step::Down;
        case SDL_SCANCODE_LEFT:
            return MenuFocus::Step::Left;
        case SDL_SCANCODE_RIGHT:
            return MenuFocus::Step::Right;
        default:
            return std::nullopt;
    }
}

// Whether a key binding of the scene's listens to the key.
bool SceneBinds(const World& world, Key key) {
    const std::vector<KeyBinding*> bindings = world.FindAll<KeyBinding>();
    return std::any_of(bindings.begin(), bindings.end(), [&](const KeyBinding* binding) {
        return binding->IsActiveAndEnabled() && KeyFromName(binding->key) == key;
    });
}

// What the UI is shown of the mouse: where it is over the window and whether it presses, while it points.
WindowView::Pointer UiPointerOf(const GameWindow& window, PointerMode mode) {
    WindowView::Pointer pointer;
    pointer.mode = mode;
    if (mode == PointerMode::Look) return pointer;
    int x = 0, y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    if ((SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_MOUSE_FOCUS) != 0)
        pointer.over = Vec2(float(x), float(y));
    pointer.pressed = (buttons & SDL_BUTTON_LMASK) != 0;
    return pointer;
}

}  // namespace

PlayDriver::PlayDriver(Settings settings, std::ostream& err) : settings_(std::move(settings)), err_(err) {}

PlayDriver::~PlayDriver() = default;

bool PlayDriver::Open(std::ostream& err) {
    std::string error;
    window_ = GameWindow::Open(settings_.start.size, settings_.start.fullScreen, error);
    if (!window_) err << error << '\n';
    return window_ != nullptr;
}

void PlayDriver::Prepare(World& world) {
    preferences_ = saved_ = WindowPreferences::Load(settings_.preferences, err_);
    if (settings_.keyboard) input_ = &world.AddService(std::make_unique<WindowInput>(world));
    screen_.emplace(*window_, settings_.keyboard);
    screen_->Start(world.GetScreen());
    if (settings_.mute) {
        err_ << "grimwalk: muted: the game runs silent\n";
    } else {
        std::string reason;
        if (auto output = SoundOutput::Open(world, *world.GetService<SoundMixer>(), reason)) {
            sound_ = &world.AddService(std::move(output));
        } else {
            err_ << fmt::format("grimwalk: {}: the game runs silent\n", reason);
        }
    }
    ApplyPreferences();
}

void PlayDriver::Run(World& world, long long frames, float dt) {
    view_ = &world.AddService(std::make_unique<WindowView>(world, *window_, *world.GetService<SceneSystem>(),
                                                           *world.GetService<DetourNavigation>(), focus_));
    if (!settings_.screenshot.empty()) view_->TakeScreenshot(settings_.screenshot, settings_.at);
    view_->SetRunsAhead(!settings_.paced);
    if (input_ != nullptr) focus_.Follow(world);
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
    Clock::time_point due = Clock::now();
    for (long long done = 0; done < frames && !world.QuitRequested();) {
        const Clock::time_point start = Clock::now();
        if (!HandleEvents(world)) break;
        if (menu_.IsOpen()) {
            if (!Menu(world)) break;
            std::this_thread::sleep_for(kMenuFrame);
            due = Clock::now();  // the time paused is not made up for
            continue;
        }
        world.Frame(dt);
        ++done;
        if (view_->DrewLastFrame()) window_->Present();
        screen_->Follow(world.GetScreen());
        if (input_ != nullptr) focus_.Follow(world);
        view_->Stats().AddFrameTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (settings_.endAfterScreenshot && view_->ScreenshotTaken()) break;
        if (!settings_.paced) continue;
        due += frameTime;
        const Clock::time_point now = Clock::now();
        if (now - due > kMostBehind) due = now;
        std::this_thread::sleep_until(due);
    }
    Pause(false);  // what was set in the menu is kept
}

struct PlayDriver::EventRound {
    UiCanvas canvas;          // the window in points as the round began
    bool focusClick = false;  // the click that gives the window the desktop's focus is spent on that
};

// One round of events, between two frames, each to the first that takes it; then the pointer as the
// round leaves it.
bool PlayDriver::HandleEvents(World& world) {
    DecideCapture(world);
    EventRound round{CanvasOf(*window_)};
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        imguiEvents_.Push(event);
        if (event.type == SDL_QUIT) return false;
        Dispatch(world, event, round);
    }
    imguiEvents_.Deliver();
    HoldPointer();
    view_->SetPointer(UiPointerOf(*window_, capture_.Mode()));
    return true;
}

// The window's own events first, then its own keys; while the pause menu is open it has the rest (from
// ImGui's copy). Otherwise keys that work the game's menus stop there, and all else is the game's.
void PlayDriver::Dispatch(World& world, const SDL_Event& event, EventRound& round) {
    if (event.type == SDL_WINDOWEVENT) {
        if (WindowEvent(world, event.window)) round.focusClick = true;
        return;
    }
    if (WindowKey(world, event)) return;
    if (menu_.IsOpen() || input_ == nullptr) return;  // the menu's, or nobody's
    if (event.type == SDL_KEYDOWN && MenuKey(world, event)) return;
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        if (std::exchange(round.focusClick, false)) return;
        FocusOnPressed(world, event.button, round.canvas);
    }
    input_->Handle(event, capture_.Mode(), round.canvas);
}

// Losing the desktop's focus lets go of all that is held: the keys let go elsewhere never come.
bool PlayDriver::WindowEvent(World& world, const SDL_WindowEvent& event) {
    bool gained = false;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            capture_.KeyboardLost();
            if (input_ != nullptr) input_->ReleaseAll();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            capture_.KeyboardGained();
            gained = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            screen_->WindowChanged(world.GetScreen());
            break;
        default:
            break;
    }
    DecideCapture(world);
    return gained;
}

// F1 and F2 switch the overlays, Escape the pause menu: the window's own keys, whatever plays.
bool PlayDriver::WindowKey(World& world, const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    switch (event.key.keysym.scancode) {
        case SDL_SCANCODE_F1:
            view_->ToggleDebug();
            return true;
        case SDL_SCANCODE_F2:
            view_->ToggleStats();
            return true;
        case SDL_SCANCODE_ESCAPE:
            Pause(!menu_.IsOpen());
            DecideCapture(world);
            return true;
        default:
            return false;
    }
}

// Tab and the arrows move the menus' focus and Return presses what it is on, unless the scene binds
// Return itself. Space presses it too once the player has put the focus somewhere, while the mouse
// points: Space is also the dialogues' "go on" and, while the mouse looks, the game's. Keys that find no
// menu go on to the game.
bool PlayDriver::MenuKey(World& world, const SDL_Event& event) {
    const SDL_Keysym& key = event.key.keysym;
    if (const std::optional<MenuFocus::Step> step = FocusStep(key)) {
        if (FrontElements(world).empty()) return false;
        focus_.Move(world, *step);
        return true;
    }
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    const bool presses =
        (enter && !SceneBinds(world, Key::Return)) ||
        (key.scancode == SDL_SCANCODE_SPACE && capture_.Mode() == PointerMode::Pointer && focus_.Chosen());
    Component* focused = focus_.Focused();
    if (!presses || focused == nullptr) return false;
    if (event.key.repeat == 0) input_->Click(*focused);
    return true;
}

// While the mouse points, a press puts the menus' focus on what it pressed, and goes on to the game.
void PlayDriver::FocusOnPressed(World& world, const SDL_MouseButtonEvent& press, UiCanvas canvas) {
    if (capture_.Mode() != PointerMode::Pointer) return;
    const Vec2 at = canvas.ToCanvas({float(press.x), float(press.y)});
    if (Component* pressed = UiHit::At(world, at).Element()) focus_.FocusOn(*pressed);
}

void PlayDriver::DecideCapture(const World& world) {
    capture_.Decide(PointerModeOf(world), menu_.IsOpen());
}

// The pointer held and hidden while the player looks with the mouse, shown otherwise.
void PlayDriver::HoldPointer() {
    const bool held = capture_.Holds();
    window_->CapturePointer(held);
    window_->ShowPointer(!held);
}

bool PlayDriver::Menu(World& world) {
    const bool wasFullScreen = window_->CurrentMode().fullScreen;
    bool fullScreen = wasFullScreen;
    const PauseMenu::Choice choice = view_->DrawPaused(menu_, preferences_, fullScreen);
    window_->Present();
    ApplyPreferences();
    if (fullScreen != wasFullScreen) {
        window_->SetFullScreen(fullScreen);
        screen_->WindowChanged(world.GetScreen());
    }
    switch (choice) {
        case PauseMenu::Choice::Stay:
            break;
        case PauseMenu::Choice::Resume:
            Pause(false);
            break;
        case PauseMenu::Choice::BackToTitle: {
            SceneSystem& scenes = *world.GetService<SceneSystem>();
            scenes.LoadScene(scenes.Game().scenes.front());
            Pause(false);
            break;
        }
        case PauseMenu::Choice::Quit:
            return false;
    }
    return true;
}

void PlayDriver::Pause(bool paused) {
    if (paused == menu_.IsOpen()) return;
    if (paused) {
        menu_.Open();
        if (input_ != nullptr) input_->ReleaseAll();
        return;
    }
    menu_.Close();
    if (preferences_ != saved_ && preferences_.Save(settings_.preferences, err_)) saved_ = preferences_;
}

void PlayDriver::ApplyPreferences() {
    if (input_ != nullptr) input_->SetLook(preferences_.mouseSensitivity, preferences_.invertLook);
    if (sound_ != nullptr) sound_->SetVolume(preferences_.volume);
}

}  // namespace gw
