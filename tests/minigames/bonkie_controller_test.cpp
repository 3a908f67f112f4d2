/*
 * Drives a BonkieController through simulated frames and checks what comes out of it: the sprite
 * on the image, one-shot sounds, a collider, feedback play counts, log lines and counted
 * callbacks. The fixture wires one hand to these observers, and its first frame puts the hand into
 * HandEmpty, so the counts in later checks include that change. Tests then press buttons through
 * Frame() or call ChangeState() directly. World time moves only in Frame(), by kDt a call, which
 * lets the animation tests name the exact sprite expected after each one.
 */
#include "minigames/bonkie_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/counter.h"
#include "platform/box_collider.h"
#include "platform/world.h"
#include "support/input_feed.h"

namespace gw {
namespace {

using State = BonkieController::BonkieHandState;
using Animation = BonkieController::BonkieAnimation;

// A 4-frame, 1 s animation thus moves on by one sprite per Frame(), while the 2-frame default
// holds each sprite for two of them.
constexpr float kDt = 0.25f;  // exact in binary: frames of a 1 s, 4-frame animation land on it

// Opens the controller's own state to the tests.
class Hand : public BonkieController {
  public:
    // Carries over what the base class registers, so that ChangeState can also be called by name
    // on a Hand, as the last test does.
    static void Describe(TypeBuilder<Hand>& t) { t.Inherit<BonkieController>(); }
    using BonkieController::previousHandState;
};

// A hand with an image, a sound source, its four feedbacks and three counted callbacks; every
// animation has two frames over 1 s unless a test says otherwise.
struct BonkieControllerTest : ::testing::Test {
    // Must stay the first member: members are initialised in the order they are declared, and
    // everything below is created from this world.
    World world;
    LogCapture log{world.GetLog()};
    InputFeed& feed = InputFeed::AddTo(world);
    SceneObject& object = world.CreateObject("Hand");
    UIImage& image = world.CreateObject("HandImage").AddComponent<UIImage>();
    SoundSource& source = world.CreateObject("HandSound").AddComponent<SoundSource>();
    // Feedback() runs here while the fixture is still being built. That works because it touches
    // nothing but world, which is ready by now.
    FeedbackPlayer& equipHammer = Feedback("EquipHammer");
    FeedbackPlayer& unequipHammer = Feedback("UnequipHammer");
    FeedbackPlayer& equipTrash = Feedback("EquipTrash");
    FeedbackPlayer& unequipTrash = Feedback("UnequipTrash");
    Counter& emptied = world.CreateObject("Emptied").AddComponent<Counter>();
    Counter& hammerEquipped = world.CreateObject("HammerEquipped").AddComponent<Counter>();
    Counter& trashEquipped = world.CreateObject("TrashEquipped").AddComponent<Counter>();
    BoxCollider& hitVolume = world.CreateObject("HitVolume").AddComponent<BoxCollider>();
    // A pointer, because the component is added in the constructor body, once the batch is open.
    Hand* hand = nullptr;

    BonkieControllerTest() {
        // Off from the start, so a test that later finds it on knows that an animation frame
        // switched it on.
        hitVolume.SetEnabled(false);
        // Stays open until the constructor ends, so the component is added and all its fields are
        // filled in within one batch.
        World::CreationBatch batch(world);
        hand = &object.AddComponent<Hand>();
        hand->showDebugLogs = true;
        hand->handImage = image;
        hand->audioSource = source;
        hand->anim_HandEmpty = Anim("empty", 2);
        hand->anim_HoldingHammer = Anim("hammer", 2);
        // Four frames over 1 s last 0.25 s each, the length of one Frame().
        hand->anim_Bonking = Anim("swing", 4);
        hand->anim_HoldingTrash = Anim("trash", 2);
        hand->equipHammerFeedback = equipHammer;
        hand->unequipHammerFeedback = unequipHammer;
        hand->equipTrashFeedback = equipTrash;
        hand->unequipTrashFeedback = unequipTrash;
        // Each list gets a counter of its own, so a test can tell which of the three ran and how
        // often.
        hand->OnHandEmptied.Add(Ref<Object>(emptied), "Count");
        hand->OnHammerEquipped.Add(Ref<Object>(hammerEquipped), "Count");
        hand->OnTrashEquipped.Add(Ref<Object>(trashEquipped), "Count");
    }

    FeedbackPlayer& Feedback(const char* name) {
        return world.CreateObject(name).AddComponent<FeedbackPlayer>();
    }
    // Frames named prefix0, prefix1, ... shown over `duration` seconds.
    static Animation Anim(const std::string& prefix, int frames, float duration = 1, bool loop = false) {
        Animation anim;
        anim.duration = duration;
        anim.loop = loop;
        // Anim("swing", 4) yields swing0 to swing3, the names that Shown() returns for comparison.
        // A count of 0 leaves the list empty, which one test relies on.
        for (int i = 0; i < frames; ++i)
            anim.frames.push_back(Sprite::Swatch(prefix + std::to_string(i), Color::White(), 4, 4, 100));
        return anim;
    }
    std::string Shown() const { return image.sprite ? image.sprite->Name() : ""; }
    // One frame in which the buttons named go down.
    void Frame(std::vector<std::string> buttons = {}) {
        // Has to be queued before world.Frame() runs. The names are captured by value, so the
        // callback keeps its own copy. Press and release fall in the same frame, so no button
        // stays down and two calls with Fire1 count as two separate presses.
        feed.Next([buttons](TouchInput& input) {
            for (const std::string& button : buttons) {
                input.PressButton(button);
                input.ReleaseButton(button);
            }
        });
        world.Frame(kDt);
    }
    std::string StateLine(const char* state) const {
        return std::string("BonkerLog - Hand BonkieController CurrentHandState changed to ") + state;
    }
};

TEST_F(BonkieControllerTest, TheFirstFrameEmptiesTheHandFromEmptyWithoutUnequipFeedback) {
    Frame();
    EXPECT_EQ(hand->CurrentHandState(), State::HandEmpty);
    EXPECT_EQ(Shown(), "empty0");
    // Entering HandEmpty for the first time runs the callbacks like any other entry, although
    // nothing was held before.
    EXPECT_EQ(emptied.count, 1);
    EXPECT_EQ(unequipHammer.PlayCount() + unequipTrash.PlayCount(), 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{StateLine("HandEmpty")});
}

// One row of button presses with the totals expected at the end. The counts run from the very
// first frame, so emptied is at least 1 in each row.
struct ButtonCase {
    const char* name;
    std::vector<std::vector<std::string>> frames;  // the buttons going down in each frame after the first
    State state;
    int equipHammer, unequipHammer, emptied, hammerEquipped;
};

class BonkieButtonTest : public BonkieControllerTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(BonkieButtonTest, ButtonsChangeTheStateInOrder) {
    const ButtonCase& c = GetParam();
    // Uses up the automatic change to HandEmpty before any button goes down.
    Frame();
    for (const auto& buttons : c.frames)
        Frame(buttons);
    EXPECT_EQ(hand->CurrentHandState(), c.state);
    EXPECT_EQ(equipHammer.PlayCount(), c.equipHammer);
    EXPECT_EQ(unequipHammer.PlayCount(), c.unequipHammer);
    EXPECT_EQ(emptied.count, c.emptied);
    EXPECT_EQ(hammerEquipped.count, c.hammerEquipped);
}

// InventoryPutsItAway, traced: the first frame makes emptied 1; Fire1 makes equipHammer and
// hammerEquipped 1; Inventory makes unequipHammer 1 and emptied 2. The row reads 1, 1, 2, 1.
INSTANTIATE_TEST_SUITE_P(
    Presses, BonkieButtonTest,
    ::testing::Values(
        ButtonCase{"Fire1TakesTheHammer", {{"Fire1"}}, State::HoldingHammer, 1, 0, 1, 1},
        ButtonCase{"InventoryTakesTheHammer", {{"Inventory"}}, State::HoldingHammer, 1, 0, 1, 1},
        // Taken up by Fire1, then put away by Inventory read again: both feedbacks, both lists.
        ButtonCase{"BothInOneFrame", {{"Fire1", "Inventory"}}, State::HandEmpty, 1, 1, 2, 1},
        ButtonCase{"Fire1AgainSwings", {{"Fire1"}, {"Fire1"}}, State::Bonking, 1, 0, 1, 1},
        ButtonCase{"InventoryPutsItAway", {{"Fire1"}, {"Inventory"}}, State::HandEmpty, 1, 1, 2, 1},
        ButtonCase{"ButtonsDoNothingWhileSwinging",
                   {{"Fire1"}, {"Fire1"}, {"Fire1", "Inventory"}},
                   State::Bonking,
                   1,
                   0,
                   1,
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BonkieControllerTest, ASwingShowsEachOfFourFramesForAQuarterSecondAndReturnsToTheHammerQuietly) {
    Frame();
    Frame({"Fire1"});
    // The time the next frame will have, which is the one where the swing begins.
    const float start = world.GetTime().now + kDt;
    Frame({"Fire1"});
    std::vector<std::string> shown{Shown()};
    // Records after each frame, so the last entry is the first sprite shown once the swing is
    // over. Counted from start, swing0 shows at 0, swing1 at 0.25, swing2 at 0.5, swing3 at 0.75
    // and hammer0 at 1.
    while (hand->CurrentHandState() == State::Bonking) {
        Frame();
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"swing0", "swing1", "swing2", "swing3", "hammer0"}));
    EXPECT_FLOAT_EQ(world.GetTime().now - start, 1);
    EXPECT_EQ(hand->CurrentHandState(), State::HoldingHammer);
    EXPECT_EQ(hand->previousHandState, State::Bonking);
    EXPECT_EQ(equipHammer.PlayCount(), 1) << "no equip feedback after a swing";
    EXPECT_EQ(hammerEquipped.count, 2) << "but the callbacks run";
}

TEST_F(BonkieControllerTest, EmptyingTheHandAfterASwingPlaysTheHammersUnequipFeedback) {
    Frame();
    // Goes straight from the empty hand to the swing, so no HoldingHammer state comes before it.
    // Leaving Bonking for HandEmpty still counts as putting the hammer away.
    hand->ChangeState(State::Bonking);
    hand->ChangeState(State::HandEmpty);
    EXPECT_EQ(unequipHammer.PlayCount(), 1);
    EXPECT_EQ(unequipTrash.PlayCount(), 0);
    // A null NPC is enough here: the trash feedback and callbacks run all the same.
    hand->PickUpNPC(nullptr);
    EXPECT_EQ(equipTrash.PlayCount(), 1);
    EXPECT_EQ(trashEquipped.count, 1);
    hand->ChangeState(State::HandEmpty);
    EXPECT_EQ(unequipTrash.PlayCount(), 1);
}

TEST_F(BonkieControllerTest, ALoopRestartsAtFrameZeroWithItsCollidersSwitchedOff) {
    // Set before the first Frame(), which starts this animation. Two frames over 0.5 s last 0.25 s
    // each, so every Frame() shows the other sprite.
    hand->anim_HandEmpty = Anim("idle", 2, 0.5f, true);
    // The end frame 5 lies beyond the last frame, 1, so only the restart of the loop can switch
    // the collider off again.
    hand->anim_HandEmpty.frameColliders = {{1, 5, hitVolume}};  // on at frame 1; its end frame never comes
    std::vector<std::string> shown;
    std::vector<bool> on;
    for (int i = 0; i < 5; ++i) {
        Frame();
        shown.push_back(Shown());
        on.push_back(hitVolume.Enabled());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"idle0", "idle1", "idle0", "idle1", "idle0"}));
    EXPECT_EQ(on, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(BonkieControllerTest, ChangingToNullLogsButLeavesTheAnimationAndTheListsAlone) {
    Frame();
    Frame({"Fire1"});
    // Drops the lines of the first two changes, so the comparison below sees the change to Null
    // alone.
    log.Clear();
    hand->ChangeState(State::Null);
    EXPECT_EQ(hand->CurrentHandState(), State::Null);
    EXPECT_EQ(hand->previousHandState, State::HoldingHammer);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{StateLine("Null")});
    Frame();
    Frame();
    EXPECT_EQ(Shown(), "hammer1") << "the hammer's animation goes on";
    // The 1 is the equip feedback from Fire1. The 2 below is the first frame's emptied callback
    // plus Fire1's hammerEquipped, so Null added to neither.
    EXPECT_EQ(equipHammer.PlayCount() + unequipHammer.PlayCount(), 1);
    EXPECT_EQ(emptied.count + hammerEquipped.count, 2);
}

TEST_F(BonkieControllerTest, ASoundAndAColliderOnOneFrameBothActOnIt) {
    const auto bonk = SoundClip::Tone("whoosh", 300, 0.1f, 1);
    // The sound is due on frame 1. Its list holds a single clip, so the test knows which one must
    // have been played.
    hand->anim_Bonking.sfx = {{1, {bonk}}};
    hand->anim_Bonking.frameColliders = {{1, 2, hitVolume}};
    Frame();
    hand->ChangeState(State::Bonking);
    // ChangeState() shows frame 0 at once, and neither the sound nor the collider is due before
    // frame 1.
    EXPECT_EQ(source.OneShotsPlayed(), 0);
    EXPECT_FALSE(hitVolume.Enabled());
    Frame();
    EXPECT_EQ(Shown(), "swing1");
    EXPECT_EQ(source.OneShotsPlayed(), 1);
    EXPECT_EQ(source.LastOneShot(), bonk.get());
    EXPECT_TRUE(hitVolume.Enabled());
    // Moves to frame 2, the collider's end frame. The end is exclusive: a range of 1 to 2 keeps it
    // on during frame 1 only.
    Frame();
    EXPECT_FALSE(hitVolume.Enabled()) << "switched off on its end frame";
}

TEST_F(BonkieControllerTest, EqualStartAndEndFramesLeaveTheColliderOff) {
    // Switched on beforehand, so the check would fail if the animation merely left the collider
    // alone.
    hitVolume.SetEnabled(true);
    hand->anim_Bonking.frameColliders = {{0, 0, hitVolume}};
    Frame();
    hand->ChangeState(State::Bonking);
    // No Frame() comes between, so frame 0's collider work is done inside ChangeState() itself.
    EXPECT_FALSE(hitVolume.Enabled());
}

TEST_F(BonkieControllerTest, AStoppedAnimationLeavesItsCollidersAsTheyAre) {
    // On at frame 0, off at frame 3. The swing is broken off at frame 0 and never gets to the
    // frame that would switch it off.
    hand->anim_Bonking.frameColliders = {{0, 3, hitVolume}};
    Frame();
    hand->ChangeState(State::Bonking);
    ASSERT_TRUE(hitVolume.Enabled());
    hand->ChangeState(State::HandEmpty);
    Frame();
    Frame();
    EXPECT_TRUE(hitVolume.Enabled());
}

TEST_F(BonkieControllerTest, ASoundWithoutClipsPlaysNothingAndWarnsOnce) {
    // A single 0.25 s frame that loops comes round again on each Frame(), so the empty sound is
    // met repeatedly while the warning appears once.
    hand->anim_HandEmpty = Anim("idle", 1, 0.25f, true);
    hand->anim_HandEmpty.sfx = {{0, {}}};
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(source.OneShotsPlayed(), 0);
    EXPECT_EQ(
        log.Lines(LogLevel::Warning),
        std::vector<std::string>{
            "BonkerLog - Hand BonkieController has a sound on frame 0 without clips; it plays nothing."});
}

TEST_F(BonkieControllerTest, AnAnimationWithoutFramesEndsAtOnceAndALoopOfNoneStopsWithAWarning) {
    hand->anim_Bonking = Anim("none", 0);
    hand->anim_HandEmpty = Anim("none", 0, 1, true);
    Frame();
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "BonkerLog - Hand BonkieController cannot loop an animation without frames; it stops."});
    hand->ChangeState(State::Bonking);
    EXPECT_EQ(hand->CurrentHandState(), State::HoldingHammer) << "the end state follows at once";
    // One live routine remains after both frameless animations have ended; a leftover from either
    // would raise the count.
    EXPECT_EQ(world.LiveRoutineCount(), 1u);
}

TEST_F(BonkieControllerTest, DroppingWithNothingHeldWarnsAndChangesNothing) {
    Frame();
    Frame({"Fire1"});
    log.Clear();
    hand->DropNPC();
    EXPECT_EQ(hand->CurrentHandState(), State::HoldingHammer);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "BonkerLog - DropNPC() was called on Hand, but no NPC is currently held!"});
}

TEST_F(BonkieControllerTest, MessagesNeedTheSwitchButWarningsDoNot) {
    // Off before the first frame, so the HandEmpty line is missing from the log, while the warning
    // from DropNPC() still gets through.
    hand->showDebugLogs = false;
    Frame();
    hand->DropNPC();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "BonkerLog - DropNPC() was called on Hand, but no NPC is currently held!"});
}

TEST_F(BonkieControllerTest, ChangeStateIsCalledByNameWithTheStatesName) {
    Frame();
    ActionList list;
    // The state travels as text and is matched to the enumerator of that name.
    list.Add(Ref<Object>(*hand), "ChangeState", {Value("HoldingTrash")});
    list.Invoke();
    EXPECT_EQ(hand->CurrentHandState(), State::HoldingTrash);
}

}  // namespace
}  // namespace gw
