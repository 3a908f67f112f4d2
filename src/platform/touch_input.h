#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace gw {

// clang-format off
enum class Key : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Tab, LeftShift, LeftControl, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
};
// clang-format on
inline constexpr size_t kKeyCount = size_t(Key::RightArrow) + 1;

std::optional<Key> KeyFromName(std::string_view name);  // "E", "Space", "Alpha1": case-sensitive
std::string_view KeyName(Key key);

// The engine's buttons, by the names game code asks for them.
inline constexpr std::array<std::string_view, 2> kEngineButtons = {"Fire1", "Inventory"};

// The game's input for the current frame. Input tracks (and, in a window, the keyboard)
// feed it after the world has cleared it at the start of each frame; game code only reads.
class TouchInput {
  public:
    bool GetKeyDown(Key key) const { return down_[size_t(key)]; }  // went down in this frame
    bool GetKey(Key key) const { return held_[size_t(key)]; }
    bool GetButtonDown(std::string_view button) const;  // engine buttons: "Fire1", "Inventory", ...
    bool GetButton(std::string_view button) const;
    Vec2 Move() const { return move_; }  // x strafes right, y goes forward; each -1..1
    Vec2 Look() const { return look_; }  // degrees this frame: x yaws right, y pitches up
    // Where the player is being walked to; the controller clears it on arrival.
    std::optional<Vec3> WalkTarget() const { return walkTarget_; }
    void ClearWalkTarget() { walkTarget_.reset(); }
    std::span<const std::string> Clicks() const { return clicks_; }  // UI button paths clicked this frame
    // UI sliders dragged this frame, by object path, each to the value it was dragged to.
    struct SliderDrag {
        std::string path;
        float value = 0;
    };
    std::span<const SliderDrag> SliderDrags() const { return drags_; }
    // The player clicked in the view to look around again, in this frame: a running first-person
    // controller that holds the cursor takes it back.
    bool CursorCaptureAsked() const { return captureAsked_; }

    // Feeding side.
    void BeginFrame();  // drops this frame's downs, clicks, drags and look; held keys and move stay
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void PressButton(std::string_view button);
    void ReleaseButton(std::string_view button);
    void SetMove(Vec2 move);  // clamped to -1..1 per axis
    void AddLook(Vec2 degrees);
    void SetWalkTarget(std::optional<Vec3> target) { walkTarget_ = target; }
    void Click(std::string path);
    void DragSlider(std::string path, float value);
    void AskCursorCapture() { captureAsked_ = true; }

  private:
    struct Button {
        std::string name;
        bool held = false;
        bool down = false;
    };
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> down_{};
    std::vector<Button> buttons_;  // kept once seen, so steady frames do not allocate
    Vec2 move_{0};
    Vec2 look_{0};
    std::optional<Vec3> walkTarget_;
    std::vector<std::string> clicks_;
    std::vector<SliderDrag> drags_;
    bool captureAsked_ = false;
};

}  // namespace gw
