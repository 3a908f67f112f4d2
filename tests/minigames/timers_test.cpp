#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/counter.h"
#include "minigames/customer_timer.h"
#include "minigames/level_timer.h"
#include "platform/narrative_flowchart.h"
#include "platform/world.h"
#include "support/case_name.h"

namespace gw {
namespace {

constexpr float kDt = 0.25f;  // exact in binary: the clocks add up without rounding

// A scene flowchart holding "patience", a customer flowchart receiving "dishScore", and a block of each
// that the tests count.
struct TimersTest : ::testing::Test {
    World world;
    LogCapture log{world.GetLog()};
    // Has to be declared before the two flowcharts: Flowchart() puts this counter into their
    // blocks while the members are being initialised.
    Counter& failures = world.CreateObject("Failures").AddComponent<Counter>();
    NarrativeFlowchart& sceneFlow = Flowchart("SceneFlow", {{"patience", 9.0f}});
    NarrativeFlowchart& customerFlow = Flowchart("CustomerFlow", {{"dishScore", 0}});
    UISlider& slider = world.CreateObject("Slider").AddComponent<UISlider>();
    UIImage& moodImage = world.CreateObject("Mood").AddComponent<UIImage>();

    NarrativeFlowchart& Flowchart(const char* name, std::vector<NarrativeVariable> variables) {
        NarrativeFlowchart& flow = world.CreateObject(name).AddComponent<NarrativeFlowchart>();
        flow.variables = std::move(variables);
        NarrativeCommand count;
        count.kind = NarrativeCommand::Kind::Call;
        count.call.Add(Ref<Object>(failures), "Count");
        flow.blocks.push_back({"Failed", {count}});
        return flow;
    }
    // Switched off until the test switches it on.
    CustomerTimer& Customer() {
        SceneObject& object = world.CreateObject("Customer");
        // Switched off before the component is added, so the fields below are filled in before the
        // timer first runs.
        object.SetActive(false);
        CustomerTimer& timer = object.AddComponent<CustomerTimer>();
        timer.sceneFlow = sceneFlow;
        timer.customerFlow = customerFlow;
        timer.customerFailed = {customerFlow, "Failed"};
        timer.timerSlider = slider;
        timer.sliderImage = moodImage;
        // Listed from best to worst mood, the order in which the clock goes through them.
        for (const char* mood : {"happy", "grumpy", "furious"})
            timer.customerMood.push_back(Sprite::Swatch(mood, Color::White(), 4, 4, 100));
        return timer;
    }
    // Unlike Customer(), this switches the object on itself, so the first pass is over by the time
    // it returns.
    LevelTimer& Level(float length) {
        SceneObject& object = world.CreateObject("Clock");
        object.SetActive(false);
        LevelTimer& timer = object.AddComponent<LevelTimer>();
        timer.levelLength = length;
        timer.timerSlider = slider;
        timer.timerOver = {sceneFlow, "Failed"};
        object.SetActive(true);
        return timer;
    }
    std::string Mood() const { return moodImage.sprite ? moodImage.sprite->Name() : ""; }
    void RunTo(float t) {
        // Runs to an absolute world time, not for a span, and does nothing if that time has
        // passed. The small margin keeps a rounding error from adding a frame.
        while (world.GetTime().now < t - 1e-4f)
            world.Frame(kDt);
    }
};

TEST_F(TimersTest, ThePatienceWorsensTheMoodAtOneAndTwoThirdsAndFailsOnceWhenItRunsOut) {
    world.Frame(kDt);
    CustomerTimer& customer = Customer();
    customer.GetObject().SetActive(true);
    const float start = world.GetTime().now;
    // The timer took its 9 seconds from the scene flowchart's patience variable; the test never
    // sets customerTime.
    EXPECT_EQ(customer.customerTime, 9);
    EXPECT_EQ(slider.GetValue(), 1);
    std::vector<std::pair<float, std::string>> changes;
    std::string mood = Mood();
    float failedAt = -1;
    // Goes on 3 seconds past the 9 of patience, so that a second failure would be counted.
    while (world.GetTime().now - start < 12) {
        world.Frame(kDt);
        // Stores the new mood in the same expression that records it, so each change is listed
        // once.
        if (Mood() != mood) changes.emplace_back(world.GetTime().now - start, mood = Mood());
        if (failures.count == 1 && failedAt < 0) failedAt = world.GetTime().now - start;
    }
    // The pass on a boundary changes nothing: the mood turns on the pass after it.
    EXPECT_EQ(changes, (std::vector<std::pair<float, std::string>>{{3.25f, "grumpy"}, {6.25f, "furious"}}));
    EXPECT_EQ(failedAt, 9);
    EXPECT_EQ(failures.count, 1) << "once";
    // The slider keeps its value from the last pass before the failure, at 8.75 s; the failing
    // pass no longer moves it.
    EXPECT_NEAR(slider.GetValue(), 1 - 8.75f / 9, 1e-5f);
}

// The score is 100 * (1 - served / patience): 2.5 of 10 s gives 75, and 11 of 10 s gives -10. The
// integer drops the fraction, so 66.7 becomes 66 and -0.5 becomes 0.
struct ScoreCase {
    float patience, served, score;
    int dishScore;
    int failures = 0;  // a patience of 0 or less runs out at once
};

class CustomerScoreTest : public TimersTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(CustomerScoreTest, AServedCustomerScoresTheShareOfPatienceLeft) {
    const ScoreCase& c = GetParam();
    sceneFlow.SetFloatVariable("patience", c.patience);
    CustomerTimer& customer = Customer();
    customer.GetObject().SetActive(true);
    // Sets the elapsed time by hand, so late servings can be tested without running the clock up
    // to them.
    customer.timeGone = c.served;
    customer.CustomerServed();
    EXPECT_NEAR(customer.floatScore, c.score, 0.01f);
    EXPECT_EQ(customer.intScore, c.dishScore);
    EXPECT_EQ(customerFlow.GetIntegerVariable("dishScore"), c.dishScore);
    const float slider_ = slider.GetValue();
    // Well past the longest patience of 10 s. A clock still running would move the slider or add a
    // failure.
    RunTo(20);
    EXPECT_EQ(slider.GetValue(), slider_) << "the clock stops";
    EXPECT_EQ(failures.count, c.failures);
}

INSTANTIATE_TEST_SUITE_P(Servings, CustomerScoreTest,
                         ::testing::Values(ScoreCase{10, 0, 100, 100}, ScoreCase{10, 2.5f, 75, 75},
                                           ScoreCase{10, 3.33f, 66.7f, 66},
                                           // Late: truncated toward zero, not below it.
                                           ScoreCase{10, 11, -10, -10}, ScoreCase{10, 10.05f, -0.5f, 0},
                                           // No patience at all scores nothing.
                                           ScoreCase{0, 0, 0, 0, 1}, ScoreCase{-2, 1, 0, 0, 1}),
                         [](const auto& info) {
                             return CaseName(fmt::format("patience {:g} served after {:g}",
                                                         info.param.patience, info.param.served));
                         });

TEST_F(TimersTest, AServedCustomerScoresWhatItsClockShows) {
    sceneFlow.SetFloatVariable("patience", 10);
    CustomerTimer& customer = Customer();
    customer.GetObject().SetActive(true);
    // The customer was switched on before any frame, so 2.5 of its 10 seconds are gone and 75
    // percent is left.
    RunTo(2.5f);
    customer.CustomerServed();
    EXPECT_EQ(customerFlow.GetIntegerVariable("dishScore"), 75);
}

TEST_F(TimersTest, NoPatienceFailsOnTheFirstPass) {
    sceneFlow.SetFloatVariable("patience", 0);
    Customer().GetObject().SetActive(true);
    // No frame has run yet: the failure comes from the pass made inside SetActive(true).
    EXPECT_EQ(failures.count, 1);
    RunTo(2);
    EXPECT_EQ(failures.count, 1);
}

TEST_F(TimersTest, ACustomerSwitchedOffAndOnAgainStartsAFreshVisit) {
    CustomerTimer& customer = Customer();
    customer.GetObject().SetActive(true);
    // 7 s is past two thirds of 9, hence the furious mood.
    RunTo(7);
    ASSERT_EQ(Mood(), "furious");
    customer.GetObject().SetActive(false);
    sceneFlow.SetFloatVariable("patience", 4);
    customer.GetObject().SetActive(true);
    EXPECT_EQ(Mood(), "happy");
    EXPECT_EQ(slider.GetValue(), 1);
    EXPECT_EQ(customer.customerTime, 4);
    // The second visit starts at 7 s with 4 s of patience and fails at 11. The first would have
    // failed at 9, so a count of 1 shows that its clock is gone.
    RunTo(11.5f);
    EXPECT_EQ(failures.count, 1) << "the first visit's clock stopped with its object";
}

// Disabling the component alone leaves its clock running: switched on again, it must restart that clock
// rather than run a second one beside it, which would drain twice as fast and fail twice.
TEST_F(TimersTest, ACustomerSwitchedOffAndOnByItsComponentKeepsOneClock) {
    CustomerTimer& customer = Customer();
    customer.GetObject().SetActive(true);
    RunTo(2);
    customer.SetEnabled(false);
    sceneFlow.SetFloatVariable("patience", 6);
    RunTo(3);
    customer.SetEnabled(true);
    RunTo(5);
    EXPECT_EQ(customer.timeGone, 2.25f) << "a pass at once, then one a frame";
    RunTo(8.75f);
    EXPECT_EQ(failures.count, 0);
    RunTo(9);
    EXPECT_EQ(failures.count, 1) << "the new patience runs out";
    RunTo(20);
    EXPECT_EQ(failures.count, 1) << "once";
}

TEST_F(TimersTest, ALevelClockSwitchedOffAndOnByItsComponentKeepsOneClock) {
    LevelTimer& clock = Level(10);
    RunTo(4);
    clock.SetEnabled(false);
    RunTo(5);
    clock.SetEnabled(true);
    RunTo(7);
    EXPECT_EQ(clock.timeGone, 2.25f) << "a pass at once, then one a frame";
    RunTo(14.75f);
    EXPECT_EQ(failures.count, 0);
    EXPECT_TRUE(clock.GetObject().ActiveSelf());
    RunTo(20);
    EXPECT_EQ(failures.count, 1);
    EXPECT_FALSE(clock.GetObject().ActiveSelf());
}

TEST_F(TimersTest, AFailedCustomerCostsTheLevelThirtySecondsNoticedOnTheNextPass) {
    LevelTimer& clock = Level(60);
    RunTo(40);
    // Switched on outside a frame, its first pass added nothing: the pass at 40 s shows 39.75 s gone.
    EXPECT_NEAR(slider.GetValue(), 1 - 39.75f / 60, 1e-5f);
    // About 40 s are gone, and 30 more exceed the length of 60. The call only moves the clock; the
    // end is noticed in the next frame, so the failure count is still 0 here.
    clock.FailedCustomer();
    EXPECT_EQ(failures.count, 0);
    world.Frame(kDt);
    EXPECT_EQ(slider.GetValue(), 0);
    EXPECT_EQ(failures.count, 1);
    EXPECT_FALSE(clock.GetObject().ActiveSelf());
    RunTo(45);
    EXPECT_EQ(failures.count, 1);
}

TEST_F(TimersTest, TheLevelClockRunsItsLengthAndRestartsWhenSwitchedOnAgain) {
    LevelTimer& clock = Level(10);
    RunTo(9.75f);
    EXPECT_TRUE(clock.GetObject().ActiveSelf());
    RunTo(10.25f);
    EXPECT_FALSE(clock.GetObject().ActiveSelf());
    EXPECT_EQ(failures.count, 1);
    clock.GetObject().SetActive(true);
    EXPECT_EQ(clock.timeGone, 0.25f) << "from 0, and the first pass adds this frame";
    // The slider reads full although timeGone is already 0.25, so it is set before the frame's
    // time is added.
    EXPECT_NEAR(slider.GetValue(), 1, 1e-6f);
}

TEST_F(TimersTest, ALevelOfNoLengthIsOverAtItsFirstPass) {
    LevelTimer& clock = Level(0);
    EXPECT_EQ(failures.count, 1);
    // A length of 0 gives an empty slider, and the clock is over before Level() returns.
    EXPECT_EQ(slider.GetValue(), 0);
    EXPECT_FALSE(clock.GetObject().ActiveSelf());
}

}  // namespace
}  // namespace gw
