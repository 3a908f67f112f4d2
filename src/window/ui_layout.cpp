/*
 * Decides which rectangle a label's text is laid out in, and what kind of place that is.
 * PlaceLabel tries the most specific claim first: a dialogue writer, the label's own rectangle, a
 * button or toggle caption, a panel, and last the HUD line. A rectangle equal to the whole canvas
 * counts as none given. Captions and panels are looked for on the label's object and then on its
 * direct parent, no higher.
 */
#include "window/ui_layout.h"

#include <algorithm>
#include <optional>

#include "engine/ui/ui_placement.h"
#include "platform/dialog_writer.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/transform.h"
#include "platform/ui_button.h"
#include "platform/ui_group.h"
#include "platform/ui_image.h"
#include "platform/ui_toggle.h"

namespace gw {

namespace {

// A caption's room in a toggle: what lies right of its box, which is as tall as the toggle.
UIRect BesideBox(const UIRect& toggle) {
    // A 200 x 40 toggle gives 40 * 1.15 = 46, leaving a caption 154 wide. One 30 wide and 40 tall
    // gives 34.5, more than its width, so the caption's width stops at 0.
    const float side = std::min(toggle.width, toggle.height) * 1.15f;
    return {toggle.x + side, toggle.y, std::max(0.0f, toggle.width - side), toggle.height};
}

std::optional<LabelPlace> CaptionOf(const SceneObject& object) {
    if (const auto* button = object.Get<UIButton>())
        return LabelPlace{LabelPlace::Kind::ButtonCaption, PlacedRect(object, button->rect)};
    if (const auto* toggle = object.Get<UIToggle>())
        return LabelPlace{LabelPlace::Kind::ToggleCaption, BesideBox(PlacedRect(object, toggle->rect))};
    return std::nullopt;
}

// The panel a label lies on: its object's UI group, else its image. Above the label only one that
// gives a rectangle of its own counts: the canvas's group, around everything, is no panel.
std::optional<UIRect> PanelOf(const SceneObject& object, bool above) {
    const auto* group = object.Get<UIGroup>();
    const auto* image = object.Get<UIImage>();
    std::optional<UIRect> rect;
    // A group passed over for covering the canvas still lets the image on the same object be
    // tried.
    if (group != nullptr && !(above && IsWholeCanvas(group->rect))) {
        rect = group->rect;
    } else if (image != nullptr && !(above && IsWholeCanvas(image->rect))) {
        rect = image->rect;
    }
    if (!rect) return std::nullopt;
    return PlacedRect(object, *rect);
}

const SceneObject* ParentOf(const SceneObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    return parent != nullptr ? &parent->GetObject() : nullptr;
}

}  // namespace

// Compares exactly with a default UIRect, so a rectangle deliberately set to those same values
// also reads as not given.
bool IsWholeCanvas(const UIRect& rect) {
    const UIRect whole;
    return rect.x == whole.x && rect.y == whole.y && rect.width == whole.width && rect.height == whole.height;
}

LabelPlace PlaceLabel(const TextLabel& label) {
    const SceneObject& object = label.GetObject();
    const bool ownRect = !IsWholeCanvas(label.rect);
    for (const auto& c : object.Components()) {
        const auto* writer = dynamic_cast<const DialogWriter*>(c.get());
        // A writer that names no label claims any label on its object; one that names another
        // label is skipped.
        if (writer == nullptr || (writer->label && writer->label.Get() != &label)) continue;
        return {LabelPlace::Kind::Dialogue,
                PlacedRect(object, ownRect ? label.rect : LabelPlace::kDialogueBox), writer};
    }
    if (ownRect) return {LabelPlace::Kind::Given, PlacedRect(object, label.rect)};
    const SceneObject* parent = ParentOf(object);
    std::optional<LabelPlace> caption = CaptionOf(object);
    // The object's own button or toggle wins over its parent's.
    if (!caption && parent != nullptr) caption = CaptionOf(*parent);
    if (caption) return *caption;
    std::optional<UIRect> panel = PanelOf(object, false);
    // The parent is asked with `above` set, so that its whole-canvas group or image is not taken
    // for a panel.
    if (!panel && parent != nullptr) panel = PanelOf(*parent, true);
    if (panel) return {LabelPlace::Kind::Panel, *panel};
    return {LabelPlace::Kind::Hud, PlacedRect(object, LabelPlace::kHudLine)};
}

}  // namespace gw
