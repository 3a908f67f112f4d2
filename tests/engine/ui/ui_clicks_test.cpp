/*
 * Plays an input track with one click every tenth of a second against a canvas with a button and a
 * dialog drawn after it. Before each frame the loop sets which objects are active for that step,
 * then compares the counter's growth and the complete list of debug lines with the step's row.
 * Rows and track events pair up by position, so a change to one needs the same change in the
 * other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/files/input_track.h"
#include "platform/ui_button.h"
#include "platform/ui_group.h"
#include "platform/world.h"

namespace gw {
namespace {

class Counter : public Component {
  public:
    static void Describe(TypeBuilder<Counter>& t) { t.Op("Add", &Counter::Add); }
    void Add() { ++count; }
    int count = 0;
};

// A track's clicks go through the button's rules, and every click that does nothing says why.
TEST(UIClicksTest, ATrackClickThatDoesNothingIsLoggedWithTheReason) {
    World world;
    LogCapture log{world.GetLog()};
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<UIGroup>();
    SceneObject& start = world.CreateObject("Start", &canvas.GetTransform());
    UIButton& button = start.AddComponent<UIButton>();
    Counter& counter = start.AddComponent<Counter>();
    button.OnClick.Add(Ref<Object>(counter), "Add");
    // This object exists but has no button, while 'Canvas/Nowhere' does not exist at all; both
    // clicks end in the same kind of message.
    world.CreateObject("Title", &canvas.GetTransform());
    SceneObject& dialog = world.CreateObject("Dialog");
    dialog.AddComponent<UIGroup>();
    dialog.SetActive(false);
    world.AddService(std::make_unique<InputTrackPlayer>(world, InputTrack::Parse(R"(
events:
  - {at: 0.1, click: Canvas/Start}
  - {at: 0.2, click: Canvas/Title}
  - {at: 0.3, click: Canvas/Nowhere}
  - {at: 0.4, click: Canvas/Start}
  - {at: 0.5, click: /Canvas/Start}
)",
                                                                                 "track.yaml")));
    struct Step {
        int clicks;
        std::string line;
    };
    const std::vector<Step> steps = {
        {1, ""},
        {0, "A click on 'Canvas/Title' finds no UIButton or UIToggle: no object at that path has one"},
        {0, "A click on 'Canvas/Nowhere' finds no UIButton or UIToggle: no object at that path has one"},
        {0, "UIButton on 'Canvas/Start' refuses a click: the UIGroup on 'Dialog' is drawn over it there"},
        {0, "UIButton on 'Canvas/Start' refuses a click: the button is switched off"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // The dialog covers the button in step 3 only. Step 4 switches off the button's whole
        // object, not just the component, and the reason is still that the button is switched off.
        dialog.SetActive(i == 3);
        start.SetActive(i != 4);
        log.Clear();
        const int before = counter.count;
        // Five frames of 0.1 seconds reach the events at 0.1 to 0.5 one by one, so an extra frame
        // here would shift every later step.
        world.Frame(0.1f);
        EXPECT_EQ(counter.count - before, steps[i].clicks) << i;
        EXPECT_EQ(log.Lines(LogLevel::Debug), steps[i].line.empty() ? std::vector<std::string>{}
                                                                    : std::vector<std::string>{steps[i].line})
            << i;
    }
}

}  // namespace
}  // namespace gw
