#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui_slider.h"
#include "platform/world_service.h"
#include "window/ui_canvas.h"

namespace gw {

class World;

// The keyboard and mouse as the game's input. Events are gathered between frames and reach TouchInput
// when the next frame samples its input, in the order they happened: a key tapped within one frame still
// goes down in it. WASD move, the mouse looks while the pointer is captured (its left button is then
// "Fire1"), Tab is also "Inventory"; with the pointer free the left button clicks buttons and drags
// sliders, by the UI's rules of what covers what.
class WindowInput final : public WorldService {
  public:
    static constexpr float kDegreesPerPixel = 0.1f;  // before the controller's mouseSensitivity

    explicit WindowInput(World& world) : world_(world) {}

    // `captured`: whether the pointer is held in the window; `canvas`: the window in points, for clicks.
    void Handle(const SDL_Event& event, bool captured, UiCanvas canvas);
    void ReleaseAll();  // the window lost the keyboard: nothing stays held

    void BeginFrame() override;

  private:
    struct Pending {
        enum Kind { KeyDown, KeyUp, Look, Fire, PointerDown, PointerMove, PointerUp, LetGo } kind;
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        Vec2 value{0};  // degrees for Look; a canvas point for the pointer
    };

    void Apply(const Pending& p);
    void Press(Vec2 point);
    void Drag(Vec2 point);
    void UpdateMove();

    World& world_;
    std::vector<Pending> pending_;
    Ref<UISlider> dragging_;
};

}  // namespace gw
