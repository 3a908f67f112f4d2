#pragma once

#include "platform/math.h"
#include "window/sprite_textures.h"
#include "window/ui_canvas.h"
#include "window/ui_fonts.h"

struct ImDrawList;

namespace gw {

class SceneObject;
class TextLabel;
class UIButton;
class UIImage;
class UISlider;
class UIToggle;
class World;

// Draws the game's UI model with ImGui, object by object in the UI's drawing order, each faded by the
// groups around it: images, buttons, toggles, sliders and text labels.
class UiView {
  public:
    UiView(const UiFonts& fonts, SpriteTextures& textures) : fonts_(fonts), textures_(textures) {}

    // `pointer` is the mouse on the canvas, or none while the cursor is locked; `pressed` whether its
    // button is down.
    void Draw(const World& world, ImDrawList& draw, UiCanvas canvas, const Vec2* pointer, bool pressed);

  private:
    struct Context {
        ImDrawList& draw;
        UiCanvas canvas;
        float alpha;
        bool hovered;
        bool pressed;
    };

    void DrawImage(const UIImage& image, const Context& c);
    void DrawButton(const UIButton& button, const Context& c);
    void DrawSlider(const UISlider& slider, const Context& c);
    void DrawToggle(const UIToggle& toggle, const Context& c);
    void DrawLabel(const TextLabel& label, const Context& c);

    const UiFonts& fonts_;
    SpriteTextures& textures_;
};

}  // namespace gw
