#include "window/menu_focus.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/bullet_physics.h"
#include "platform/first_person_controller.h"
#include "platform/ui_button.h"
#include "platform/ui_group.h"
#include "platform/ui_toggle.h"
#include "platform/world.h"
#include "window/pointer_mode.h"

namespace gw {
namespace {

// A title menu of three buttons down the middle and a toggle to the right of the second, and a settings
// panel, shut, that covers them all when it opens.
struct MenuFocusTest : ::testing::Test {
    World world;
    SceneObject& canvas = world.CreateObject("Canvas");
    UIButton& start = Button("Start", {860, 400, 200, 60});
    UIButton& settings = Button("Settings", {860, 480, 200, 60});
    UIButton& quit = Button("Quit", {860, 560, 200, 60});
    UIToggle& sound = world.CreateObject("Sound", &canvas.GetTransform()).AddComponent<UIToggle>();
    SceneObject& panel = world.CreateObject("Panel", &canvas.GetTransform());
    UIButton& back = Button("Back", {1600, 660, 200, 60}, &panel);
    MenuFocus focus;

    MenuFocusTest() {
        canvas.AddComponent<UIGroup>();
        sound.rect = {1200, 480, 200, 60};
        panel.AddComponent<UIGroup>().rect = {80, 200, 1760, 560};
        panel.SetActive(false);
        focus.Follow(world);
    }
    UIButton& Button(const char* name, UIRect rect, SceneObject* parent = nullptr) {
        UIButton& b = world.CreateObject(name, &(parent != nullptr ? parent : &canvas)->GetTransform())
                          .AddComponent<UIButton>();
        b.rect = rect;
        return b;
    }
    const Component* Moved(MenuFocus::Step step) {
        focus.Move(world, step);
        return focus.Focused();
    }
};

TEST_F(MenuFocusTest, TheFirstElementOfAFrontUiIsFocusedAndTabGoesRoundInDrawingOrder) {
    EXPECT_EQ(focus.Focused(), &start);
    EXPECT_FALSE(focus.Chosen());
    using Step = MenuFocus::Step;
    EXPECT_EQ(Moved(Step::Next), &settings);
    EXPECT_TRUE(focus.Chosen());
    EXPECT_EQ(Moved(Step::Next), &quit);
    EXPECT_EQ(Moved(Step::Next), &sound);
    EXPECT_EQ(Moved(Step::Next), &start);
    EXPECT_EQ(Moved(Step::Previous), &sound);
    quit.interactable = false;  // what a press would not reach is passed over
    EXPECT_EQ(Moved(Step::Previous), &settings);
    EXPECT_EQ(Moved(Step::Previous), &start);
}

TEST_F(MenuFocusTest, TheArrowsGoToTheNearestElementThatWay) {
    using Step = MenuFocus::Step;
    EXPECT_EQ(Moved(Step::Left), &start);  // nothing there: it stays
    EXPECT_EQ(Moved(Step::Down), &settings);
    EXPECT_EQ(Moved(Step::Right), &sound);
    EXPECT_EQ(Moved(Step::Down), &quit);  // below and to the left, the only one lower
    EXPECT_EQ(Moved(Step::Up), &settings);
    EXPECT_EQ(Moved(Step::Up), &start);
}

TEST_F(MenuFocusTest, APanelDrawnOverTheMenuTakesTheFocusAndGivesItBackWhenItShuts) {
    focus.Move(world, MenuFocus::Step::Next);
    panel.SetActive(true);
    focus.Follow(world);
    EXPECT_EQ(focus.Focused(), &back);
    EXPECT_FALSE(focus.Chosen());  // moved on by itself
    EXPECT_EQ(FrontElements(world), std::vector<Component*>{&back});
    panel.SetActive(false);
    focus.Follow(world);
    EXPECT_EQ(focus.Focused(), &start);

    canvas.Get<UIGroup>()->SetAlpha(0);  // faded out
    focus.Follow(world);
    EXPECT_EQ(focus.Focused(), nullptr);
    canvas.Get<UIGroup>()->SetAlpha(1);
    canvas.GetTransform().Find("Start")->SetLocalPosition({0, -1200, 0});  // slid off the canvas
    focus.Follow(world);
    EXPECT_EQ(focus.Focused(), &settings);
}

// The mouse looks only while a running controller holds the cursor; it reclaims the cursor while the game
// has let it go from such a controller, and points otherwise.
TEST(PointerModeTest, FollowsTheControllerAndTheCursorLock) {
    World world;
    world.AddService(std::make_unique<BulletPhysics>(world));
    EXPECT_EQ(PointerModeOf(world), PointerMode::Pointer);  // a scene without a controller
    FirstPersonController& controller = world.CreateObject("Player").AddComponent<FirstPersonController>();
    EXPECT_EQ(PointerModeOf(world), PointerMode::Look);
    controller.ControllerPause();  // a panel opens
    EXPECT_EQ(PointerModeOf(world), PointerMode::Pointer);
    controller.ControllerPause();  // and shuts: running, but the cursor is free
    EXPECT_EQ(PointerModeOf(world), PointerMode::Reclaim);
    world.GetScreen().SetCursorLock(CursorLock::Locked);
    EXPECT_EQ(PointerModeOf(world), PointerMode::Look);
    controller.SetEnabled(false);  // frozen by the police
    EXPECT_EQ(PointerModeOf(world), PointerMode::Pointer);
    controller.SetEnabled(true);
    controller.lockAndHideCursor = false;  // a menu scene's
    EXPECT_EQ(PointerModeOf(world), PointerMode::Pointer);
}

}  // namespace
}  // namespace gw
