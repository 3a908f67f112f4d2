/*
 * Switches toggles and drags a slider, by direct calls and through an input track, and checks the
 * resulting states, what the listeners were told and the debug lines. The fixture puts toggles A,
 * B and C into one toggle group, and their recorders all write to one shared list, which therefore
 * keeps the order of events across toggles. The canvas also carries a UIGroup, so clicks can be
 * refused by a toggle's surroundings as well as by the toggle itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/files/input_track.h"
#include "platform/ui_group.h"
#include "platform/ui_slider.h"
#include "platform/ui_toggle.h"
#include "platform/world.h"

namespace gw {
namespace {

// Writes down what the toggle on its object tells, in the order the toggles tell it.
struct Recorder : Component {
    static void Describe(TypeBuilder<Recorder>& t) {
        t.Op("Hear", &Recorder::Hear, {Arg("on")});
        t.Op("HearValue", &Recorder::HearValue, {Arg("value")});
    }
    void Hear(bool on) { told->push_back(Name() + (on ? " on" : " off")); }
    void HearValue(float value) { values.push_back(value); }
    // Hear needs this to point at a list before it is called. A recorder wired only to HearValue
    // can leave it null, as the slider's does.
    std::vector<std::string>* told = nullptr;
    std::vector<float> values;
};

// Three toggles of one group under a canvas, A on.
struct UIToggleTest : ::testing::Test {
    World world;
    LogCapture log{world.GetLog()};
    SceneObject& canvas = world.CreateObject("Canvas");
    UIGroup& canvasUIGroup = canvas.AddComponent<UIGroup>();
    UIToggleGroup& group = canvas.AddComponent<UIToggleGroup>();
    // Holds A, B and C in that order, so index 0 is A.
    std::vector<UIToggle*> toggles;
    std::vector<std::string> told;

    UIToggleTest() {
        world.Types().Add<Recorder>();
        for (const char* name : {"A", "B", "C"}) {
            SceneObject& object = world.CreateObject(name, &canvas.GetTransform());
            UIToggle& toggle = object.AddComponent<UIToggle>();
            Recorder& recorder = object.AddComponent<Recorder>();
            recorder.told = &told;
            toggle.group = &group;
            toggle.onValueChanged.AddDynamic(Ref<Object>(&recorder), "Hear");
            toggles.push_back(&toggle);
        }
        // A is switched on without notifying, so the told list is empty when a test begins.
        toggles[0]->SetIsOnWithoutNotify(true);
    }

    // The states follow the order of the toggles: {false, false, true} means that only C is on.
    std::vector<bool> States() const {
        std::vector<bool> on;
        for (const UIToggle* toggle : toggles)
            on.push_back(toggle->IsOn());
        return on;
    }
};

TEST_F(UIToggleTest, SwitchingOneOnSwitchesTheOthersOffBeforeItTells) {
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The group switches A off, and A tells it, before C tells that it is on. B was off already
    // and tells nothing.
    EXPECT_EQ(told, (std::vector<std::string>{"A off", "C on"}));

    toggles[2]->SetIsOn(true);  // no change, nothing told
    // The quiet setter still keeps the group exclusive: C goes off as B comes on, but neither
    // tells it, so the list stays at two entries.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(UIToggleTest, TheLastToggleOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
    struct Case {
        const char* what;
        bool allowSwitchOff;
        bool groupSwitchedOn;
        std::vector<bool> after;
        size_t told;
    };
    // The last number is how many changes are told: 0 when the group keeps A on, 1 when A really
    // goes off.
    const Case cases[] = {
        {"a group that keeps one on", false, true, {true, false, false}, 0},
        {"a group that allows none", true, true, {false, false, false}, 1},
        {"a switched-off group keeps nothing", false, false, {false, false, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A may have gone off in the row before. It is put back quietly, and the list is cleared
        // so that only the SetIsOn(false) below is counted.
        toggles[0]->SetIsOnWithoutNotify(true);
        told.clear();
        group.allowSwitchOff = c.allowSwitchOff;
        group.SetEnabled(c.groupSwitchedOn);
        toggles[0]->SetIsOn(false);
        EXPECT_EQ(States(), c.after);
        EXPECT_EQ(told.size(), c.told);
        // The next row's setup has to start with the group switched on again.
        group.SetEnabled(true);
    }
    // A switched-off group does not make its toggles exclusive either.
    group.SetEnabled(false);
    // The last row left A off, so B and C both on is the whole result.
    toggles[1]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, true}));
}

TEST_F(UIToggleTest, AClickFlipsItUnderTheRulesOfAButtonsClick) {
    // Outside the group, B can be clicked off again. Inside it, B would be the last toggle on and
    // would have to stay on.
    toggles[1]->group = nullptr;
    struct Case {
        const char* what;
        bool interactable;
        bool groupInteractable;
        bool expectedOn;
        std::string line;
    };
    // The rows build on each other: the first click turns B on, the two refused ones leave it on,
    // and the fourth turns it off.
    const Case cases[] = {
        {"taken", true, true, true, ""},
        {"not interactable", false, true, true,
         "UIToggle on 'Canvas/B' refuses a click: the toggle is not interactable"},
        {"in a greyed-out canvas", true, false, true,
         "UIToggle on 'Canvas/B' refuses a click: the UIGroup on 'Canvas' is not interactable"},
        {"taken again", true, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        toggles[1]->interactable = c.interactable;
        canvasUIGroup.interactable = c.groupInteractable;
        toggles[1]->Click();
        EXPECT_EQ(toggles[1]->IsOn(), c.expectedOn);
        EXPECT_EQ(log.Lines(LogLevel::Debug),
                  c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    }
}

// A track clicks toggles and drags sliders by path; whatever reaches nothing says why.
TEST_F(UIToggleTest, ATrackClicksTogglesAndDragsSliders) {
    SceneObject& brightness = world.CreateObject("Brightness", &canvas.GetTransform());
    UISlider& slider = brightness.AddComponent<UISlider>();
    Recorder& recorder = brightness.AddComponent<Recorder>();
    slider.onValueChanged.AddDynamic(Ref<Object>(&recorder), "HearValue");
    // The first two events share the time 0.1, so six events fit into five frames. Paths work with
    // and without a leading slash.
    world.AddService(std::make_unique<InputTrackPlayer>(world, InputTrack::Parse(R"(
events:
  - {at: 0.1, click: Canvas/B}
  - {at: 0.1, slide: /Canvas/Brightness, value: 0.25}
  - {at: 0.2, slide: Canvas/Brightness, value: 7}
  - {at: 0.3, slide: Canvas/Brightness, value: 0.5}
  - {at: 0.4, slide: Canvas/B, value: 0.5}
  - {at: 0.5, click: Canvas/Brightness}
)",
                                                                                 "track.yaml")));
    struct Step {
        std::vector<bool> states;
        std::vector<float> values;
        std::string line;
    };
    // The values add up over the steps, because the recorder is never cleared; a drag or click
    // that does nothing shows as the same list again. The 7 is cut to the slider's upper bound and
    // heard as 1. B's click in the first step also switches A off through their group.
    const std::vector<Step> steps = {
        {{false, true, false}, {0.25f}, ""},
        {{false, true, false}, {0.25f, 1}, ""},
        {{false, true, false},
         {0.25f, 1},
         "UISlider on 'Canvas/Brightness' refuses a drag: the slider is not interactable"},
        {{false, true, false},
         {0.25f, 1},
         "A drag on 'Canvas/B' finds no UISlider: no object at that path has one"},
        {{false, true, false},
         {0.25f, 1},
         "A click on 'Canvas/Brightness' finds no UIButton or UIToggle: no object at that path has one"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // Only the drag at 0.3 meets a slider that is not interactable. The last two steps fail
        // for another reason: the path leads to an object of the wrong kind.
        slider.interactable = i != 2;
        log.Clear();
        world.Frame(0.1f);
        EXPECT_EQ(States(), steps[i].states) << i;
        EXPECT_EQ(recorder.values, steps[i].values) << i;
        // The whole list is compared, so an unexpected extra line fails the step too.
        EXPECT_EQ(log.Lines(LogLevel::Debug), steps[i].line.empty() ? std::vector<std::string>{}
                                                                    : std::vector<std::string>{steps[i].line})
            << i;
    }
}

}  // namespace
}  // namespace gw
