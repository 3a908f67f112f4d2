/*
 * Checks when a click sent to a button's path runs its OnClick and, when it does not, which reason
 * is logged. The fixture builds one tree of objects with the button in the middle, a counter
 * connected to it and four panels that start switched off. ClickOnce feeds a click, runs a frame
 * and returns how far the counter moved; Refusal then reads the reason from the debug log. The
 * tests change the groups above the button, the groups drawn over it, and the positions of both.
 */
#include "platform/ui_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui_group.h"
#include "platform/world.h"
#include "support/input_feed.h"

namespace gw {
namespace {

class Counter : public Component {
  public:
    // The name registered here is the one OnClick is given in the fixture.
    static void Describe(TypeBuilder<Counter>& t) { t.Op("Add", &Counter::Add); }
    void Add() { ++count; }
    int count = 0;
};

// Drawn in this order: Backdrop, Canvas, Canvas/Menu, Canvas/Menu/Start, Canvas/Menu/Start/Glow,
// Canvas/Popup, Overlay, Overlay/Dialog.
struct UIButtonTest : ::testing::Test {
    // Members are built in the order they are declared, so the world comes before its objects and
    // each parent before its children. Objects side by side are made in the drawing order listed
    // above; keep to it when adding one.
    World world;
    LogCapture log{world.GetLog()};
    SceneObject& backdrop = world.CreateObject("Backdrop");
    SceneObject& canvas = world.CreateObject("Canvas");
    UIGroup& group = canvas.AddComponent<UIGroup>();
    SceneObject& menu = world.CreateObject("Menu", &canvas.GetTransform());
    SceneObject& start = world.CreateObject("Start", &menu.GetTransform());
    SceneObject& glow = world.CreateObject("Glow", &start.GetTransform());
    SceneObject& popup = world.CreateObject("Popup", &canvas.GetTransform());
    SceneObject& overlay = world.CreateObject("Overlay");
    UIGroup& overlayGroup = overlay.AddComponent<UIGroup>();
    SceneObject& dialog = world.CreateObject("Dialog", &overlay.GetTransform());
    UIButton& button = start.AddComponent<UIButton>();
    Counter& counter = start.AddComponent<Counter>();
    InputFeed& feed = InputFeed::AddTo(world);

    UIButtonTest() {
        button.OnClick.Add(Ref<Object>(counter), "Add");
        button.rect = {100, 100, 200, 80};  // its middle is (200, 140)
        overlayGroup.rect = {0, 0, 0, 0};   // covers nothing itself: only its dialog may
        // Their rectangles stay at the default, the full canvas, so a panel left on would get in
        // the way of other tests.
        for (SceneObject* panel : {&backdrop, &glow, &popup, &dialog}) {
            panel->AddComponent<UIGroup>();
            panel->SetActive(false);
        }
        world.Frame(1.0f / 60);
    }
    int ClickOnce(const std::string& path) {
        // The counter is never reset, so the clicks are taken as a difference. The log is cleared
        // so that Refusal sees this click's lines and no older ones.
        const int before = counter.count;
        log.Clear();
        feed.Next([&](TouchInput& input) { input.Click(path); });
        world.Frame(1.0f / 60);
        return counter.count - before;
    }
    std::string Refusal() const {
        // Takes the last debug line, or an empty string if there is none, which stands for a click
        // that was not refused.
        const std::vector<std::string> lines = log.Lines(LogLevel::Debug);
        return lines.empty() ? "" : lines.back();
    }
};

TEST_F(UIButtonTest, AClickOnItsPathRunsOnClickOnce) {
    EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), 1);
    // A leading slash is accepted and means the same path.
    EXPECT_EQ(ClickOnce("/Canvas/Menu/Start"), 1);
    // A click on the button's parent does not reach the button, nor is it logged as a refusal.
    EXPECT_EQ(ClickOnce("Canvas/Menu"), 0);
    // A frame without input: the count stays at 1 + 1 + 0 = 2, so no click is left over to run
    // again.
    world.Frame(1.0f / 60);
    EXPECT_EQ(counter.count, 2);
    EXPECT_TRUE(log.Lines(LogLevel::Debug).empty());
}

TEST_F(UIButtonTest, EveryGroupAroundItMustBeInteractableAndBlockInput) {
    struct Case {
        bool buttonInteractable, groupInteractable;
        float alpha;
        bool blocksInput, groupEnabled;
        int clicks;
        std::string why;
    };
    const std::string refused = "UIButton on 'Canvas/Menu/Start' refuses a click: ";
    // For a group above the button the alpha has no say, only its flags: the row with alpha 0 that
    // blocks input lets the click through. A group drawn over the button is different, as the next
    // test shows.
    const Case cases[] = {
        {true, true, 1, true, true, 1, ""},
        {false, true, 1, true, true, 0, "the button is not interactable"},
        {true, false, 1, true, true, 0, "the UIGroup on 'Canvas' is not interactable"},
        {true, true, 0.2f, false, true, 0, "the UIGroup on 'Canvas' does not block input"},  // fading out
        {true, true, 0, false, true, 0, "the UIGroup on 'Canvas' does not block input"},
        {true, true, 0, true, true, 1, ""},     // the first frame of a fade-in
        {true, false, 1, false, false, 1, ""},  // a switched-off group has no say
    };
    for (const Case& c : cases) {
        // Every setting is written in each round, because the rows share one fixture and would
        // otherwise inherit from the row before.
        button.interactable = c.buttonInteractable;
        group.interactable = c.groupInteractable;
        group.SetAlpha(c.alpha);
        group.blocksInput = c.blocksInput;
        group.SetEnabled(c.groupEnabled);
        EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), c.clicks) << c.why;
        EXPECT_EQ(Refusal(), c.why.empty() ? "" : refused + c.why);
    }
}

TEST_F(UIButtonTest, AShowingBlockingGroupDrawnOverItCatchesClicksWhereItCoversTheMiddle) {
    struct Case {
        const char* what;
        SceneObject* panel;
        UIRect rect;
        float alpha = 1;
        bool blocksInput = true;
        bool interactable = true;
        float overlayAlpha = 1;
        bool overlayBlocks = true;
        bool shielded = false;
    };
    // A UIRect with nothing set covers the whole canvas.
    const UIRect canvasWide;
    // What counts is the button's middle, (200, 140). The rectangle {150, 120, 100, 40} spans 150
    // to 250 and 120 to 160 and covers it; {100, 100, 50, 20} ends at 150 and 120 and does not.
    // The starting edges belong to a rectangle and the ending ones do not, so one that ends at the
    // middle misses it and one that starts there catches it. Only an alpha of exactly 0 lets
    // clicks through, and a group that is not interactable still shields.
    const Case cases[] = {
        {"a full-canvas dialog", &dialog, canvasWide, 1, true, true, 1, true, true},
        {"a dialog over the middle", &dialog, {150, 120, 100, 40}, 1, true, true, 1, true, true},
        {"a dialog beside it", &dialog, {300, 100, 200, 80}, 1, true, true, 1, true, false},
        {"a dialog over a corner only", &dialog, {100, 100, 50, 20}, 1, true, true, 1, true, false},
        {"a dialog ending at the middle", &dialog, {0, 0, 200, 140}, 1, true, true, 1, true, false},
        {"a dialog starting at the middle", &dialog, {200, 140, 10, 10}, 1, true, true, 1, true, true},
        {"a transparent dialog", &dialog, canvasWide, 0, true, true, 1, true, false},
        {"a faint dialog", &dialog, canvasWide, 0.01f, true, true, 1, true, true},
        {"a dialog letting clicks through", &dialog, canvasWide, 1, false, true, 1, true, false},
        {"a greyed-out dialog", &dialog, canvasWide, 1, true, false, 1, true, true},
        {"a dialog in a transparent overlay", &dialog, canvasWide, 1, true, true, 0, true, false},
        {"a dialog in an overlay letting clicks through", &dialog, canvasWide, 1, true, true, 1, false,
         false},
        {"a popup later in its own canvas", &popup, canvasWide, 1, true, true, 1, true, true},
        {"a backdrop drawn before it", &backdrop, canvasWide, 1, true, true, 1, true, false},
        {"a glow on the button itself", &glow, canvasWide, 1, true, true, 1, true, false},
    };
    for (const Case& c : cases) {
        // Switches on the panel under test and the other three off, so the refusal can name no
        // other.
        for (SceneObject* panel : {&backdrop, &glow, &popup, &dialog})
            panel->SetActive(panel == c.panel);
        UIGroup& panel = *c.panel->Get<UIGroup>();
        panel.rect = c.rect;
        panel.SetAlpha(c.alpha);
        panel.blocksInput = c.blocksInput;
        panel.interactable = c.interactable;
        // The dialog lies inside this group, so a transparent overlay, or one that does not block
        // input, takes away the dialog's shielding too.
        overlayGroup.SetAlpha(c.overlayAlpha);
        overlayGroup.blocksInput = c.overlayBlocks;
        EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), c.shielded ? 0 : 1) << c.what;
        EXPECT_EQ(Refusal(), c.shielded
                                 ? "UIButton on 'Canvas/Menu/Start' refuses a click: the UIGroup on '" +
                                       c.panel->Path() + "' is drawn over it there"
                                 : "")
            << c.what;
    }
}

// The game slides panels by their objects' local positions (y up, as in the world): a rectangle lies where
// its object and the objects above it put it; the root is the canvas itself and moves nothing.
TEST_F(UIButtonTest, LocalPositionsMoveTheButtonAndTheGroupsDrawnOverIt) {
    dialog.SetActive(true);
    dialog.Get<UIGroup>()->rect = {150, 120, 100, 40};  // over the button's middle, (200, 140)
    EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), 0);
    dialog.GetTransform().SetLocalPosition({0, -1200, 0});  // slid down off the canvas
    EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), 1);
    // Button and dialog have now moved by the same amount, so the dialog covers the middle again,
    // although both are off the canvas.
    menu.GetTransform().SetLocalPosition({0, -1200, 0});  // the button goes after it, under it again
    EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), 0);
    overlay.GetTransform().SetLocalPosition({0, 1200, 0});
    canvas.GetTransform().SetLocalPosition({0, 1200, 0});
    EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), 0);
    // The button's middle moves from x = 200 to 500, outside the dialog's 150 to 250.
    start.GetTransform().SetLocalPosition({300, 0, 0});  // beside it
    EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), 1);
}

TEST_F(UIButtonTest, TheTopmostCoveringGroupIsNamedAndASwitchedOffButtonRefusesTheClickOperation) {
    // Both panels cover the whole canvas; the dialog is drawn later, so it is the one to be named.
    popup.SetActive(true);
    dialog.SetActive(true);
    EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), 0);
    EXPECT_EQ(Refusal(),
              "UIButton on 'Canvas/Menu/Start' refuses a click: the UIGroup on 'Overlay/Dialog' is "
              "drawn over it there");
    EXPECT_TRUE(button.HeardClickThisFrame());  // refused, but heard
    // A frame without a click, after which the button no longer reports one as heard.
    world.Frame(1.0f / 60);
    EXPECT_FALSE(button.HeardClickThisFrame());
    popup.SetActive(false);
    dialog.SetActive(false);

    log.Clear();
    button.SetEnabled(false);
    // Called directly, with no input and no frame. The panels were switched off above, so the only
    // reason left to refuse is the button's own state.
    button.Click();
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(Refusal(), "UIButton on 'Canvas/Menu/Start' refuses a click: the button is switched off");
}

}  // namespace
}  // namespace gw
