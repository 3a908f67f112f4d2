#include "window/ui_view.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/ui/ui_drawing_order.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_slider.h"
#include "platform/world.h"
#include "window/styled_text.h"
#include "window/ui_hit.h"

namespace gw {

namespace {

ImU32 Packed(Color color, float alpha) {
    return ImGui::ColorConvertFloat4ToU32({std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                                           std::clamp(color.b, 0.0f, 1.0f),
                                           std::clamp(color.a * alpha, 0.0f, 1.0f)});
}

struct PixelRect {
    ImVec2 min, max;
};

PixelRect ToPixels(const UIRect& rect, UiCanvas canvas) {
    const Vec2 a = canvas.ToPixels({rect.x, rect.y});
    const Vec2 b = canvas.ToPixels({rect.x + rect.width, rect.y + rect.height});
    return {{a.x, a.y}, {b.x, b.y}};
}

// The hovered element is the one a click there would reach: the topmost, unless a group covers it.
const Component* HoveredBy(const World& world, const Vec2* pointer) {
    if (pointer == nullptr) return nullptr;
    const UiHit hit = UiHit::At(world, *pointer);
    return hit.button != nullptr ? static_cast<const Component*>(hit.button) : hit.slider;
}

constexpr Color kButtonFace{0.16f, 0.17f, 0.21f, 0.88f};
constexpr Color kButtonHover{0.27f, 0.29f, 0.36f, 0.92f};
constexpr Color kButtonDown{0.11f, 0.12f, 0.15f, 0.95f};
constexpr Color kButtonEdge{0.85f, 0.82f, 0.74f, 0.9f};
constexpr Color kSliderTrack{0.12f, 0.12f, 0.14f, 0.85f};
constexpr Color kSliderFill{0.80f, 0.55f, 0.25f, 1};
constexpr Color kSliderHandle{0.93f, 0.91f, 0.86f, 1};
constexpr float kDisabledAlpha = 0.45f;  // a control that does not take the pointer is drawn faded

}  // namespace

void UiView::Draw(const World& world, ImDrawList& draw, UiCanvas canvas, const Vec2* pointer, bool pressed) {
    const Component* hovered = HoveredBy(world, pointer);
    for (const SceneObject* object : DrawingOrder(world)) {
        const float alpha = UiAlpha(*object);
        if (alpha <= 0) continue;
        const bool hasImage = object->Get<UIImage>() != nullptr;
        for (const auto& component : object->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            const Context context{draw, canvas, alpha, component.get() == hovered, pressed};
            if (const auto* image = dynamic_cast<const UIImage*>(component.get())) DrawImage(*image, context);
            if (const auto* button = dynamic_cast<const UIButton*>(component.get());
                button != nullptr && !hasImage)
                DrawButton(*button, context);
            if (const auto* slider = dynamic_cast<const UISlider*>(component.get()))
                DrawSlider(*slider, context);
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
        c.draw.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), r.min, r.max, {0, 0},
                        {1, 1}, Packed(image.color, c.alpha));
    }
}

void UiView::DrawButton(const UIButton& button, const Context& c) {
    const PixelRect r = ToPixels(button.rect, c.canvas);
    const float alpha = c.alpha * (button.interactable ? 1 : kDisabledAlpha);
    const Color face = c.hovered ? (c.pressed ? kButtonDown : kButtonHover) : kButtonFace;
    const float rounding = 8 * c.canvas.FontScale();
    c.draw.AddRectFilled(r.min, r.max, Packed(face, alpha), rounding);
    c.draw.AddRect(r.min, r.max, Packed(kButtonEdge, alpha), rounding, 0,
                   std::max(1.0f, 2 * c.canvas.FontScale()));
}

void UiView::DrawSlider(const UISlider& slider, const Context& c) {
    const PixelRect r = ToPixels(slider.rect, c.canvas);
    const float alpha = c.alpha * (SliderTakesPointer(slider) ? 1 : kDisabledAlpha);
    const float middle = (r.min.y + r.max.y) / 2;
    const float thickness = std::max(2.0f, (r.max.y - r.min.y) / 4);
    const float x = r.min.x + (r.max.x - r.min.x) * std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
    c.draw.AddRectFilled({r.min.x, middle - thickness}, {r.max.x, middle + thickness},
                         Packed(kSliderTrack, alpha), thickness);
    c.draw.AddRectFilled({r.min.x, middle - thickness}, {x, middle + thickness}, Packed(kSliderFill, alpha),
                         thickness);
    const float handle = std::max(4.0f, (r.max.y - r.min.y) / 2.5f) * (c.hovered ? 1.15f : 1.0f);
    c.draw.AddCircleFilled({x, middle}, handle, Packed(kSliderHandle, alpha));
}

// Lines centred in the label's rectangle, each centred across it, wrapped to its width.
void UiView::DrawLabel(const TextLabel& label, const Context& c) {
    const float size = label.FontSize() * c.canvas.FontScale();
    if (size <= 0 || label.Text().empty()) return;
    const PixelRect r = ToPixels(label.rect, c.canvas);
    auto font = [&](bool bold) { return bold ? fonts_.bold : fonts_.regular; };
    auto measure = [&](std::string_view text, bool bold) {
        return font(bold)->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    };
    const std::vector<TextLine> lines = LayoutText(StyledRuns(label.Text()), r.max.x - r.min.x, measure);
    const float lineHeight = size * 1.2f;
    float y = (r.min.y + r.max.y) / 2 - lineHeight * float(lines.size()) / 2 + (lineHeight - size) / 2;
    const ImU32 color = Packed(label.color, c.alpha);
    for (const TextLine& line : lines) {
        float x = (r.min.x + r.max.x - line.width) / 2;
        for (const TextRun& run : line.runs) {
            c.draw.AddText(font(run.bold), size, {x, y}, color, run.text.data(),
                           run.text.data() + run.text.size());
            x += measure(run.text, run.bold);
        }
        y += lineHeight;
    }
}

}  // namespace gw
