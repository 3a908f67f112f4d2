/*
 * Turns SDL events into calls on the world's TouchInput in two stages. Handle translates each
 * event with the mode and canvas of its moment and queues it; BeginFrame replays the queue in
 * order through Apply, then works out movement from the keys held. What lies under a press is
 * looked up at replay, against the world as it is then. A slider caught by a press stays in
 * dragging_ until the button is released or ReleaseAll takes effect.
 */
#include "window/window_input.h"

#include <array>
#include <optional>
#include <utility>

#include "engine/ui/ui_placement.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/ui_slider.h"
#include "platform/ui_toggle.h"
#include "platform/world.h"
#include "window/ui_hit.h"

namespace gw {

namespace {

struct KeyName {
    SDL_Scancode scancode;
    Key key;
};

// clang-format off
constexpr std::array<KeyName, 21> kNamedKeys = {{
    {SDL_SCANCODE_0, Key::Alpha0}, {SDL_SCANCODE_1, Key::Alpha1}, {SDL_SCANCODE_2, Key::Alpha2},
    {SDL_SCANCODE_3, Key::Alpha3}, {SDL_SCANCODE_4, Key::Alpha4}, {SDL_SCANCODE_5, Key::Alpha5},
    {SDL_SCANCODE_6, Key::Alpha6}, {SDL_SCANCODE_7, Key::Alpha7}, {SDL_SCANCODE_8, Key::Alpha8},
    {SDL_SCANCODE_9, Key::Alpha9}, {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl}, {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_UP, Key::UpArrow}, {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow}, {SDL_SCANCODE_RIGHT, Key::RightArrow},
}};
// clang-format on

// Keys by their place on the keyboard, so that WASD stays WASD on any layout.
std::optional<Key> KeyOf(SDL_Scancode scancode) {
    // Needs the letters of Key to run from A to Z without gaps, as SDL's scancodes do: D is three
    // after A in both.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return Key(int(Key::A) + (scancode - SDL_SCANCODE_A));
    // Digits need the table because SDL places 0 after 9.
    for (const KeyName& named : kNamedKeys)
        if (named.scancode == scancode) return named.key;
    // A key in neither group has no counterpart, and Apply drops its events.
    return std::nullopt;
}

constexpr std::string_view kFire = "Fire1";
constexpr std::string_view kInventory = "Inventory";

}  // namespace

void WindowInput::Handle(const SDL_Event& event, PointerMode mode, UiCanvas canvas) {
    const bool looking = mode == PointerMode::Look;
    switch (event.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is left out, so a key held down is pressed once.
            if (event.key.repeat == 0) pending_.push_back({Pending::KeyDown, event.key.keysym.scancode});
            break;
        case SDL_KEYUP:
            pending_.push_back({Pending::KeyUp, event.key.keysym.scancode});
            break;
        case SDL_MOUSEMOTION:
            if (looking) {
                // SDL counts y downwards, so moving the mouse up gives a negative yrel, negated
                // here to look up. Ten pixels right and five up become (1, 0.5) degrees at
                // sensitivity 1.
                const float up = inverted_ ? float(event.motion.yrel) : -float(event.motion.yrel);
                pending_.push_back({Pending::Look, SDL_SCANCODE_UNKNOWN,
                                    Vec2(float(event.motion.xrel), up) * (kDegreesPerPixel * sensitivity_)});
            } else {
                pending_.push_back({Pending::PointerMove, SDL_SCANCODE_UNKNOWN,
                                    canvas.ToCanvas({float(event.motion.x), float(event.motion.y)})});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // The meaning of a click is fixed now, by the mode the player clicked in, even if the
            // mode changes before the frame that replays it.
            pending_.push_back({looking                        ? Pending::Fire
                                : mode == PointerMode::Reclaim ? Pending::Reclaim
                                                               : Pending::PointerDown,
                                SDL_SCANCODE_UNKNOWN,
                                canvas.ToCanvas({float(event.button.x), float(event.button.y)})});
            break;
        case SDL_MOUSEBUTTONUP:
            // Queued in any mode, since the mode may have changed since the press; Apply ends both
            // a shot and a drag.
            if (event.button.button == SDL_BUTTON_LEFT) pending_.push_back({Pending::PointerUp});
            break;
        default:
            break;
    }
}

void WindowInput::Click(Component& element) {
    // Held as a Ref because the element may be gone by the time the queue is replayed; Apply then
    // finds null and does nothing.
    pending_.push_back({Pending::Press, SDL_SCANCODE_UNKNOWN, Vec2(0), Ref<Component>(element)});
}

void WindowInput::ReleaseAll() {
    // Queued, not done at once: presses still waiting in the queue would otherwise go down after
    // the release and stay held.
    pending_.push_back({Pending::LetGo});
}

// One click a frame: the UI takes a frame's clicks button by button, so two in one frame would lose
// their order (the digits of a code typed on a keypad, say). The second waits for the next frame, with
// everything after it.
void WindowInput::BeginFrame() {
    bool clicked = false;
    size_t applied = 0;
    for (; applied < pending_.size(); ++applied) {
        const Pending& p = pending_[applied];
        const bool click = p.kind == Pending::Fire || p.kind == Pending::Reclaim ||
                           p.kind == Pending::PointerDown || p.kind == Pending::Press;
        // The exchange returns the old value, so the first click passes and the second stops the
        // loop before it is applied. From press, release, press, release, two events are applied
        // and two stay.
        if (click && std::exchange(clicked, true)) break;
        Apply(p);
    }
    // Just the applied events go; the rest keep their order for the next frame.
    pending_.erase(pending_.begin(), pending_.begin() + long(applied));
    // After the replay, so that keys pressed or released in this frame already count.
    UpdateMove();
}

void WindowInput::Apply(const Pending& p) {
    TouchInput& input = world_.GetInput();
    switch (p.kind) {
        case Pending::KeyDown:
        case Pending::KeyUp: {
            const std::optional<Key> key = KeyOf(p.key);
            if (!key) break;
            const bool down = p.kind == Pending::KeyDown;
            down ? input.PressKey(*key) : input.ReleaseKey(*key);
            // Tab acts twice, as a key and as the inventory button, and both are released
            // together.
            if (*key == Key::Tab) down ? input.PressButton(kInventory) : input.ReleaseButton(kInventory);
            break;
        }
        case Pending::Look:
            input.AddLook(p.value);
            break;
        case Pending::Fire:
            input.PressButton(kFire);
            break;
        case Pending::Reclaim:
            input.AskCursorCapture();
            break;
        case Pending::Press:
            if (const Component* element = p.element.Get()) input.Click(element->GetObject().Path());
            break;
        case Pending::PointerDown:
            Press(p.value);
            break;
        case Pending::PointerMove:
            Drag(p.value);
            break;
        case Pending::PointerUp:
            input.ReleaseButton(kFire);
            dragging_ = {};
            break;
        case Pending::LetGo:
            // Releases the whole range of keys without tracking which are down, so the values of
            // Key must run from 0 to kKeyCount - 1.
            for (size_t k = 0; k < kKeyCount; ++k)
                input.ReleaseKey(Key(k));
            input.ReleaseButton(kFire);
            input.ReleaseButton(kInventory);
            dragging_ = {};
            break;
    }
}

// Buttons and toggles are clicked, and sliders dragged, by their paths, as input tracks do, so that the
// press meets the same rules in the frame's own steps; a slider follows the pointer from the press on.
void WindowInput::Press(Vec2 point) {
    const UiHit hit = UiHit::At(world_, point);
    if (hit.button != nullptr) world_.GetInput().Click(hit.button->GetObject().Path());
    if (hit.toggle != nullptr) world_.GetInput().Click(hit.toggle->GetObject().Path());
    if (hit.slider != nullptr) {
        // The drag starts with the press itself, so the slider takes the value under the pointer
        // before any movement.
        dragging_ = *hit.slider;
        Drag(point);
    }
}

void WindowInput::Drag(Vec2 point) {
    const UISlider* slider = dragging_.Get();
    // Empty when no slider was pressed or the one pressed no longer exists; the movement is then
    // ignored.
    if (slider == nullptr) return;
    const UIRect r = PlacedRect(slider->GetObject(), slider->rect);
    // Past either end the value stays at that end, and a slider without width gives its minimum
    // instead of a division by zero. With x at 100 and a width of 200, a pointer at 250 gives
    // 0.75, or 7.5 on a range from 0 to 10.
    const float along = r.width > 0 ? Clamp01((point.x - r.x) / r.width) : 0;
    world_.GetInput().DragSlider(slider->GetObject().Path(), Lerp(slider->minValue, slider->maxValue, along));
}

// Set anew each frame from the keys held, so movement lasts while a key stays down without further
// events.
void WindowInput::UpdateMove() {
    const TouchInput& input = world_.GetInput();
    auto axis = [&](Key negative, Key positive) {
        // Opposite keys cancel out: A and D together give 0.
        return (input.GetKey(positive) ? 1.0f : 0.0f) - (input.GetKey(negative) ? 1.0f : 0.0f);
    };
    world_.GetInput().SetMove({axis(Key::A, Key::D), axis(Key::S, Key::W)});
}

}  // namespace gw
