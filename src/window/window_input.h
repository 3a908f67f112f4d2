#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui_slider.h"
#include "platform/world_service.h"
#include "window/pointer_mode.h"
#include "window/ui_canvas.h"

namespace gw {

class World;

// The keyboard and mouse as the game's input. Events are gathered between frames and reach TouchInput
// when the next frame samples its input, in the order they happened: a key tapped within one frame still
// goes down in it. WASD move, Tab is also "Inventory". While the mouse looks it turns the player and its
// left button is "Fire1"; while the game has let the cursor go from a controller that would look, a
// click asks for it back and does nothing else; while it points, the left button clicks buttons and
// drags sliders, by the UI's rules of what covers what.
class WindowInput final : public WorldService {
  public:
    static constexpr float kDegreesPerPixel = 0.1f;  // before the controller's mouseSensitivity

    explicit WindowInput(World& world) : world_(world) {}

    // `canvas`: the window in points, for clicks.
    void Handle(const SDL_Event& event, PointerMode mode, UiCanvas canvas);
    void Click(Component& element);  // a button or toggle pressed from the keyboard
    void ReleaseAll();               // the window lost the keyboard: nothing stays held
    // The player's own: a factor on the look and whether up looks down.
    void SetLook(float sensitivity, bool inverted) {
        sensitivity_ = sensitivity;
        inverted_ = inverted;
    }

    void BeginFrame() override;

  private:
    struct Pending {
        enum Kind {
            KeyDown,
            KeyUp,
            Look,
            Fire,
            Reclaim,
            PointerDown,
            PointerMove,
            PointerUp,
            Press,
            LetGo
        } kind;
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        Vec2 value{0};             // degrees for Look; a canvas point for the pointer
        Ref<Component> element{};  // what a Press presses
    };

    void Apply(const Pending& p);
    void Press(Vec2 point);
    void Drag(Vec2 point);
    void UpdateMove();

    World& world_;
    std::vector<Pending> pending_;
    Ref<UISlider> dragging_;
    float sensitivity_ = 1;
    bool inverted_ = false;
};

}  // namespace gw
