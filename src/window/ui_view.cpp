/*
 * Draws the world's UI into an ImGui draw list, object by object in drawing order, so later ones
 * cover earlier ones. Draw finds the hovered control once, then passes each active component to
 * the method for its kind along with a Context of canvas, fade and pointer state. Rectangles are
 * kept in canvas units and turned into pixels just before drawing. Images get their textures from
 * textures_, and labels are laid out by LayoutText with the fonts in fonts_.
 */
#include "window/ui_view.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/ui/ui_drawing_order.h"
#include "engine/ui/ui_pointer_rules.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_slider.h"
#include "platform/ui_toggle.h"
#include "platform/world.h"
#include "window/styled_text.h"
#include "window/ui_hit.h"

namespace gw {

namespace {

// The fade scales opacity alone: a face of 0.88 at a fade of 0.5 is drawn at 0.44.
ImU32 Packed(Color color, float alpha) {
    return ImGui::ColorConvertFloat4ToU32({std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                                           std::clamp(color.b, 0.0f, 1.0f),
                                           std::clamp(color.a * alpha, 0.0f, 1.0f)});
}

struct PixelRect {
    ImVec2 min, max;
};

// Both corners are scaled, so on a window half the canvas's size an x of 100 and a width of 200
// give 50 to 150.
PixelRect ToPixels(const UIRect& rect, UiCanvas canvas) {
    const Vec2 a = canvas.ToPixels({rect.x, rect.y});
    const Vec2 b = canvas.ToPixels({rect.x + rect.width, rect.y + rect.height});
    return {{a.x, a.y}, {b.x, b.y}};
}

// The hovered element is the one a click there would reach: the topmost, unless a group covers it.
const Component* HoveredBy(const World& world, const Vec2* pointer) {
    if (pointer == nullptr) return nullptr;
    return UiHit::At(world, *pointer).Element();
}

// Opacities here are multiplied by the object's fade and, for a refused control, by
// kDisabledAlpha.
constexpr Color kButtonFace{0.16f, 0.17f, 0.21f, 0.88f};
constexpr Color kButtonHover{0.27f, 0.29f, 0.36f, 0.92f};
constexpr Color kButtonDown{0.11f, 0.12f, 0.15f, 0.95f};
constexpr Color kButtonEdge{0.85f, 0.82f, 0.74f, 0.9f};
constexpr Color kSliderTrack{0.12f, 0.12f, 0.14f, 0.85f};
constexpr Color kSliderFill{0.80f, 0.55f, 0.25f, 1};
constexpr Color kSliderHandle{0.93f, 0.91f, 0.86f, 1};
constexpr Color kToggleMark{0.93f, 0.91f, 0.86f, 1};
constexpr float kDisabledAlpha = 0.45f;  // a control that does not take the pointer is drawn faded

// Whether a press in the middle of the element would reach it, by the engine's rules.
bool TakesPointer(const Component& element, std::string_view kind, bool interactable) {
    // The rectangle belongs to the concrete types, so it is found by cast; any other kind of
    // element ends as false.
    const auto* rect = [&]() -> const UIRect* {
        if (const auto* slider = dynamic_cast<const UISlider*>(&element)) return &slider->rect;
        if (const auto* toggle = dynamic_cast<const UIToggle*>(&element)) return &toggle->rect;
        return nullptr;
    }();
    // An empty refusal means the press is accepted.
    return rect != nullptr && PointerRefusal(element, kind, interactable, rect->Center()).empty();
}

}  // namespace

void UiView::Draw(const World& world, ImDrawList& draw, UiCanvas canvas, const Vec2* pointer, bool pressed) {
    const Component* hovered = HoveredBy(world, pointer);
    for (const SceneObject* object : DrawingOrder(world)) {
        const float alpha = UIAlphaOf(*object);
        // Fully faded objects are skipped before their components are looked at.
        if (alpha <= 0) continue;
        // An image on the same object serves as the button's face, so the plain one is left out.
        const bool hasImage = object->Get<UIImage>() != nullptr;
        for (const auto& component : object->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            // When nothing is hovered the pointer is null and matches no component.
            const Context context{draw, canvas, alpha, component.get() == hovered, pressed};
            if (const auto* image = dynamic_cast<const UIImage*>(component.get())) DrawImage(*image, context);
            if (const auto* button = dynamic_cast<const UIButton*>(component.get());
                button != nullptr && !hasImage)
                DrawButton(*button, context);
            if (const auto* slider = dynamic_cast<const UISlider*>(component.get()))
                DrawSlider(*slider, context);
            if (const auto* toggle = dynamic_cast<const UIToggle*>(component.get()))
                DrawToggle(*toggle, context);
            if (const auto* label = dynamic_cast<const TextLabel*>(component.get()))
                DrawLabel(*label, context);
        }
    }
}

void UiView::DrawImage(const UIImage& image, const Context& c) {
    const PixelRect r = ToPixels(image.rect, c.canvas);
    const GLuint texture = textures_.Of(image.sprite);
    if (texture == 0) {
        c.draw.AddRectFilled(r.min, r.max, Packed(image.color, c.alpha));
    } else {
        // GL's texture name is passed as ImGui's texture id. The corners 0 to 1 show the whole
        // sprite with its first pixel row at the top, and the color tints it.
        c.draw.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), r.min, r.max, {0, 0},
                        {1, 1}, Packed(image.color, c.alpha));
    }
}

void UiView::DrawButton(const UIButton& button, const Context& c) {
    const PixelRect r = ToPixels(button.rect, c.canvas);
    // Goes by the button's own flag, where sliders and toggles ask TakesPointer.
    const float alpha = c.alpha * (button.interactable ? 1 : kDisabledAlpha);
    // A press shows only on the hovered button.
    const Color face = c.hovered ? (c.pressed ? kButtonDown : kButtonHover) : kButtonFace;
    // Sizes follow the canvas's height: at half height the rounding is 4 pixels and the edge 1,
    // its least width.
    const float rounding = 8 * c.canvas.FontScale();
    c.draw.AddRectFilled(r.min, r.max, Packed(face, alpha), rounding);
    c.draw.AddRect(r.min, r.max, Packed(kButtonEdge, alpha), rounding, 0,
                   std::max(1.0f, 2 * c.canvas.FontScale()));
}

void UiView::DrawSlider(const UISlider& slider, const Context& c) {
    const PixelRect r = ToPixels(slider.rect, c.canvas);
    const float alpha = c.alpha * (TakesPointer(slider, "slider", slider.interactable) ? 1 : kDisabledAlpha);
    const float middle = (r.min.y + r.max.y) / 2;
    // This is half the track's height, used above and below the middle: a 40 pixel rectangle gives
    // 10, so a track of 20. It also serves as the rounding, which makes the ends round.
    const float thickness = std::max(2.0f, (r.max.y - r.min.y) / 4);
    // From 100 to 300 pixels, a value of 0.25 puts the handle at 150. The clamp keeps it on the
    // track.
    const float x = r.min.x + (r.max.x - r.min.x) * std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
    c.draw.AddRectFilled({r.min.x, middle - thickness}, {r.max.x, middle + thickness},
                         Packed(kSliderTrack, alpha), thickness);
    // Drawn over the track and under the handle, so the order of these calls matters.
    c.draw.AddRectFilled({r.min.x, middle - thickness}, {x, middle + thickness}, Packed(kSliderFill, alpha),
                         thickness);
    // A radius: 16 for a 40 pixel rectangle, 18.4 while hovered. At either end of the track half
    // of the circle reaches past the rectangle.
    const float handle = std::max(4.0f, (r.max.y - r.min.y) / 2.5f) * (c.hovered ? 1.15f : 1.0f);
    c.draw.AddCircleFilled({x, middle}, handle, Packed(kSliderHandle, alpha));
}

// A box at the left of its rectangle, ticked while on; the rest of the rectangle is for its label.
void UiView::DrawToggle(const UIToggle& toggle, const Context& c) {
    const PixelRect r = ToPixels(toggle.rect, c.canvas);
    const float alpha = c.alpha * (TakesPointer(toggle, "toggle", toggle.interactable) ? 1 : kDisabledAlpha);
    // The shorter side makes the box square: 200 x 40 gives a box of 40, centred in height.
    const float side = std::min(r.max.x - r.min.x, r.max.y - r.min.y);
    const float top = (r.min.y + r.max.y - side) / 2;
    const ImVec2 box0{r.min.x, top}, box1{r.min.x + side, top + side};
    const float rounding = 4 * c.canvas.FontScale();
    c.draw.AddRectFilled(box0, box1, Packed(c.hovered ? kButtonHover : kButtonFace, alpha), rounding);
    c.draw.AddRect(box0, box1, Packed(kButtonEdge, alpha), rounding, 0,
                   std::max(1.0f, 2 * c.canvas.FontScale()));
    if (!toggle.IsOn()) return;
    // Fractions of the box with y growing downwards: from the left, down to the low point, then up
    // to the right.
    const ImVec2 tick[] = {{box0.x + side * 0.22f, top + side * 0.52f},
                           {box0.x + side * 0.42f, top + side * 0.72f},
                           {box0.x + side * 0.78f, top + side * 0.28f}};
    c.draw.AddPolyline(tick, 3, Packed(kToggleMark, alpha), 0, std::max(2.0f, side * 0.12f));
}

// Lines centred in the label's rectangle, each centred across it, wrapped to its width.
void UiView::DrawLabel(const TextLabel& label, const Context& c) {
    // The font size is in canvas units and becomes pixels here, the unit of the layout below.
    const float size = label.FontSize() * c.canvas.FontScale();
    if (size <= 0 || label.Text().empty()) return;
    const PixelRect r = ToPixels(label.rect, c.canvas);
    auto font = [&](bool bold) { return bold ? fonts_.bold : fonts_.regular; };
    // Measures without wrapping, in the font the run is drawn with, so layout and drawing agree on
    // widths. Both fonts must be loaded by now.
    auto measure = [&](std::string_view text, bool bold) {
        return font(bold)->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    };
    const std::vector<TextLine> lines = LayoutText(StyledRuns(label.Text()), r.max.x - r.min.x, measure);
    const float lineHeight = size * 1.2f;
    // Centres the block, then moves down by half the gap between lines so that the space above and
    // below is equal. With a size of 20, two lines and a middle of 100, the lines start at 78 and
    // 102 and the text spans 78 to 122.
    float y = (r.min.y + r.max.y) / 2 - lineHeight * float(lines.size()) / 2 + (lineHeight - size) / 2;
    const ImU32 color = Packed(label.color, c.alpha);
    for (const TextLine& line : lines) {
        // A word wider than the label spills over equally on both sides.
        float x = (r.min.x + r.max.x - line.width) / 2;
        for (const TextRun& run : line.runs) {
            c.draw.AddText(font(run.bold), size, {x, y}, color, run.text.data(),
                           run.text.data() + run.text.size());
            // Each run starts where the one before it ended, measured in that run's own font.
            x += measure(run.text, run.bold);
        }
        y += lineHeight;
    }
}

}  // namespace gw
