/*
 * Sets a slider's value against several bounds and checks the value kept, its position between the
 * bounds as a fraction, and what a listener hears. The fixture wires onValueChanged to a listener
 * on the same object, which stores each value passed in order of arrival.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/ui_slider.h"
#include "platform/world.h"

namespace gw {
namespace {

// Hears what a slider passes.
struct Listener : Component {
    static void Describe(TypeBuilder<Listener>& t) { t.Op("Hear", &Listener::Hear, {Arg("value")}); }
    void Hear(float value) { heard.push_back(value); }
    std::vector<float> heard;
};

struct UISliderTest : ::testing::Test {
    World world;
    SceneObject& object = world.CreateObject("Volume");
    UISlider& slider = object.AddComponent<UISlider>();
    Listener& listener = object.AddComponent<Listener>();
    LogCapture log{world.GetLog()};

    UISliderTest() {
        world.Types().Add<Listener>();
        slider.onValueChanged.AddDynamic(Ref<Object>(&listener), "Hear");
    }
};

TEST_F(UISliderTest, SetValueKeepsTheBoundsAndTellsOnlyOfChanges) {
    slider.minValue = 2;
    slider.maxValue = 4;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float set;
        float value;
        // With bounds 2 and 4, a value of 3 gives (3 - 2) / (4 - 2) = 0.5. Six calls are heard as
        // three values: the second 3 changes nothing, 5 is cut to the 4 already held, and the
        // refused NaN leaves the 2 that -1 produced.
        float normalized;
    } cases[] = {{3, 3, 0.5f}, {3, 3, 0.5f}, {9, 4, 1}, {5, 4, 1}, {-1, 2, 0}, {nan, 2, 0}};
    for (const auto& c : cases) {
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.GetValue(), c.value) << c.set;
        EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.normalized) << c.set;
    }
    EXPECT_EQ(listener.heard, (std::vector<float>{3, 4, 2}));
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"UISlider on 'Volume' refuses a value that is not a number"});

    slider.SetValueWithoutNotify(3.5f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 3.5f);
    EXPECT_EQ(listener.heard.size(), 3u);
}

TEST_F(UISliderTest, BoundsGivenTheWrongWayRoundOrEqualStillHold) {
    slider.minValue = 1;
    slider.maxValue = 0;
    slider.SetValueWithoutNotify(5);
    // The larger bound still caps the value: 5 becomes 1, which is the minimum here and so
    // normalizes to 0.
    EXPECT_FLOAT_EQ(slider.GetValue(), 1);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0);
    slider.SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.75f);  // still from the minimum toward the maximum
    slider.maxValue = 1;
    // Equal bounds leave no distance to divide by, and the result is 0.
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0);
}

}  // namespace
}  // namespace gw
