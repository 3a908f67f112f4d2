/*
 * Exercises a counter that shows its number in a text label and plays an animation when the number
 * changes. Number and label move separately: a change sets the number and restarts the player at
 * once, while the label keeps its old text until UpdateTextDisplay runs, called by a test or by an
 * event in the animation. The number is 0 until the first frame makes it 3, so the tests run a
 * frame before they change it.
 */
#include "navigation/ai_progress_meter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "platform/action_list.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kDt = 0.1f;

// Opens the meter's number to the tests.
class Meter : public AIProgressMeter {
  public:
    static void Describe(TypeBuilder<Meter>& t) { t.Inherit<AIProgressMeter>(); }
    using AIProgressMeter::currentProgressNumber;
};

struct AIProgressMeterTest : ::testing::Test {
    // The world is declared first because the members below are built from it in this order, and
    // are destroyed before it.
    World world;
    AnimationSystem& animation = world.AddService(std::make_unique<AnimationSystem>(world));
    SceneObject& object = world.CreateObject("Meter");
    TextLabel& label = object.AddComponent<TextLabel>();
    AnimationPlayer& player = object.AddComponent<AnimationPlayer>();

    // Without parts the two references stay unset although a label and a player sit on the same
    // object, so the last test also shows that the meter does not look for them itself.
    Meter& MakeMeter(bool withParts = true) {
        World::CreationBatch batch(world);
        Meter& meter = object.AddComponent<Meter>();
        if (withParts) {
            meter.progressNumberText = label;
            meter.animationPlayer = player;
        }
        return meter;
    }
};

TEST_F(AIProgressMeterTest, TheLabelChangesOnlyOnUpdateTextDisplay) {
    Meter& meter = MakeMeter();
    EXPECT_EQ(meter.currentProgressNumber, 0) << "until the first frame";
    world.Frame(kDt);
    EXPECT_EQ(meter.currentProgressNumber, 3);
    EXPECT_EQ(label.Text(), "3");
    // Setting the starting number writes the label but is not a change, so it plays nothing.
    EXPECT_FALSE(player.IsPlaying());

    meter.IncrementProgressNumber(false);
    EXPECT_EQ(meter.currentProgressNumber, 2);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(label.Text(), "3");
    meter.UpdateTextDisplay();
    EXPECT_EQ(label.Text(), "2");
}

TEST_F(AIProgressMeterTest, EveryChangeRestartsTheAnimationAndNoneIsLimited) {
    struct Step {
        enum { Set, Up, Down } call;
        int value;  // for Set
        int number;
        bool restarted;
        const char* shown;
    };
    // Only a different number restarts the player: Up takes 3 to 4, and setting 4 again then
    // leaves the animation running. The values -1, -12 and 99 show that there is no lower or upper
    // limit.
    const Step steps[] = {
        {Step::Set, 3, 3, false, "3"},   {Step::Up, 0, 4, true, "4"},     {Step::Set, 4, 4, false, "4"},
        {Step::Set, 0, 0, true, "0"},    {Step::Down, 0, -1, true, "-1"}, {Step::Set, -12, -12, true, "-12"},
        {Step::Set, 99, 99, true, "99"},
    };
    Meter& meter = MakeMeter();
    // The seven steps take 0.7 s in all, so a clip of 10 s cannot end by itself and blur the
    // checks on its time.
    player.clipLength = 10;
    world.Frame(kDt);
    // Started by hand because the first step sets the same number and needs a running animation
    // that it must leave alone.
    player.Play();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown);
        // The frame moves the animation past 0, without which a restart could not be told from no
        // restart.
        world.Frame(kDt);
        const float before = player.Time();
        ASSERT_GT(before, 0);
        if (s.call == Step::Set) meter.SetProgressNumber(s.value);
        if (s.call == Step::Up) meter.IncrementProgressNumber();
        if (s.call == Step::Down) meter.IncrementProgressNumber(false);
        EXPECT_EQ(meter.currentProgressNumber, s.number);
        EXPECT_EQ(player.Time(), s.restarted ? 0 : before);
        EXPECT_TRUE(player.IsPlaying());
        meter.UpdateTextDisplay();
        EXPECT_EQ(label.Text(), s.shown);
    }
}

TEST_F(AIProgressMeterTest, TheAnimationsEventCanShowTheNewNumber) {
    Meter& meter = MakeMeter();
    player.clipLength = 1;
    player.eventTimes = {0.5f};
    ActionList show;
    show.Add(Ref<Object>(meter), "UpdateTextDisplay");
    player.events = {show};
    world.Frame(kDt);
    // The change starts the clip at 0. One frame brings it to 0.1 s, before the event at 0.5 s, so
    // the label still reads 3; five more bring it to 0.6 s, and the event has shown the 4.
    meter.IncrementProgressNumber();
    world.Frame(kDt);
    EXPECT_EQ(label.Text(), "3");
    for (int i = 0; i < 5; ++i)
        world.Frame(kDt);
    EXPECT_EQ(label.Text(), "4");
}

TEST_F(AIProgressMeterTest, WithoutLabelOrAnimationOnlyTheNumberChanges) {
    Meter& meter = MakeMeter(false);
    world.Frame(kDt);
    meter.IncrementProgressNumber();
    meter.UpdateTextDisplay();
    EXPECT_EQ(meter.currentProgressNumber, 4);
    EXPECT_EQ(label.Text(), "");
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace gw
