/*
 * Tests components that react to bodies in a volume, to a conversation or to crouching. Most
 * checks call the trigger handlers directly with a chosen collider, which fixes the order of
 * entries and exits; the porch test also lets the physics step report the player. Counters
 * attached to the events show how often each one fired, and the conversation is started through an
 * action list, by method name as scene data would do it. The crouching test instead steps frames
 * and measures how long a poll takes to notice the change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/disable_objects_when_crouching.h"
#include "interaction/enable_when_player_near.h"
#include "interaction/event_on_trigger.h"
#include "interaction/interaction_world.h"
#include "interaction/npc.h"
#include "platform/narrative_flowchart.h"
#include "platform/sphere_collider.h"

namespace gw {
namespace {

// Opens triggerTags to the fixture; the events are already public in the base and need no such
// line.
class Doorway : public EventOnTrigger {
  public:
    static void Describe(TypeBuilder<Doorway>& t) { t.Inherit<EventOnTrigger>(); }
    using EventOnTrigger::triggerTags;
};

class Porch : public EnableWhenPlayerNear {
  public:
    static void Describe(TypeBuilder<Porch>& t) { t.Inherit<EnableWhenPlayerNear>(); }
    using EnableWhenPlayerNear::objectsToEnable;
};

class Talker : public NPC {
  public:
    static void Describe(TypeBuilder<Talker>& t) { t.Inherit<NPC>(); }
    using NPC::dialoge;
};

class Hider : public DisableObjectsWhenCrouching {
  public:
    static void Describe(TypeBuilder<Hider>& t) { t.Inherit<DisableObjectsWhenCrouching>(); }
    using DisableObjectsWhenCrouching::behavioursToDisableWhileCrouched;
    using DisableObjectsWhenCrouching::collidersToDisableWhileCrouched;
    using DisableObjectsWhenCrouching::controller;
    using DisableObjectsWhenCrouching::objectsToDisableWhileCrouched;
    using DisableObjectsWhenCrouching::updateTick;
};

// The three counters are bound to the doorway's events, so a single comparison with Counts shows
// both what fired and what stayed silent.
struct TriggersTest : InteractionWorld {
    CallCounter& entered = Counter("Entered");
    CallCounter& exited = Counter("Exited");
    CallCounter& empty = Counter("Empty");

    // Stands at z = 20, away from the player near the origin, so a physics step would not add an
    // entry the test did not ask for.
    Doorway& MakeDoorway() {
        SceneObject& object = world.CreateObject("Doorway");
        object.GetTransform().SetPosition({0, 1, 20});
        object.AddComponent<BoxCollider>().isTrigger = true;
        Doorway& doorway = object.AddComponent<Doorway>();
        doorway.triggerTags = {"Player", "NPC"};
        doorway.TriggerEntered.Add(Ref<Object>(entered), "Count");
        doorway.TriggerExited.Add(Ref<Object>(exited), "Count");
        doorway.TriggerEmpty.Add(Ref<Object>(empty), "Count");
        return doorway;
    }
    // entered, exited, empty
    std::vector<int> Counts() const { return {entered.count, exited.count, empty.count}; }
};

// Two bodies enter, so the first exit leaves one occupant and the empty event stays at 0; the
// second exit brings it to 1. The repeated exit of the dog finds nothing to remove and fires
// neither event, so the volume is not emptied twice.
TEST_F(TriggersTest, EachEntryIsCountedAndOnlyTheLastExitEmptiesTheVolume) {
    Doorway& doorway = MakeDoorway();
    SceneObject& cat = Body("Cat", "NPC");
    SceneObject& dog = Body("Dog", "NPC");
    Collider& catBody = *cat.Get<Collider>();
    Collider& dogBody = *dog.Get<Collider>();
    doorway.OnTriggerEntered(catBody);
    doorway.OnTriggerEntered(dogBody);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 0, 0}));
    doorway.OnTriggerExited(catBody);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 0}));
    doorway.OnTriggerExited(dogBody);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 2, 1}));
    doorway.OnTriggerExited(dogBody);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 2, 1})) << "one never counted changes nothing";
}

// Occupants are counted per entry, not per object. The cat's two colliders give a count of 2, and
// the first one leaving must not report an empty volume while the other is still inside.
TEST_F(TriggersTest, ABodyCountedTwiceMustLeaveTwice) {
    Doorway& doorway = MakeDoorway();
    SceneObject& cat = Body("Cat", "NPC");
    Collider& second = cat.AddComponent<SphereCollider>();  // one object, two colliders
    doorway.OnTriggerEntered(*cat.Get<Collider>());
    doorway.OnTriggerEntered(second);
    EXPECT_EQ(doorway.OccupantCount(), 2u);
    doorway.OnTriggerExited(second);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 0}));
    doorway.OnTriggerExited(*cat.Get<Collider>());
    EXPECT_EQ(Counts(), (std::vector<int>{2, 2, 1}));
}

// The tag filter applies to exits as well. Without it there, a body that was ignored on entry
// could still fire the exit event.
TEST_F(TriggersTest, AnUnlistedTagFiresNothingEitherWay) {
    Doorway& doorway = MakeDoorway();
    SceneObject& ghost = Body("Ghost", "Ghost");
    doorway.OnTriggerEntered(*ghost.Get<Collider>());
    doorway.OnTriggerExited(*ghost.Get<Collider>());
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(TriggersTest, ThePorchLightIsOnOnlyWhileThePlayerIsInside) {
    SceneObject& light = world.CreateObject("Light");
    SceneObject& object = world.CreateObject("Porch");
    object.AddComponent<BoxCollider>().isTrigger = true;  // the player stands inside from the start
    Porch* made = nullptr;
    {
        // The light must be listed before the creation step, because that step is what switches it
        // off. The scope ends the batch, and the pointer declared outside it carries the component
        // out.
        World::CreationBatch batch(world);
        made = &object.AddComponent<Porch>();
        made->objectsToEnable = {light};
    }
    Porch& porch = *made;
    EXPECT_FALSE(light.ActiveSelf()) << "off until an entry comes, though the player is inside";
    SceneObject& cat = Body("Cat", "NPC");
    porch.OnTriggerEntered(*cat.Get<Collider>());
    EXPECT_FALSE(light.ActiveSelf()) << "only the player counts";

    world.Frame(kDt);  // the physics step reports the player's entry
    EXPECT_TRUE(light.ActiveSelf());
    // An exit by someone else must not darken the porch, so the filter is tried in both directions
    // while the player is inside.
    porch.OnTriggerExited(*cat.Get<Collider>());
    EXPECT_TRUE(light.ActiveSelf());
    // The player is moved well outside the box, but the light reacts only when the next physics
    // step notices the exit.
    player.GetTransform().SetPosition({0, 1, 30});
    world.Frame(kDt);
    EXPECT_FALSE(light.ActiveSelf());
}

// The block "Hello" holds one command, setting "greeted" to true, so the variable proves that the
// right block ran. It is read straight after Invoke, without a frame between, so the command must
// take effect within the call.
TEST_F(TriggersTest, TheTalkRunsTheDialogueAndFreezesAndFreesThePlayer) {
    SceneObject& grumlo = world.CreateObject("Grumlo");
    NarrativeFlowchart& flow = grumlo.AddComponent<NarrativeFlowchart>();
    flow.variables.push_back({"greeted", false});
    NarrativeCommand greet;
    greet.kind = NarrativeCommand::Kind::Set;
    greet.text = "greeted";
    greet.value = true;
    flow.blocks.push_back({"Hello", {greet}});
    Talker& talker = grumlo.AddComponent<Talker>();
    talker.dialoge = {flow, "Hello"};
    world.Frame(kDt);

    ActionList talk;
    talk.Add(Ref<Object>(talker), "TalkyTime");
    talk.Add(Ref<Object>(talker), "DeactivatePlayer");
    talk.Invoke();
    EXPECT_TRUE(flow.GetBooleanVariable("greeted"));
    EXPECT_FALSE(controller.Enabled());
    EXPECT_EQ(controller.Body()->Velocity(), Vec3(0));
    talker.ActivatePlayer();
    EXPECT_TRUE(controller.Enabled());
}

TEST_F(TriggersTest, WithoutAPlayerTheTalkLeavesEveryoneAlone) {
    // Removing the tag hides the player although its controller still exists. It is done before
    // the talker is made, so a lookup at creation finds nothing either, and DeactivatePlayer must
    // return without touching the controller.
    player.SetTag("Untagged");
    Talker& talker = world.CreateObject("Grumlo").AddComponent<Talker>();
    talker.DeactivatePlayer();
    EXPECT_TRUE(controller.Enabled());
}

// With a tick of 1 the first poll comes before the crouch and the next one a second later, so 1 /
// 0.25 = 4 frames pass. With a tick of 0 there is no wait and the very next frame notices.
TEST_F(TriggersTest, CrouchingHidesAtTheNextPollAndUpdateTickZeroPollsEveryFrame) {
    struct Case {
        float tick;
        int framesToNotice;  // after the crouch starts, at 0.25 s a frame
    };
    const Case cases[] = {{1, 4}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        SceneObject& plant = world.CreateObject("Plant");
        Collider& leaves = plant.AddComponent<BoxCollider>();
        // Sits on the plant as the behaviour to be disabled. The object, the collider and the
        // behaviour have separate flags, so each is checked for itself although hiding the plant
        // alone would silence the other two.
        CallCounter& rustle = plant.AddComponent<CallCounter>();
        Hider& hider = world.CreateObject("Hider").AddComponent<Hider>();
        hider.controller = controller;
        hider.objectsToDisableWhileCrouched = {plant};
        hider.collidersToDisableWhileCrouched = {leaves};
        hider.behavioursToDisableWhileCrouched = {Ref<Component>(rustle)};
        hider.updateTick = c.tick;
        world.Frame(kDt);  // the first poll, before the first frame
        EXPECT_TRUE(plant.ActiveSelf());

        input.Next([](TouchInput& in) { in.PressKey(Key::LeftControl); });
        int frames = 0;
        // The limit of 10 ends the loop if the plant is not hidden, and the frame count then fails
        // the comparison.
        while (plant.ActiveSelf() && frames < 10) {
            world.Frame(kDt);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToNotice);
        EXPECT_FALSE(leaves.Enabled());
        EXPECT_FALSE(rustle.Enabled());

        input.Next([](TouchInput& in) { in.ReleaseKey(Key::LeftControl); });
        // One second is a whole tick of the slower case, enough for both to see the player
        // standing again.
        RunTo(Now() + 1);
        EXPECT_TRUE(plant.ActiveSelf());
        EXPECT_TRUE(leaves.Enabled());
        EXPECT_TRUE(rustle.Enabled());
        // The hider refers to the plant and keeps polling, so it goes first.
        world.DestroyNow(hider.GetObject());
        world.DestroyNow(plant);
    }
}

}  // namespace
}  // namespace gw
