// Input: the frame's keys, buttons, movement, look and UI clicks, fed by input tracks (or a keyboard in
// a window); key bindings that run scene callbacks; the first-person controller that walks the
// player's rigid body with them.

#include "platform/touch_input.h"

#include <algorithm>

namespace gw {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Escape", "Return", "Tab", "LeftShift", "LeftControl", "Backspace",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
};
// clang-format on

template <class Buttons>
auto* FindIn(Buttons& buttons, std::string_view name) {
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.name == name; });
    return it == buttons.end() ? nullptr : &*it;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name) return Key(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    return size_t(key) < kKeyCount ? kKeyNames[size_t(key)] : std::string_view();
}

bool TouchInput::GetButtonDown(std::string_view button) const {
    const auto* b = FindIn(buttons_, button);
    return b != nullptr && b->down;
}

bool TouchInput::GetButton(std::string_view button) const {
    const auto* b = FindIn(buttons_, button);
    return b != nullptr && b->held;
}

void TouchInput::BeginFrame() {
    down_.fill(false);
    for (Button& b : buttons_)
        b.down = false;
    look_ = Vec2(0);
    clicks_.clear();
    drags_.clear();
    captureAsked_ = false;
}

// A press of something already held is no new down: it did not go down this frame.
void TouchInput::PressKey(Key key) {
    if (size_t(key) >= kKeyCount) return;
    if (!held_[size_t(key)]) down_[size_t(key)] = true;
    held_[size_t(key)] = true;
}

void TouchInput::ReleaseKey(Key key) {
    if (size_t(key) < kKeyCount) held_[size_t(key)] = false;
}

void TouchInput::PressButton(std::string_view button) {
    auto* b = FindIn(buttons_, button);
    if (b == nullptr) b = &buttons_.emplace_back(Button{std::string(button)});
    if (!b->held) b->down = true;
    b->held = true;
}

void TouchInput::ReleaseButton(std::string_view button) {
    if (auto* b = FindIn(buttons_, button)) b->held = false;
}

void TouchInput::SetMove(Vec2 move) {
    move_ = {Clamp(move.x, -1.0f, 1.0f), Clamp(move.y, -1.0f, 1.0f)};
}

void TouchInput::AddLook(Vec2 degrees) {
    look_ += degrees;
}

void TouchInput::Click(std::string path) {
    clicks_.push_back(std::move(path));
}

void TouchInput::DragSlider(std::string path, float value) {
    drags_.push_back({std::move(path), value});
}

}  // namespace gw
