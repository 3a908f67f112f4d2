#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"
#include "window/sprite_textures.h"
#include "window/styled_text.h"
#include "window/ui_canvas.h"
#include "window/ui_fonts.h"
#include "window/ui_layout.h"

struct ImDrawList;
struct ImFont;

namespace gw {

class Component;
class SceneObject;
class TextLabel;
class UIButton;
class UIImage;
class UISlider;
class UIToggle;
class World;

// Draws the game's UI model with ImGui, object by object in the UI's drawing order, each where the game
// puts it and faded by the groups around it: images, buttons with their captions, toggles, sliders, and
// text labels with a dark outline that keeps them legible on any background; dialogue in a box of its
// own with its speaker's name and, while it waits for the player, how to go on. The element the
// keyboard's focus is on gets a ring.
class UiView {
  public:
    UiView(const UiFonts& fonts, SpriteTextures& textures) : fonts_(fonts), textures_(textures) {}

    struct Pointer {
        const Vec2* at = nullptr;  // the mouse on the canvas, or none while it looks
        bool pressed = false;      // its button is down
    };
    void Draw(const World& world, ImDrawList& draw, UiCanvas canvas, Pointer pointer,
              const Component* focused);

  private:
    struct Context {
        ImDrawList& draw;
        UiCanvas canvas;
        float alpha;
        bool hovered;
        bool pressed;
        float now;  // game time
    };

    void DrawImage(const UIImage& image, const Context& c);
    void DrawButton(const UIButton& button, const Context& c);
    void DrawSlider(const UISlider& slider, const Context& c);
    void DrawToggle(const UIToggle& toggle, const Context& c);
    void DrawLabel(const TextLabel& label, const Context& c);
    void DrawDialogue(const TextLabel& label, const LabelPlace& place, const Context& c);
    void DrawFocus(const Component& element, const Context& c);

    // Wrapped lines of marked-up text in a rectangle of pixels, the block centred upright in it or from
    // its top; with a dark outline.
    struct TextBox {
        enum class Align { Left, Centre, Right };
        Vec2 min, max;
        float size;
        Align align = Align::Centre;
        bool top = false;
        Color color = Color::White();
        float alpha = 1;
    };
    void DrawText(ImDrawList& draw, std::string_view text, const TextBox& box);
    std::vector<TextLine> Layout(std::string_view text, float width, float size) const;
    float Measure(std::string_view text, bool bold, float size) const;
    ImFont* Font(bool bold) const;

    const UiFonts& fonts_;
    SpriteTextures& textures_;
};

}  // namespace gw
