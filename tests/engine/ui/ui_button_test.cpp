#include "platform/ui_button.h"

#include <gtest/gtest.h>

#include "platform/ui_group.h"
#include "platform/world.h"
#include "support/input_feed.h"

namespace gw {
namespace {

class Counter : public Component {
  public:
    static void Describe(TypeBuilder<Counter>& t) { t.Op("Add", &Counter::Add); }
    void Add() { ++count; }
    int count = 0;
};

struct UIButtonTest : ::testing::Test {
    World world;
    SceneObject& canvas = world.CreateObject("Canvas");
    UIGroup& group = canvas.AddComponent<UIGroup>();
    SceneObject& start =
        world.CreateObject("Start", &world.CreateObject("Menu", &canvas.GetTransform()).GetTransform());
    UIButton& button = start.AddComponent<UIButton>();
    Counter& counter = start.AddComponent<Counter>();
    InputFeed& feed = InputFeed::AddTo(world);

    UIButtonTest() { button.OnClick.Add(Ref<Object>(counter), "Add"); }
    int ClickOnce(const std::string& path) {
        const int before = counter.count;
        feed.Next([&](TouchInput& input) { input.Click(path); });
        world.Frame(1.0f / 60);
        return counter.count - before;
    }
};

TEST_F(UIButtonTest, AClickOnItsPathRunsOnClickOnce) {
    world.Frame(1.0f / 60);
    EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), 1);
    EXPECT_EQ(ClickOnce("/Canvas/Menu/Start"), 1);
    EXPECT_EQ(ClickOnce("Canvas/Menu"), 0);
    world.Frame(1.0f / 60);
    EXPECT_EQ(counter.count, 2);
}

TEST_F(UIButtonTest, TheEnclosingGroupsDecideWhetherItTakesClicks) {
    struct Case {
        bool buttonInteractable, groupInteractable;
        float alpha;
        bool blocksInput;
        int clicks;
    };
    const Case cases[] = {
        {true, true, 1, true, 1},  {false, true, 1, true, 0},
        {true, false, 1, true, 0}, {true, true, 0, false, 0},  // hidden and letting clicks through
        {true, true, 0, true, 1},  {true, true, 0.2f, false, 1},
    };
    world.Frame(1.0f / 60);
    for (const Case& c : cases) {
        button.interactable = c.buttonInteractable;
        group.interactable = c.groupInteractable;
        group.SetAlpha(c.alpha);
        group.blocksInput = c.blocksInput;
        EXPECT_EQ(ClickOnce("Canvas/Menu/Start"), c.clicks)
            << c.buttonInteractable << c.groupInteractable << c.alpha << c.blocksInput;
    }
}

}  // namespace
}  // namespace gw
