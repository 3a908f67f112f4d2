#include "navigation/ai_navigation_wanderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/navigation/detour_navigation.h"
#include "engine/scenes/scene_system.h"
#include "navigation/floor_world.h"
#include "platform/nav_agent.h"
#include "platform/rigid_body.h"
#include "platform/scene_object.h"
#include "platform/ui_group.h"
#include "platform/world.h"
#include "sceneflow/load_scene_manager.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60.0f;
using AIState = AINavigation::AIState;

// Opens the wanderer's protected state to the tests.
class Wanderer : public AINavigation_Wanderer {
  public:
    static void Describe(TypeBuilder<Wanderer>& t) { t.Inherit<AINavigation_Wanderer>(); }
    using AINavigation::currentState;
    using AINavigation::showNavigationLogs;
    using AINavigation::targetState;
    using AINavigation_Wanderer::currentWander;
};

// Starts with a space because callers put the prefix and NPC name in front. The two decimals must
// match the logged text exactly, as whole lines are compared.
std::string At(Vec3 p) {
    return fmt::format(" found a wander position at ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

struct AINavigationWandererTest : FloorWorld {
    // Equal bounds make a draw predictable: a delay of (5, 5) is always 5 seconds. The values are
    // set inside the batch, in time for the first frame, which already starts a wander step.
    Wanderer& Npc(Vec2 radius = {10, 10}, Vec2 delay = {5, 5}) {
        SceneObject& object = world.CreateObject("Grumlo");
        World::CreationBatch batch(world);
        Wanderer& npc = object.AddComponent<Wanderer>();
        npc.showNavigationLogs = true;
        npc.wanderRadiusMinMax = radius;
        npc.wanderDelayMinMax = delay;
        return npc;
    }
    // Frames until the wanderer logs `text`; the frames run, or -1 when it never came.
    int RunUntil(const std::string& text, float seconds) {
        // Counting from 1 makes the result the number of frames run. The search covers every line
        // logged so far, so a line left from earlier would end the wait after one frame.
        for (int i = 1; i <= int(seconds / kDt); ++i) {
            world.Frame(kDt);
            if (log.Contains("AI Wanderer - Grumlo" + text)) return i;
        }
        return -1;
    }
};

TEST_F(AINavigationWandererTest, TheFirstFrameStartsOneWanderStepWithItsLogLines) {
    Wanderer& npc = Npc();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << "nothing before the first frame";
    world.Frame(kDt);
    const Vec3 point = npc.moveTarget()->Position();
    // The order shows how a start works: it stops any earlier behaviour, then searches, targets
    // the marker and switches to Chasing. The whole first step fits into one frame, so the marker
    // already stands at the logged point.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "AI Wanderer - Grumlo special behaviour stopped.",
                               "AI Wanderer - Grumlo special behaviour started.",
                               "AI Wanderer - Grumlo is searching for a wander position...",
                               "AI Wanderer - Grumlo navTarget set to Grumlo_Mover (Transform)",
                               "AI Wanderer - Grumlo AI Current State set to Chasing",
                               "AI Wanderer - Grumlo AI Target State set to Chasing",
                               "AI Wanderer - Grumlo" + At(point),
                           }));
    EXPECT_TRUE(npc.IsRunning(npc.currentWander));
    EXPECT_EQ(npc.currentState, AIState::Chasing);
    EXPECT_EQ(npc.targetState, AIState::Chasing);
    EXPECT_LE(Distance(point, Vec3(0)), 10.0f);
    EXPECT_NEAR(point.y, 0, 0.05f) << "moved onto the mesh";
}

TEST_F(AINavigationWandererTest, ItWalksToThePointAndPausesForTheDrawnDelay) {
    for (Vec2 delay : {Vec2(5, 5), Vec2(1, 1)}) {
        SCOPED_TRACE(delay.x);
        Wanderer& npc = Npc({3, 3}, delay);
        world.Frame(kDt);
        const Vec3 point = npc.moveTarget()->Position();
        ASSERT_GT(RunUntil(" reached wander position.", 10), 0);
        EXPECT_LE(Distance(npc.GetTransform().Position(), point), npc.agent()->StoppingDistance() + 0.1f);
        // The search line of the first step is still in the log and would match at once, giving a
        // pause of one frame. After clearing, a delay of 5 must take about 300 frames, give or
        // take one and a half.
        log.Clear();
        const int frames = RunUntil(" is searching for a wander position...", 10);
        EXPECT_NEAR(frames * kDt, delay.x, 1.5f * kDt);
        world.DestroyNow(npc.GetObject());
        // The next NPC has the same name, so the old arrival line would pass for its own.
        log.Clear();
    }
}

TEST_F(AINavigationWandererTest, EachStepDrawsItsRadiusBetweenTheTwoBounds) {
    struct Case {
        Vec2 radius;
        float most;        // no point lies farther
        float farthestAt;  // some point lies at least this far
    };
    // The second case gives the bounds in reverse, 6 before 3, and must still reach beyond 3
    // without passing 6. The lower limits sit under the full radius because a point is drawn
    // inside the sphere and may fall short of its edge.
    for (const Case& c : {Case{{10, 10}, 10, 7}, Case{{6, 3}, 6, 4}, Case{{2, 2}, 2, 1.4f}}) {
        SCOPED_TRACE(c.radius.x);
        Wanderer& npc = Npc(c.radius, {0, 0});
        // With no delay and instant arrival, steps follow one another quickly, so 200 frames give
        // many draws to judge the range by.
        npc.agent()->SetStoppingDistance(100);  // every point counts as reached at once
        float farthest = 0;
        for (int i = 0; i < 200; ++i) {
            world.Frame(kDt);
            const Vec3 point = npc.moveTarget()->Position();
            EXPECT_LE(Distance(point, npc.GetTransform().Position()), c.most + 1e-3f);
            farthest = std::max(farthest, Distance(point, npc.GetTransform().Position()));
        }
        EXPECT_GE(farthest, c.farthestAt);
        world.DestroyNow(npc.GetObject());
    }
}

// Each start ends the routine before it and runs its first step inside the call, so two calls
// without a frame between them leave three different handles, of which the last is running.
TEST_F(AINavigationWandererTest, StartingTwiceLeavesOneFreshRoutine) {
    Wanderer& npc = Npc({3, 3});
    world.Frame(kDt);
    const RoutineHandle first = npc.currentWander;
    log.Clear();
    npc.StartSpecialBehaviour();
    const RoutineHandle second = npc.currentWander;
    npc.StartSpecialBehaviour();
    EXPECT_FALSE(npc.IsRunning(first));
    EXPECT_FALSE(npc.IsRunning(second));
    EXPECT_TRUE(npc.IsRunning(npc.currentWander));

    std::vector<std::string> steps;
    // Keeps the three lines that mark a restart and drops the rest, such as positions, which
    // differ from run to run.
    for (const std::string& line : log.Lines()) {
        for (const char* text : {" special behaviour stopped.", " special behaviour started.",
                                 " is searching for a wander position..."}) {
            if (line == std::string("AI Wanderer - Grumlo") + text) steps.push_back(text);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{
                         " special behaviour stopped.",
                         " special behaviour started.",
                         " is searching for a wander position...",
                         " special behaviour stopped.",
                         " special behaviour started.",
                         " is searching for a wander position...",
                     }));

    log.Clear();
    ASSERT_GT(RunUntil(" reached wander position.", 10), 0);
    // A step writes its lines within one frame, so stopping at the search line still captures the
    // full step. A second routine would push the count past six.
    RunUntil(" is searching for a wander position...", 10);
    EXPECT_EQ(log.Lines().size(), 6u) << "one routine: reached, then one new step of five lines";
}

TEST_F(AINavigationWandererTest, StoppingEndsTheWanderingUntilItStartsAgain) {
    Wanderer& npc = Npc({3, 3}, {0, 0});
    world.Frame(kDt);
    log.Clear();
    npc.StopSpecialBehaviour();
    EXPECT_FALSE(npc.IsRunning(npc.currentWander));
    // Ten seconds would be enough for several steps at a radius of 3 with no delay, so silence
    // shows that the routine has ended and not merely paused.
    for (int i = 0; i < 600; ++i)
        world.Frame(kDt);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"AI Wanderer - Grumlo special behaviour stopped."});
    npc.StartSpecialBehaviour();
    EXPECT_TRUE(log.Contains("AI Wanderer - Grumlo is searching for a wander position..."));
}

TEST_F(AINavigationWandererTest, AnUnreachablePointKeepsTheStepWaiting) {
    Wanderer& npc = Npc({3, 3});
    world.Frame(kDt);
    // The marker's transform is the navigation target itself, so moving it redirects the step
    // already under way. Twenty seconds without arrival must leave the same step waiting, with no
    // new point drawn.
    npc.moveTarget()->SetPosition({0, 0, 40});  // off the mesh, and no time limit
    EXPECT_EQ(RunUntil(" reached wander position.", 20), -1);
    EXPECT_TRUE(npc.IsRunning(npc.currentWander));
}

// A level with a wanderer, started directly or reached from a title scene (index 0) through the loader.
struct WandererLevel {
    // Declared before the world, so it is destroyed after it and the scene files outlast
    // everything that may read them.
    TempFolder temp;
    World world;
    // Points to the service owned by the world and is valid as long as the world is.
    SceneSystem* scenes = nullptr;

    WandererLevel() {
        temp.Write("game.yaml", "name: T\nscenes: [title, level]\n");
        temp.Write("scenes/title.scene.yaml",
                   "objects:\n  - name: Loader\n"
                   "    components: [{type: LoadSceneManager, loadingScreenFadeTime: 0.1}]\n"
                   "    children: [{name: Screen, components: [{type: UIGroup}]}]\n");
        // The floor is 1 thick and centred at -0.5, which puts its top at height 0, where the NPC
        // starts.
        temp.Write(
            "scenes/level.scene.yaml",
            "geometry:\n  - {name: Floor, box: [20, 1, 20], position: [0, -0.5, 0]}\n"
            "objects:\n  - name: Grumlo\n    components:\n"
            "      - {type: AINavigation_Wanderer, wanderRadiusMinMax: [3, 6], wanderDelayMinMax: [1, 2]}\n"
            "      - {type: RigidBody, isKinematic: true}\n");
        // Scene files name components as text, so the types must be registered before a scene
        // loads. NavAgent is included although neither scene lists it, because the navigation
        // component brings its own agent.
        for (auto add : {&TypeRegistry::Add<LoadSceneManager>, &TypeRegistry::Add<UIGroup>,
                         &TypeRegistry::Add<AINavigation_Wanderer>, &TypeRegistry::Add<NavAgent>,
                         &TypeRegistry::Add<RigidBody>})
            (world.Types().*add)();
        scenes = &world.AddService(
            std::make_unique<SceneSystem>(world, GameConfig::Load(temp.Path() / "game.yaml")));
        world.AddService(std::make_unique<DetourNavigation>(world));
    }
    // From the title, frames until the level has come and the title has gone.
    void ThroughTheLoader() {
        scenes->LoadFirstScene("title");
        LoadSceneManager::Instance(world)->LoadScene("level");
        for (int i = 0; i < 10; ++i)
            world.Frame(kDt);
        ASSERT_EQ(scenes->LoadedScenes(), std::vector<int>{1});
    }
    // Metres the wanderer walks in ten seconds.
    float Walked() {
        Transform& npc = world.Find("Grumlo")->GetTransform();
        float walked = 0;
        for (int i = 0; i < int(10 / kDt); ++i) {
            const Vec3 before = npc.Position();
            world.Frame(kDt);
            walked += Distance(npc.Position(), before);
        }
        return walked;
    }
};

TEST(WandererLevelTest, AWandererReachedThroughTheLoaderWalksAsFarAsOneStartedDirectly) {
    WandererLevel started;
    started.scenes->LoadFirstScene("level");
    const float direct = started.Walked();
    WandererLevel reachedFromTitle;
    reachedFromTitle.ThroughTheLoader();
    const float reached = reachedFromTitle.Walked();
    // Without this lower bound, two wanderers that both stood still would pass the comparison
    // below.
    EXPECT_GT(direct, 3.0f);
    EXPECT_NEAR(reached, direct, 0.1f * direct);
}

// The level is loaded second, so a marker created in the first scene would have vanished with the
// title. It must carry its NPC's scene handle and disappear together with it; the three frames
// give the asynchronous unload time to finish.
TEST(WandererLevelTest, TheMarkerGoesWithItsNpcsSceneAndNotWithTheFirstOne) {
    WandererLevel level;
    level.ThroughTheLoader();
    SceneObject* marker = level.world.Find("Grumlo_Mover");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->SceneHandle(), level.world.Find("Grumlo")->SceneHandle());
    level.scenes->UnloadSceneAsync(level.scenes->ActiveSceneHandle());
    for (int i = 0; i < 3; ++i)
        level.world.Frame(kDt);
    EXPECT_EQ(level.world.Find("Grumlo"), nullptr);
    EXPECT_EQ(level.world.Find("Grumlo_Mover"), nullptr);
}

}  // namespace
}  // namespace gw
