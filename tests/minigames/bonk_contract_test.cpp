/*
 * Plays through the bonking contract with real physics: a hammer volume is switched on over NPCs,
 * the hand takes or leaves them, and a drop point and a tracker decide when the contract is
 * complete. The first fixture supplies the hand, hammer and helpers; the second adds three
 * targets, the drop point, the tracker and its win screen. A hit on an ordinary NPC eliminates it
 * where it stands, whereas a target is held first and eliminated at the drop point. Tests run at
 * least one frame before relying on what the tracker has set up, and they move bodies by setting
 * positions and running a few steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviours/police_manager.h"
#include "engine/physics/bullet_physics.h"
#include "minigames/bonk_quest_tracker.h"
#include "minigames/bonkable_npc.h"
#include "minigames/bonker.h"
#include "minigames/bonkie_controller.h"
#include "minigames/counter.h"
#include "minigames/trash_drop_point.h"
#include "platform/animator.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/rigid_body.h"
#include "platform/sphere_collider.h"
#include "platform/world.h"

namespace gw {
namespace {

using State = BonkieController::BonkieHandState;

constexpr float kDt = 0.02f;

// Opens the police's display to the tests.
class Police : public PoliceManager {
  public:
    static void Describe(TypeBuilder<Police>& t) { t.Inherit<PoliceManager>(); }
    using PoliceManager::timerObject;
};

// Real physics: the hand's body walks into trigger volumes, the hammer's hit volume is switched on over
// NPCs. The police manager has a call pending from whoever the test says; its timer shows while it does.
struct BonkContractTest : ::testing::Test {
    // Members are built in the order declared, and the ones below use the world in their
    // initialisers, through Body as well. It must stay first, with physics registered before the
    // colliders are added.
    World world;
    Physics& physics = world.AddService(std::make_unique<BulletPhysics>(world));
    LogCapture log{world.GetLog()};
    SceneObject& handBody = Body("Hand", {0, 1, -20});
    BonkieController& hand = handBody.AddComponent<BonkieController>();
    SceneObject& hammerObject = world.CreateObject("Hammer");
    SphereCollider& hammer = hammerObject.AddComponent<SphereCollider>();
    // Filled in by the constructor, where a batch can surround the creation; a reference member
    // would have to be bound earlier.
    Bonker* bonker = nullptr;
    SoundSource& bonkSound = world.CreateObject("BonkSound").AddComponent<SoundSource>();
    SceneObject& timer = world.CreateObject("PoliceTimer");

    // The hammer starts as a disabled trigger, so nothing can be hit until Swing turns it on. The
    // batch delays the bonker's creation step until its hand, sound source and clips are assigned.
    BonkContractTest() {
        hammer.isTrigger = true;
        hammer.SetRadius(0.5f);
        hammer.SetEnabled(false);
        World::CreationBatch batch(world);
        bonker = &hammerObject.AddComponent<Bonker>();
        bonker->bonkieController = hand;
        bonker->audioSource = bonkSound;
        bonker->randomBonkSounds = {SoundClip::Tone("bonk", 200, 0.1f, 1)};
    }

    SceneObject& Body(const std::string& name, Vec3 position) {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<CapsuleCollider>();
        // Kinematic, so gravity and collisions do not shift the body and it stays where the test
        // puts it.
        object.AddComponent<RigidBody>().isKinematic = true;
        return object;
    }
    // Starts on layer 4 with 11 as its eliminated layer; the two differ, so the change can be
    // seen.
    BonkableNPC& Npc(const std::string& name, Vec3 position) {
        SceneObject& object = Body(name, position);
        object.SetLayer(4);
        object.AddComponent<Animator>().boolParameters = {"Dead"};
        BonkableNPC& npc = object.AddComponent<BonkableNPC>();
        npc.eliminatedLayer = 11;
        return npc;
    }
    // Its timer shows while a call is pending.
    PoliceManager& MakePolice() {
        SceneObject& object = world.CreateObject("Police");
        World::CreationBatch batch(world);
        Police& police = object.AddComponent<Police>();
        police.timerObject = timer;
        return police;
    }
    // The hammer's hit volume switched on around `npc` for a few physics steps.
    void Swing(BonkableNPC& npc) {
        hammerObject.GetTransform().SetPosition(npc.GetTransform().Position());
        hammer.SetEnabled(true);
        Run(0.1f);
    }
    // The small margin absorbs rounding. Five additions of 0.02 may land just under 0.1 in float,
    // and without the margin a sixth frame would run.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt)
            world.Frame(kDt);
    }
};

// This NPC is on no tracker's list, so it is not carried away: its object stays active and the
// hand keeps its state. Code subscribers and events bound by name must both be told exactly once.
TEST_F(BonkContractTest, ABonkedBystanderIsEliminatedOnTheSpotAndItsCallWithdrawn) {
    PoliceManager& police = MakePolice();
    BonkableNPC& npc = Npc("Bystander", {0, 1, 0});
    Counter& subscriber = world.CreateObject("Subscriber").AddComponent<Counter>();
    Counter& event = world.CreateObject("Event").AddComponent<Counter>();
    npc.OnEliminated.Subscribe<&Counter::Count>(subscriber);
    npc.EliminatedEvent.Add(Ref<Object>(event), "Count");
    hand.anim_Bonking.frames = {Sprite::Swatch("swing", Color::White(), 4, 4, 100)};
    // One second outlasts the 0.1 s swing, so the animation cannot end the Bonking state before it
    // is checked.
    hand.anim_Bonking.duration = 1;
    Run(kDt);
    hand.ChangeState(State::Bonking);
    police.CallThePolice(npc.GetObject());
    ASSERT_TRUE(timer.ActiveSelf());

    Swing(npc);
    EXPECT_TRUE(npc.eliminated());
    EXPECT_EQ(npc.GetObject().Layer(), 11);
    EXPECT_EQ(subscriber.count, 1);
    EXPECT_EQ(event.count, 1);
    EXPECT_TRUE(npc.Get<Animator>()->GetBool("Dead"));
    EXPECT_FALSE(timer.ActiveSelf()) << "its call is withdrawn";
    EXPECT_TRUE(npc.GetObject().ActiveSelf());
    EXPECT_EQ(hand.CurrentHandState(), State::Bonking) << "the swing goes on";
    EXPECT_FALSE(hammer.Enabled()) << "one swing hits once";
    EXPECT_EQ(bonkSound.OneShotsPlayed(), 1);
    EXPECT_TRUE(log.Contains("Bystander got bonked."));
}

// Although nothing else reacts, the hit still uses up the swing and switches the volume off. The
// call is placed after the elimination, so a second withdrawal would show as a hidden timer.
TEST_F(BonkContractTest, AHitOnAnEliminatedNpcIsIgnoredEntirely) {
    PoliceManager& police = MakePolice();
    BonkableNPC& npc = Npc("Bystander", {0, 1, 0});
    Swing(npc);
    police.CallThePolice(npc.GetObject());
    // Drops the lines of the first bonk and the setup, so the empty log speaks for the second hit
    // alone.
    log.Clear();
    Run(0.1f);
    Swing(npc);
    EXPECT_TRUE(timer.ActiveSelf()) << "no police cancel";
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(hammer.Enabled());
}

// Each object lacks one condition: the crate is solid but has no BonkableNPC, and the ears have
// one but are a trigger. Neither may use up the swing, or the hammer could be spent before
// reaching a real NPC.
TEST_F(BonkContractTest, TriggersAndBodiesThatCannotBeBonkedLeaveTheHitVolumeOn) {
    SceneObject& crate = Body("Crate", {0, 1, 0});
    SceneObject& ears = world.CreateObject("Ears");
    ears.GetTransform().SetPosition({0, 1, 0});
    ears.AddComponent<SphereCollider>().isTrigger = true;
    ears.AddComponent<BonkableNPC>();
    hammerObject.GetTransform().SetPosition(crate.GetTransform().Position());
    hammer.SetEnabled(true);
    Run(0.1f);
    EXPECT_TRUE(hammer.Enabled());
    EXPECT_EQ(bonkSound.OneShotsPlayed(), 0);
}

TEST_F(BonkContractTest, WithoutAPoliceManagerABonkWarnsAndGoesOn) {
    BonkableNPC& npc = Npc("Bystander", {0, 1, 0});
    Swing(npc);
    EXPECT_TRUE(npc.eliminated());
    // Compares the whole list, so a second warning for the same bonk would fail as well.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"Bystander found no police manager to withdraw its call from."});
}

// Three targets on a line, a trash drop point between the hand and them, and the tracker with its win
// screen; the player is the hand's body.
struct ContractTest : BonkContractTest {
    PoliceManager& police = MakePolice();
    // The targets stand 3 m apart and the hammer's radius is 0.5, so a swing at one cannot touch
    // its neighbours.
    std::vector<BonkableNPC*> targets{&Npc("T1", {-3, 1, 0}), &Npc("T2", {0, 1, 0}), &Npc("T3", {3, 1, 0})};
    SceneObject& bin = world.CreateObject("Bin");
    FeedbackPlayer& dropFeedback = world.CreateObject("DropFeedback").AddComponent<FeedbackPlayer>();
    UIGroup& win = world.CreateObject("Win").AddComponent<UIGroup>();
    FirstPersonController& player = world.CreateObject("Player").AddComponent<FirstPersonController>();
    BonkQuestTracker* tracker = nullptr;

    ContractTest() {
        bin.GetTransform().SetPosition({0, 1, -10});
        bin.AddComponent<BoxCollider>().isTrigger = true;
        bin.AddComponent<TrashDropPoint>().trashDropFeedback = dropFeedback;
        // The controller has an object of its own, far from the bin, so the visits there are made
        // by the hand's body.
        player.GetObject().GetTransform().SetPosition({30, 1, 30});
        // The target list must be complete before the tracker's creation step, so it is filled
        // inside the batch.
        World::CreationBatch batch(world);
        tracker = &world.CreateObject("Contract").AddComponent<BonkQuestTracker>();
        for (BonkableNPC* target : targets)
            tracker->QuestNPCs.push_back(*target);
        tracker->winUI = win;
    }
    // The hand's body walked into the bin and back out.
    void VisitTheBin() {
        handBody.GetTransform().SetPosition(bin.GetTransform().Position());
        Run(0.1f);
        handBody.GetTransform().SetPosition({0, 1, -20});
        Run(0.1f);
    }
};

TEST_F(ContractTest, ABonkedTargetGoesIntoTheHandAndCountsOnlyAtTheDropPoint) {
    Run(kDt);
    // Npc does not set this flag, so finding it true after one frame shows that the tracker marks
    // its targets. It is what sends the hit down the carrying path instead of the immediate
    // elimination.
    ASSERT_TRUE(targets[0]->getTrashed);
    ASSERT_FALSE(win.GetObject().ActiveSelf());
    Swing(*targets[0]);
    EXPECT_EQ(hand.CurrentHandState(), State::HoldingTrash);
    EXPECT_EQ(hand.heldNPC(), targets[0]);
    EXPECT_FALSE(targets[0]->GetObject().ActiveSelf());
    EXPECT_FALSE(targets[0]->eliminated());
    VisitTheBin();
    EXPECT_TRUE(targets[0]->eliminated());
    EXPECT_EQ(hand.CurrentHandState(), State::HandEmpty);
    EXPECT_EQ(hand.heldNPC(), nullptr);
    EXPECT_EQ(dropFeedback.PlayCount(), 1);
    EXPECT_FALSE(log.Contains("Contract complete"));
}

// The loop leaves the third target in the hand, so the final visit performs the last elimination.
// The exact log lines fix the order: completion is announced first, and the hand changes to
// HandEmpty afterwards.
TEST_F(ContractTest, TheLastTargetCompletesTheContractBeforeTheHandEmpties) {
    hand.showDebugLogs = true;
    Run(kDt);
    for (BonkableNPC* target : targets) {
        police.CallThePolice(target->GetObject());
        Swing(*target);
        if (target != targets.back()) VisitTheBin();
    }
    // A bonk withdraws the call of the NPC that was hit, so a call by someone outside the contract
    // is needed to show that completion cancels the others too.
    police.CallThePolice(world.CreateObject("Stranger"));
    log.Clear();
    VisitTheBin();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "All targets eliminated. Contract complete.",
                               "BonkerLog - Hand BonkieController CurrentHandState changed to HandEmpty"}));
    EXPECT_EQ(dropFeedback.PlayCount(), 3);
    EXPECT_FALSE(timer.ActiveSelf()) << "every call is cancelled";
    EXPECT_FALSE(police.GetObject().ActiveSelf());
    EXPECT_FALSE(player.Enabled());
}

// The screen is still off after 0.96 s and on at 1 s with alpha near 0. Another 1.5 s brings alpha
// to about 0.5, which makes the fade 3 s long. At 3.1 s it is above 0.98 yet below 1, so code
// waiting for exactly 1 at that point would be wrong.
TEST_F(ContractTest, TheWinScreenShowsAfterItsDelayAndFadesInOverItsTime) {
    Run(kDt);
    for (BonkableNPC* target : targets)
        target->Eliminate();
    const float completed = world.GetTime().now;
    Run(1 - 2 * kDt);
    EXPECT_FALSE(win.GetObject().ActiveSelf());
    Run(2 * kDt);
    EXPECT_TRUE(win.GetObject().ActiveSelf());
    EXPECT_NEAR(win.Alpha(), 0, 0.02f);
    Run(1.5f);
    EXPECT_NEAR(win.Alpha(), 0.5f, 0.02f);
    Run(1.6f);
    EXPECT_GT(win.Alpha(), 0.98f);
    EXPECT_LT(win.Alpha(), 1);
    EXPECT_NEAR(world.GetTime().now - completed, 4.1f, 0.01f);
}

// Two targets count, the bystander does not, and the third is missed because the tracker is
// disabled. After it is enabled again, one more Eliminate on the third completes the contract, so
// the two earlier counts survived the pause.
TEST_F(ContractTest, OnlyTheTrackersTargetsCountAndOnlyWhileItIsEnabled) {
    Run(kDt);
    Npc("Bystander", {6, 1, 0}).Eliminate();
    targets[0]->Eliminate();
    targets[1]->Eliminate();
    tracker->SetEnabled(false);
    targets[2]->Eliminate();
    EXPECT_FALSE(log.Contains("Contract complete"));
    tracker->SetEnabled(true);
    targets[2]->Eliminate();
    EXPECT_TRUE(log.Contains("All targets eliminated. Contract complete."));
}

TEST_F(ContractTest, TheDropPointEmptiesAHandOfTrashWithoutATargetAndIgnoresTheRest) {
    Run(kDt);
    SceneObject& stranger = Body("Stranger", {20, 1, 20});
    // Moved in from a distance, so physics reports a real entry; having no BonkieController, the
    // body must be passed over by the drop point.
    stranger.GetTransform().SetPosition(bin.GetTransform().Position());
    Run(0.1f);
    VisitTheBin();
    EXPECT_EQ(dropFeedback.PlayCount(), 0) << "an empty hand and a body without one throw nothing away";
    // Sets the state without a held NPC. The drop point must go by the state, play its feedback
    // and empty the hand even though there is nobody to eliminate.
    hand.ChangeState(State::HoldingTrash);
    VisitTheBin();
    EXPECT_EQ(hand.CurrentHandState(), State::HandEmpty);
    EXPECT_EQ(dropFeedback.PlayCount(), 1);
}

}  // namespace
}  // namespace gw
