/*
 * Checks the kind, rectangle and writer that PlaceLabel gives a label, judged by the components on
 * its object and on the objects above it. One small canvas is built with a button, a toggle, two
 * dialogue texts, a group, an image and a bare object. A table then pairs objects with the
 * expected place, and a loop puts a label on those that lack one before asking.
 */
#include "window/ui_layout.h"

#include <gtest/gtest.h>

#include "platform/dialog_writer.h"
#include "platform/text_label.h"
#include "platform/ui_button.h"
#include "platform/ui_group.h"
#include "platform/ui_image.h"
#include "platform/ui_toggle.h"
#include "platform/world.h"

namespace gw {
namespace {

// Compares exactly, without a tolerance, so the expected rectangles in the table must be the very
// numbers PlaceLabel returns.
bool Same(const UIRect& a, const UIRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Where a label goes, by what it belongs to: none may fall on the crosshair by accident.
TEST(UiLayoutTest, ALabelWithoutARectangleIsPlacedByWhatItBelongsTo) {
    World world;
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<UIGroup>();
    // Creates a child of the given parent, or of the canvas when none is given.
    auto under = [&](const char* name, SceneObject* parent = nullptr) -> SceneObject& {
        return world.CreateObject(name, &(parent != nullptr ? *parent : canvas).GetTransform());
    };
    SceneObject& button = under("Return");
    button.AddComponent<UIButton>().rect = {860, 760, 200, 100};
    SceneObject& toggle = under("Fullscreen");
    toggle.AddComponent<UIToggle>().rect = {900, 300, 200, 60};
    SceneObject& say = under("Say");
    say.AddComponent<TextLabel>();
    say.AddComponent<DialogWriter>();
    SceneObject& boxedSay = under("Boxed Say");
    boxedSay.AddComponent<TextLabel>().rect = {300, 900, 1320, 120};
    boxedSay.AddComponent<DialogWriter>();
    SceneObject& overlay = under("GameOver");
    overlay.AddComponent<UIGroup>();
    SceneObject& panel = under("Panel");
    panel.AddComponent<UIImage>().rect = {100, 100, 400, 200};
    SceneObject& hint = under("GalleryIcon");
    hint.GetTransform().SetLocalPosition({0, -100, 0});

    // Some rows create their object while the table is being built, so the whole tree stands
    // before the first label is placed. The toggle's caption keeps the toggle's right edge: 969 +
    // 131 = 1100 = 900 + 200.
    const struct {
        SceneObject& object;
        bool ownRect;
        LabelPlace::Kind kind;
        UIRect rect;
    } cases[] = {
        {under("Caption", &button), false, LabelPlace::Kind::ButtonCaption, {860, 760, 200, 100}},
        {button, false, LabelPlace::Kind::ButtonCaption, {860, 760, 200, 100}},
        {under("Caption", &toggle), false, LabelPlace::Kind::ToggleCaption, {969, 300, 131, 60}},
        {say, false, LabelPlace::Kind::Dialogue, LabelPlace::kDialogueBox},
        {boxedSay, false, LabelPlace::Kind::Dialogue, {300, 900, 1320, 120}},
        {overlay, false, LabelPlace::Kind::Panel, UIRect{}},
        {under("Title", &panel), false, LabelPlace::Kind::Panel, {100, 100, 400, 200}},
        {hint, false, LabelPlace::Kind::Hud, {460, 250, 1000, 70}},  // the canvas's own group is no panel
        {under("Timer"), true, LabelPlace::Kind::Given, {760, 30, 400, 80}},
    };
    for (const auto& c : cases) {
        TextLabel* label = c.object.Get<TextLabel>();
        if (label == nullptr) label = &c.object.AddComponent<TextLabel>();
        // ownRect tells the loop to set a rectangle here. Boxed Say has false although its label
        // has one, since it was set above.
        if (c.ownRect) label->rect = {760, 30, 400, 80};
        const LabelPlace place = PlaceLabel(*label);
        EXPECT_EQ(place.kind, c.kind) << c.object.Path();
        EXPECT_TRUE(Same(place.rect, c.rect))
            << c.object.Path() << ": " << place.rect.x << ", " << place.rect.y << ", " << place.rect.width
            << ", " << place.rect.height;
        // A writer must come back for dialogue and be null for every other kind.
        EXPECT_EQ(place.writer != nullptr, c.kind == LabelPlace::Kind::Dialogue) << c.object.Path();
    }
}

}  // namespace
}  // namespace gw
