/*
 * Tests what happens when a killer's trigger meets the player: the player freezes, the camera may
 * turn to the killer or ride a falling body, the screen fades and a scene loads. The fixture
 * builds the world, and each test makes a killer, runs a frame, then in most tests calls the
 * trigger hook directly and steps the clock to just before and just after an expected moment.
 * Quarter-second frames make those moments exact. Loops over cases undo the last death by hand,
 * because one world serves them all.
 */
#include "interaction/kill_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/navigation/detour_navigation.h"
#include "interaction/interaction_world.h"
#include "platform/nav_agent.h"
#include "platform/sphere_collider.h"
#include "platform/ui_group.h"
#include "sceneflow/fake_scenes.h"

namespace gw {
namespace {

// Brings the base class's fields into public reach so that tests can set them; behaviour and
// described fields stay those of the base.
class Killer : public KillPlayer {
  public:
    static void Describe(TypeBuilder<Killer>& t) { t.Inherit<KillPlayer>(); }
    using KillPlayer::animator;
    using KillPlayer::deathCameraRigidbodyPrefab;
    using KillPlayer::disableOnKillObjects;
    using KillPlayer::fader;
    using KillPlayer::killSceneName;
    using KillPlayer::navigator;
    using KillPlayer::navigatorOverrideRotateSpeed;
    using KillPlayer::playerLookOffset;
    using KillPlayer::rotateCameraSpeed;
};

// A killer 10 m ahead of the player (who looks down +z), with a kill animation, a lamp it switches off,
// a screen fader and a kill scene; an NPC on a navigation mesh to be its navigator; a template of a
// falling body for the camera.
struct KillPlayerTest : InteractionWorld {
    DetourNavigation& nav = world.AddService(std::make_unique<DetourNavigation>(world));
    FakeScenes& scenes = world.AddService(std::make_unique<FakeScenes>());
    SceneObject& lamp = world.CreateObject("Lamp");
    UIFader& fader = world.CreateObject("Screen").AddComponent<UIFader>();
    CallCounter& after = Counter("After");
    // Must stay declared before fallingBody, which takes this object's transform as its parent:
    // members are initialised in declaration order.
    SceneObject& templates = world.CreateObject("Templates");
    SceneObject& fallingBody = world.CreateObject("FallingBody", &templates.GetTransform());

    KillPlayerTest() {
        LevelShape floor;
        floor.position = {0, -0.5f, 0};
        floor.size = {60, 1, 60};
        const LevelShape level[] = {floor};
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(nav.Build(level, {}));
        // A quarter turn that differs from the camera's rotation, so a test can tell whether a
        // copy kept the template's own.
        fallingBody.GetTransform().SetEulerAngles({0, 90, 0});
        fallingBody.AddComponent<SphereCollider>();
        // Switches off the parent, not the template: the template is inactive only through its
        // parent, so a copy placed elsewhere can be active.
        templates.SetActive(false);
    }

    // The defaults put the killer straight ahead of the player. Tests of the camera's turn pass a
    // place off to the side, where turning changes the view. The "After" counter shows when the
    // killer runs its afterRigidbody actions.
    Killer& Make(Vec3 at = {0, 1, 10}) {
        SceneObject& object = world.CreateObject("Trap");
        object.GetTransform().SetPosition(at);
        Animator& animator = object.AddComponent<Animator>();
        animator.triggerParameters = {"Kill"};
        Killer& killer = object.AddComponent<Killer>();
        killer.animator = animator;
        killer.disableOnKillObjects = {lamp};
        killer.fader = fader;
        killer.killSceneName = "title";
        killer.afterRigidbody.Add(Ref<Object>(after), "Count");
        return killer;
    }
    AINavigation& Npc(Vec3 at) {
        SceneObject& object = world.CreateObject("Grumlo");
        object.GetTransform().SetPosition(at);
        return object.AddComponent<AINavigation>();
    }
    // Skips physics and hands over the player's own collider, so the sequence starts between two
    // frames, at the time Now() gives.
    void Kill(Killer& killer) { killer.OnTriggerEntered(*player.Get<Collider>()); }
    // Where the camera looks, as a direction from it.
    Vec3 Facing(Vec3 point) const { return Normalize(point - camera.Position()); }
};

TEST_F(KillPlayerTest, OnlyTheBodyThatCarriesTheControllerIsKilled) {
    SceneObject& npc = world.CreateObject("Npc");
    npc.AddComponent<CapsuleCollider>();
    // The hand is a child of the player with a collider of its own, so looking for the controller
    // among its parents would wrongly count it as the player.
    SceneObject& hand = world.CreateObject("Hand", &player.GetTransform());
    hand.AddComponent<SphereCollider>();
    Killer& killer = Make();
    world.Frame(kDt);
    for (SceneObject* visitor : {&npc, &hand}) {
        SCOPED_TRACE(visitor->Name());
        killer.OnTriggerEntered(*visitor->Get<Collider>());
        EXPECT_TRUE(controller.Enabled());
        EXPECT_TRUE(lamp.ActiveSelf());
        EXPECT_EQ(after.count, 0);
    }
}

TEST_F(KillPlayerTest, WithoutATemplateTheWholeSequenceUpToTheLoadDelayRunsInTheKillFrame) {
    Killer& killer = Make();
    world.Frame(kDt);
    const float start = Now();
    Kill(killer);
    EXPECT_FALSE(lamp.ActiveSelf());
    EXPECT_FALSE(controller.Enabled());
    EXPECT_EQ(controller.Body()->Velocity(), Vec3(0));
    EXPECT_TRUE(killer.Get<Animator>()->IsTriggerSet("Kill"));
    EXPECT_EQ(after.count, 1);
    EXPECT_TRUE(fader.Visible()) << "fading in";
    // The load is due five seconds after the kill: at 4.75 nothing has been loaded, and one more
    // frame of 0.25 reaches 5.
    RunTo(start + 4.75f);
    EXPECT_TRUE(scenes.replaced.empty());
    world.Frame(kDt);
    EXPECT_EQ(scenes.replaced, std::vector<std::string>{"title"});
}

TEST_F(KillPlayerTest, WithATemplateTheCameraRidesACopyAfterThreeSecondsAndTheSceneLoadsAtEight) {
    Killer& killer = Make();
    killer.deathCameraRigidbodyPrefab = fallingBody;
    // A negative speed keeps the camera from turning, so its pose before and after the change of
    // parent can be compared.
    killer.rotateCameraSpeed = -1;
    world.Frame(kDt);
    const float start = Now();
    Kill(killer);
    EXPECT_EQ(after.count, 0);
    EXPECT_FALSE(fader.Visible());
    RunTo(start + 2.75f);
    EXPECT_EQ(after.count, 0);
    // Taken in the last frame before the three-second mark, to show that the move to the new
    // parent does not shift the view.
    const Vec3 position = camera.Position();
    const Quat rotation = camera.Rotation();
    world.Frame(kDt);
    EXPECT_EQ(after.count, 1);
    EXPECT_TRUE(fader.Visible());
    Transform* carrier = camera.Parent();
    ASSERT_NE(carrier, &player.GetTransform());
    EXPECT_EQ(carrier->Name(), "FallingBody");
    EXPECT_TRUE(carrier->GetObject().ActiveInHierarchy());
    EXPECT_NEAR(Distance(carrier->Position(), position), 0, 1e-5f);
    EXPECT_NEAR(carrier->EulerAngles().y, 90, 1e-3f) << "the template's own rotation";
    EXPECT_NEAR(Distance(camera.Position(), position), 0, 1e-5f) << "the camera keeps its world pose";
    EXPECT_NEAR(Angle(camera.Rotation(), rotation), 0, 1e-2f);
    // Three seconds until the camera falls plus the five of the load delay make 8, so 7.75 is the
    // last frame without a load.
    RunTo(start + 7.75f);
    EXPECT_TRUE(scenes.replaced.empty());
    world.Frame(kDt);
    EXPECT_EQ(scenes.replaced, std::vector<std::string>{"title"});
}

TEST_F(KillPlayerTest, TheCameraTurnsTowardTheKillerOnlyAtASpeedOfZeroOrMore) {
    struct Case {
        float speed;
        float progressAtEnd;  // of the last step made: none is made at exactly 1
        bool turnRuns;
    };
    // At speed 2 a frame of 0.25 adds 0.5, so 0.5 is the last step below 1 and the turn ends.
    // Speed 0 leaves the view as it was, just like -1, but its turn keeps running; only the
    // routine count tells the two apart.
    const Case cases[] = {{-1, 0, false}, {0, 0, true}, {2, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // The case before left the camera turned and the controller disabled.
        camera.SetRotation(Identity());
        controller.SetEnabled(true);
        Killer& killer = Make({10, 1, 10});
        killer.rotateCameraSpeed = c.speed;
        // With a scene to load, the five-second wait could still be pending when the routines are
        // counted after two.
        killer.killSceneName = "";
        killer.playerLookOffset = {0, 0.5f, 0};
        world.Frame(kDt);
        // The turn blends between two points, not two angles. From the camera at (0, 1.5, 0) the
        // start is (0, 1.5, 1) and the end (10, 1.5, 10); halfway is (5, 1.5, 5.5), so the view is
        // along (5, 0, 5.5).
        const Vec3 startLook = camera.Position() + camera.Forward();
        const Vec3 endLook = killer.GetTransform().Position() + killer.playerLookOffset;
        const size_t routines = world.LiveRoutineCount();
        Kill(killer);
        RunTo(Now() + 2);
        EXPECT_EQ(world.LiveRoutineCount() > routines, c.turnRuns);
        EXPECT_NEAR(Distance(camera.Forward(), Facing(Lerp(startLook, endLook, c.progressAtEnd))), 0, 1e-4f);
        // The turn at speed 0 does not finish by itself, so its killer goes before the next case
        // measures the camera.
        world.DestroyNow(killer.GetObject());
    }
}

// The trap finds the player in a physics step, which starts the sequence: the camera's turn steps by the
// frame's time from its first step on, not by the physics step's.
TEST_F(KillPlayerTest, ATrapsTurnStepsByTheFramesTimeFromItsFirstStep) {
    Killer& killer = Make({10, 1, 10});
    killer.killSceneName = "";
    BoxCollider& trap = killer.GetObject().AddComponent<BoxCollider>();
    trap.isTrigger = true;
    trap.center = {-10, 0, -10};  // around the player
    // Read before any frame runs, because here the kill happens inside one.
    const Vec3 startLook = camera.Position() + camera.Forward();
    const Vec3 endLook = killer.GetTransform().Position();
    constexpr float kFrame = 1.0f / 60;  // shorter than a physics step
    // Frames this short need not each hold a physics step, so the frame of the kill is not fixed.
    // The loop stops right after it, which leaves exactly one more frame to run.
    for (int i = 0; i < 4 && controller.Enabled(); ++i)
        world.Frame(kFrame);
    ASSERT_FALSE(controller.Enabled()) << "killed";
    world.Frame(kFrame);
    // One step in the frame of the kill and one in the next give 2/60, about 0.033. A first step
    // as long as a physics step would put the view further along.
    EXPECT_NEAR(Distance(camera.Forward(), Facing(Lerp(startLook, endLook, 2 * kFrame))), 0, 1e-4f);
}

TEST_F(KillPlayerTest, TheTurnsEndPointStaysWhereTheKillerWas) {
    Killer& killer = Make({10, 1, 10});
    killer.rotateCameraSpeed = 1;
    world.Frame(kDt);
    const Vec3 startLook = camera.Position() + camera.Forward();
    const Vec3 endLook = killer.GetTransform().Position();
    Kill(killer);
    // Moved to the other side of the player, so a turn that followed the killer would end up
    // looking the opposite way.
    killer.GetTransform().SetPosition({-10, 1, 10});
    RunTo(Now() + 2);
    // At speed 1 the steps are 0.25, 0.5 and 0.75; the next would be 1, which is not made.
    EXPECT_NEAR(Distance(camera.Forward(), Facing(Lerp(startLook, endLook, 0.75f))), 0, 1e-4f);
}

TEST_F(KillPlayerTest, AnNpcKillerStopsAndTurnsToThePlayerAtItsOverrideSpeedWhichStays) {
    struct Case {
        float overrideSpeed;
        float rotateSpeed;  // the navigator's after the death
    };
    // Only an override above zero replaces the navigator's own speed of 10.
    const Case cases[] = {{0, 10}, {-3, 10}, {25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrideSpeed);
        AINavigation& npc = Npc({5, 0, 10});
        npc.GetTransform().SetEulerAngles({0, 0, 0});  // looking away from the player, down +z
        Killer& killer = Make({5, 1, 10});
        killer.navigator = npc;
        killer.navigatorOverrideRotateSpeed = c.overrideSpeed;
        killer.killSceneName = "";
        world.Frame(kDt);
        Kill(killer);
        EXPECT_FALSE(npc.agent()->Enabled());
        EXPECT_EQ(npc.rotateSpeed, c.rotateSpeed);
        EXPECT_TRUE(npc.waiting()) << "turning, on wait request 0";
        RunTo(Now() + 10);
        // From (5, 0, 10) to the player at x 0, z 0, with the height left out: the NPC turns level
        // and does not tilt up.
        const Vec3 toPlayer = Normalize(Vec3(-5, 0, -10));
        EXPECT_NEAR(Distance(npc.GetTransform().Forward(), toPlayer), 0, 0.05f);
        EXPECT_EQ(npc.rotateSpeed, c.rotateSpeed);
        world.DestroyNow(killer.GetObject());
        world.DestroyNow(npc.GetObject());
        controller.SetEnabled(true);
    }
}

TEST_F(KillPlayerTest, WithoutAKillSceneThePlayerStaysFrozenInTheFadedScene) {
    Killer& killer = Make();
    killer.killSceneName = "";
    world.Frame(kDt);
    Kill(killer);
    // Far beyond the five seconds at which a named scene would have loaded.
    RunTo(Now() + 20);
    EXPECT_TRUE(scenes.replaced.empty());
    EXPECT_FALSE(controller.Enabled());
    EXPECT_TRUE(fader.Visible());
}

}  // namespace
}  // namespace gw
