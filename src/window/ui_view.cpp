/*
 * Draws a world's UI components into an ImGui draw list, reading the world without changing it.
 * Draw walks the objects in drawing order, packs what a component needs into a Context and hands
 * both to the method for that component's type. Rectangles and sizes start in canvas units;
 * ToPixels converts the rectangles and FontScale the sizes just before they are drawn. Text goes
 * through DrawText, which wraps it with Layout, and both use Measure, so the widths that break the
 * lines are the widths the runs are drawn at.
 */
#include "window/ui_view.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/ui/ui_drawing_order.h"
#include "engine/ui/ui_placement.h"
#include "engine/ui/ui_pointer_rules.h"
#include "platform/dialog_writer.h"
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

ImU32 Packed(Color color, float alpha) {
    return ImGui::ColorConvertFloat4ToU32({std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                                           std::clamp(color.b, 0.0f, 1.0f),
                                           std::clamp(color.a * alpha, 0.0f, 1.0f)});
}

// Two opposite corners, the form in which ImGui's draw calls take a rectangle.
struct PixelRect {
    ImVec2 min, max;
};

// Both corners are converted as points. Any offset in the canvas mapping then applies to each of
// them alike, where a width converted as a point would wrongly pick it up.
PixelRect ToPixels(const UIRect& rect, UiCanvas canvas) {
    const Vec2 a = canvas.ToPixels({rect.x, rect.y});
    const Vec2 b = canvas.ToPixels({rect.x + rect.width, rect.y + rect.height});
    return {{a.x, a.y}, {b.x, b.y}};
}

// Where an element is drawn: its rectangle as the game places it.
PixelRect Placed(const Component& element, const UIRect& rect, UiCanvas canvas) {
    return ToPixels(PlacedRect(element.GetObject(), rect), canvas);
}

// The hovered element is the one a click there would reach: the topmost, unless a group covers it.
const Component* HoveredBy(const World& world, const Vec2* pointer) {
    // With no pointer the result is null, which matches no component in Draw, so nothing is shown
    // as hovered.
    if (pointer == nullptr) return nullptr;
    return UiHit::At(world, *pointer).Element();
}

constexpr Color kButtonFace{0.16f, 0.17f, 0.21f, 0.88f};
constexpr Color kButtonHover{0.27f, 0.29f, 0.36f, 0.92f};
constexpr Color kButtonDown{0.11f, 0.12f, 0.15f, 0.95f};
constexpr Color kButtonEdge{0.85f, 0.82f, 0.74f, 0.9f};
constexpr Color kSliderTrack{0.12f, 0.12f, 0.14f, 0.85f};
constexpr Color kSliderFill{0.80f, 0.55f, 0.25f, 1};
constexpr Color kSliderHandle{0.93f, 0.91f, 0.86f, 1};
constexpr Color kToggleMark{0.93f, 0.91f, 0.86f, 1};
constexpr Color kFocusRing{1.0f, 0.80f, 0.30f, 1};
constexpr Color kOutline{0.02f, 0.02f, 0.04f, 0.8f};
constexpr Color kDialogueFace{0.04f, 0.04f, 0.07f, 0.82f};
constexpr Color kSpeaker{1.0f, 0.80f, 0.45f, 1};
constexpr Color kHint{0.80f, 0.80f, 0.85f, 1};
constexpr float kDisabledAlpha = 0.45f;  // a control that does not take the pointer is drawn faded
constexpr float kLineSpacing = 1.2f;     // of the font size
// In canvas units; DrawDialogue scales it to pixels.
constexpr float kHintSize = 26;
constexpr float kDialogueLinger = 4;  // game seconds a finished line stays
// Game seconds the fade takes once the linger is over: the box is gone 4.5 seconds after its line
// is done.
constexpr float kDialogueFade = 0.5f;

// Whether a press in the middle of the element would reach it, by the engine's rules.
bool TakesPointer(const Component& element, std::string_view kind, bool interactable, const UIRect& rect) {
    // The refusal comes back as text, and an empty one means the press gets through. One point is
    // tested, the centre of the placed rectangle, so what affects just an edge does not fade the
    // control.
    return PointerRefusal(element, kind, interactable, PlacedRect(element.GetObject(), rect).Center())
        .empty();
}

// A caption fades with its control: an entry the player cannot click yet reads as such.
float CaptionAlpha(const TextLabel& label) {
    // The factor must match the one the control itself is drawn with: DrawButton looks at the
    // interactable flag alone, while DrawToggle asks the pointer rules. Change one side and the
    // caption and its control fade differently.
    const Transform* parent = label.GetTransform().Parent();
    if (parent == nullptr) return 1;
    const SceneObject& control = parent->GetObject();
    if (const auto* button = control.Get<UIButton>()) return button->interactable ? 1 : kDisabledAlpha;
    if (const auto* toggle = control.Get<UIToggle>())
        return TakesPointer(*toggle, "toggle", toggle->interactable, toggle->rect) ? 1 : kDisabledAlpha;
    return 1;
}

}  // namespace

void UiView::Draw(const World& world, ImDrawList& draw, UiCanvas canvas, Pointer pointer,
                  const Component* focused) {
    // Found once for the whole pass; each component is then compared with it by address.
    const Component* hovered = HoveredBy(world, pointer.at);
    for (const SceneObject* object : DrawingOrder(world)) {
        const float alpha = UIAlphaOf(*object);
        // A fully faded object is skipped with its text, before its components are looked at.
        if (alpha <= 0) continue;
        // A button that shares its object with an image gets no face of its own, because the image
        // already serves as one and the face would be painted over or under it.
        const bool hasImage = object->Get<UIImage>() != nullptr;
        // An object's text goes over its own image and controls, whatever their order on it.
        for (const bool text : {false, true}) {
            for (const auto& component : object->Components()) {
                if (!component->IsActiveAndEnabled()) continue;
                // Built anew for each component because hovered differs between them. The pressed
                // flag is the state of the mouse button, the same for all, so it means something
                // just together with hovered.
                const Context context{
                    draw, canvas, alpha, component.get() == hovered, pointer.pressed, world.GetTime().now};
                // Labels are passed over in the first round and drawn in the second; everything
                // else is drawn in the first. The continue keeps a label out of the casts below in
                // both rounds.
                if (const auto* label = dynamic_cast<const TextLabel*>(component.get())) {
                    if (text) DrawLabel(*label, context);
                    continue;
                }
                if (text) continue;
                if (const auto* image = dynamic_cast<const UIImage*>(component.get()))
                    DrawImage(*image, context);
                if (const auto* button = dynamic_cast<const UIButton*>(component.get());
                    button != nullptr && !hasImage)
                    DrawButton(*button, context);
                if (const auto* slider = dynamic_cast<const UISlider*>(component.get()))
                    DrawSlider(*slider, context);
                if (const auto* toggle = dynamic_cast<const UIToggle*>(component.get()))
                    DrawToggle(*toggle, context);
            }
        }
    }
    // Drawn after all objects so that nothing covers the ring. It fades with the groups around the
    // element, and the two false flags are there because DrawFocus reads neither.
    if (focused != nullptr)
        DrawFocus(*focused,
                  {draw, canvas, UIAlphaOf(focused->GetObject()), false, false, world.GetTime().now});
}

void UiView::DrawImage(const UIImage& image, const Context& c) {
    const PixelRect r = Placed(image, image.rect, c.canvas);
    const GLuint texture = textures_.Of(image.sprite);
    // Zero stands for no texture: the rectangle is then filled with the image's colour, which
    // otherwise tints the texture.
    if (texture == 0) {
        c.draw.AddRectFilled(r.min, r.max, Packed(image.color, c.alpha));
    } else {
        // The texture's number is widened to pointer size before it becomes an ImTextureID, which
        // may be a pointer type. The two corner coordinates stretch the whole texture over the
        // rectangle.
        c.draw.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), r.min, r.max, {0, 0},
                        {1, 1}, Packed(image.color, c.alpha));
    }
}

void UiView::DrawButton(const UIButton& button, const Context& c) {
    const PixelRect r = Placed(button, button.rect, c.canvas);
    const float alpha = c.alpha * (button.interactable ? 1 : kDisabledAlpha);
    // The pressed face needs the pointer over this button; a mouse button held elsewhere leaves it
    // unchanged.
    const Color face = c.hovered ? (c.pressed ? kButtonDown : kButtonHover) : kButtonFace;
    const float rounding = 8 * c.canvas.FontScale();
    c.draw.AddRectFilled(r.min, r.max, Packed(face, alpha), rounding);
    // At least one pixel wide, so the edge does not thin out in a small window: a scale of 0.4
    // would give 0.8.
    c.draw.AddRect(r.min, r.max, Packed(kButtonEdge, alpha), rounding, 0,
                   std::max(1.0f, 2 * c.canvas.FontScale()));
}

void UiView::DrawSlider(const UISlider& slider, const Context& c) {
    const PixelRect r = Placed(slider, slider.rect, c.canvas);
    const float alpha =
        c.alpha * (TakesPointer(slider, "slider", slider.interactable, slider.rect) ? 1 : kDisabledAlpha);
    const float middle = (r.min.y + r.max.y) / 2;
    // Half the height of the track, which is drawn this far above and below the middle. A slider
    // 40 pixels high gets 10, so a track 20 high, and a handle of radius 16, or 18.4 under the
    // pointer.
    const float thickness = std::max(2.0f, (r.max.y - r.min.y) / 4);
    // The clamp keeps the handle on the track when the value lies outside the slider's range. With
    // edges at 100 and 300, a normalized value of 0.25 puts it at 150.
    const float x = r.min.x + (r.max.x - r.min.x) * std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
    c.draw.AddRectFilled({r.min.x, middle - thickness}, {r.max.x, middle + thickness},
                         Packed(kSliderTrack, alpha), thickness);
    c.draw.AddRectFilled({r.min.x, middle - thickness}, {x, middle + thickness}, Packed(kSliderFill, alpha),
                         thickness);
    const float handle = std::max(4.0f, (r.max.y - r.min.y) / 2.5f) * (c.hovered ? 1.15f : 1.0f);
    c.draw.AddCircleFilled({x, middle}, handle, Packed(kSliderHandle, alpha));
}

// A box at the left of its rectangle, ticked while on; the rest of the rectangle is for its caption.
void UiView::DrawToggle(const UIToggle& toggle, const Context& c) {
    const PixelRect r = Placed(toggle, toggle.rect, c.canvas);
    const float alpha =
        c.alpha * (TakesPointer(toggle, "toggle", toggle.interactable, toggle.rect) ? 1 : kDisabledAlpha);
    // The box is a square on the shorter side, centred upright: a rectangle of 200 by 40 gives a
    // 40 box, and one 40 wide and 100 high gives the same box 30 below its top.
    const float side = std::min(r.max.x - r.min.x, r.max.y - r.min.y);
    const float top = (r.min.y + r.max.y - side) / 2;
    const ImVec2 box0{r.min.x, top}, box1{r.min.x + side, top + side};
    const float rounding = 4 * c.canvas.FontScale();
    c.draw.AddRectFilled(box0, box1, Packed(c.hovered ? kButtonHover : kButtonFace, alpha), rounding);
    c.draw.AddRect(box0, box1, Packed(kButtonEdge, alpha), rounding, 0,
                   std::max(1.0f, 2 * c.canvas.FontScale()));
    if (!toggle.IsOn()) return;
    // Corners of the tick as fractions of the box, so it scales with it: a short stroke down, then
    // a long one up to the right.
    const ImVec2 tick[] = {{box0.x + side * 0.22f, top + side * 0.52f},
                           {box0.x + side * 0.42f, top + side * 0.72f},
                           {box0.x + side * 0.78f, top + side * 0.28f}};
    // Flags of zero leave the line open; closed, it would draw a triangle.
    c.draw.AddPolyline(tick, 3, Packed(kToggleMark, alpha), 0, std::max(2.0f, side * 0.12f));
}

void UiView::DrawLabel(const TextLabel& label, const Context& c) {
    const LabelPlace place = PlaceLabel(label);
    if (place.kind == LabelPlace::Kind::Dialogue) return DrawDialogue(label, place, c);
    // Still in canvas units, like the rectangle that caps it below: a caption of size 40 in a
    // control 50 high is cut to 30. The scale to pixels comes after that.
    float size = label.FontSize();
    const bool caption =
        place.kind == LabelPlace::Kind::ButtonCaption || place.kind == LabelPlace::Kind::ToggleCaption;
    // A caption fits its control, which the scene sized without a thought for the label's font size.
    if (caption) size = std::min(size, place.rect.height * 0.6f);
    // The place already includes the objects' positions, so it is converted directly; Placed would
    // move it a second time.
    const PixelRect r = ToPixels(place.rect, c.canvas);
    DrawText(c.draw, label.Text(),
             {.min = {r.min.x, r.min.y},
              .max = {r.max.x, r.max.y},
              .size = size * c.canvas.FontScale(),
              .align = place.kind == LabelPlace::Kind::ToggleCaption ? TextBox::Align::Left
                                                                     : TextBox::Align::Centre,
              .color = label.color,
              .alpha = c.alpha * (caption ? CaptionAlpha(label) : 1)});
}

// A box with the speaker's name over the line, and "Space: go on" in its corner while the line waits for
// the player. A line done with lingers a while, then the box fades away.
void UiView::DrawDialogue(const TextLabel& label, const LabelPlace& place, const Context& given) {
    // A place of kind Dialogue must carry its writer, as it is used here without a check.
    const DialogWriter& writer = *place.writer;
    // Zero while the line is being written or waits for the player, which keeps the box fully
    // shown. After that, 4.25 seconds idle gives (4.25 - 4) / 0.5 = 0.5, so half faded.
    const float idle = writer.IsWriting() || writer.AwaitingClick() ? 0 : given.now - writer.DoneAt();
    const float shown = 1 - std::clamp((idle - kDialogueLinger) / kDialogueFade, 0.0f, 1.0f);
    if (label.Text().empty() || shown <= 0) return;
    // A copy, so that the fade reaches the box and all its texts through one alpha.
    Context c = given;
    c.alpha *= shown;
    const float scale = c.canvas.FontScale();
    PixelRect r = ToPixels(place.rect, c.canvas);
    // Pixels from here on. The name follows the label's size up to 34 canvas units: a label of 40
    // gets a name of 34, one of 28 a name of 28.
    const float pad = 28 * scale, nameSize = std::min(label.FontSize(), 34.0f) * scale;
    const float hintSize = kHintSize * scale, size = label.FontSize() * scale;
    // As tall as the whole line needs, from the bottom of its room up: it does not grow as it is written.
    const size_t lines = Layout(writer.Line(), r.max.x - r.min.x - 2 * pad, size).size();
    // The 1.2 pads are the 0.7 above and 0.5 below taken off in inner0 and inner1; change them
    // together. Room for the hint is counted even while it is hidden, so the box does not jump
    // when it appears. At scale 1, two lines of size 30 with a speaker need 33.6 + 36 + 72 + 31.2
    // = 172.8.
    const float needed = pad * 1.2f + (writer.speaker.empty() ? 0 : nameSize * kLineSpacing) +
                         float(lines) * size * kLineSpacing + hintSize * kLineSpacing;
    // The bottom stays put and the top moves down to fit. A line that needs more than its room
    // keeps the room's top, so the box does not outgrow its rectangle.
    r.min.y = std::max(r.min.y, r.max.y - needed);
    c.draw.AddRectFilled(r.min, r.max, Packed(kDialogueFace, c.alpha), 12 * scale);
    c.draw.AddRect(r.min, r.max, Packed(kButtonEdge, c.alpha * 0.6f), 12 * scale, 0,
                   std::max(1.0f, 2 * scale));
    const Vec2 inner0{r.min.x + pad, r.min.y + pad * 0.7f}, inner1{r.max.x - pad, r.max.y - pad * 0.5f};
    float top = inner0.y;
    if (!writer.speaker.empty()) {
        // The tags are markup that Layout reads to pick the bold font. The joined string is a
        // temporary that lives until the call returns, as long as DrawText views it.
        DrawText(c.draw, "<b>" + writer.speaker + "</b>",
                 {.min = {inner0.x, top},
                  .max = {inner1.x, top + nameSize},
                  .size = nameSize,
                  .align = TextBox::Align::Left,
                  .top = true,
                  .color = kSpeaker,
                  .alpha = c.alpha});
        top += nameSize * kLineSpacing;
    }
    // The label's text is what is shown now, while the height above came from the writer's line.
    // With top set, DrawText starts at min.y and does not use max.y, so the lower bound cuts
    // nothing off.
    DrawText(c.draw, label.Text(),
             {.min = {inner0.x, top},
              .max = {inner1.x, inner1.y - hintSize},
              .size = size,
              .align = TextBox::Align::Left,
              .top = true,
              .color = label.color,
              .alpha = c.alpha});
    if (writer.AwaitingClick()) {
        // Without top, the hint is centred in a strip one line high at the bottom of the box,
        // within the height reserved for it.
        DrawText(c.draw, "Space: go on",
                 {.min = {inner0.x, inner1.y - hintSize * kLineSpacing},
                  .max = inner1,
                  .size = hintSize,
                  .align = TextBox::Align::Right,
                  .color = kHint,
                  .alpha = c.alpha});
    }
}

void UiView::DrawFocus(const Component& element, const Context& c) {
    const std::optional<UIRect> rect = ControlRect(element);
    // An element without a control rectangle gets no ring.
    if (!rect) return;
    const PixelRect r = ToPixels(*rect, c.canvas);
    const float scale = c.canvas.FontScale(), grow = 6 * scale;
    // Grown outwards on all sides, so the ring surrounds the control instead of covering its edge.
    c.draw.AddRect({r.min.x - grow, r.min.y - grow}, {r.max.x + grow, r.max.y + grow},
                   Packed(kFocusRing, c.alpha), 10 * scale, 0, std::max(2.0f, 4 * scale));
}

ImFont* UiView::Font(bool bold) const {
    return bold ? fonts_.bold : fonts_.regular;
}

// Width of the text on a single line: the limit is unbounded and the wrap width zero, since
// wrapping is LayoutText's work. Passing the end pointer matters, as a string_view need not end in
// a null.
float UiView::Measure(std::string_view text, bool bold, float size) const {
    return Font(bold)->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

// Width and size must share a unit, because the measured widths are compared with the width given;
// the callers here use pixels.
std::vector<TextLine> UiView::Layout(std::string_view text, float width, float size) const {
    return LayoutText(StyledRuns(text), width,
                      [&](std::string_view part, bool bold) { return Measure(part, bold, size); });
}

void UiView::DrawText(ImDrawList& draw, std::string_view text, const TextBox& box) {
    if (box.size <= 0 || text.empty()) return;
    const std::vector<TextLine> lines = Layout(text, box.max.x - box.min.x, box.size);
    const float lineHeight = box.size * kLineSpacing;
    // The last term centres the glyphs within their line spacing. In a box from 0 to 100, two
    // lines of size 20 are 24 apart: 50 - 24 + 2 = 28 for the first and 52 for the second, which
    // ends at 72, leaving 28 on either side.
    float y = box.top ? box.min.y
                      : (box.min.y + box.max.y) / 2 - lineHeight * float(lines.size()) / 2 +
                            (lineHeight - box.size) / 2;
    const ImU32 ink = Packed(box.color, box.alpha);
    // The outline also takes on the ink's own alpha; otherwise see-through text would leave a dark
    // ghost of itself.
    const ImU32 outline = Packed(kOutline, box.alpha * std::clamp(box.color.a, 0.0f, 1.0f));
    // A twentieth of the font size, at least a pixel: size 40 gives 2.
    const float o = std::max(1.0f, box.size / 20);
    // Weighted brightness of the ink. Pure red comes to 0.3 and counts as dark, pure green to 0.59
    // and does not.
    const bool dark = 0.3f * box.color.r + 0.59f * box.color.g + 0.11f * box.color.b < 0.35f;
    // The straight offsets are 1.4 long to match the diagonals, whose length is the root of 2, so
    // the outline is about equally thick all round.
    constexpr Vec2 kAround[] = {{-1, -1},   {1, -1},   {-1, 1},    {1, 1},
                                {0, -1.4f}, {0, 1.4f}, {-1.4f, 0}, {1.4f, 0}};
    for (const TextLine& line : lines) {
        const float left = box.align == TextBox::Align::Left    ? box.min.x
                           : box.align == TextBox::Align::Right ? box.max.x - line.width
                                                                : (box.min.x + box.max.x - line.width) / 2;
        // Draws one copy of the line, shifted by the offset. Each run starts where the measured
        // width of the one before ends, so bold and regular parts join up.
        auto put = [&](Vec2 offset, ImU32 color) {
            float x = left + offset.x;
            for (const TextRun& run : line.runs) {
                draw.AddText(Font(run.bold), box.size, {x, y + offset.y}, color, run.text.data(),
                             run.text.data() + run.text.size());
                x += Measure(run.text, run.bold, box.size);
            }
        };
        // Dark ink is printed on something light, paper: an outline would only make it heavy.
        if (!dark) {
            for (const Vec2 offset : kAround)
                put(offset * o, outline);
        }
        // After the outline copies, which would otherwise cover the letters.
        put(Vec2(0), ink);
        y += lineHeight;
    }
}

}  // namespace gw
