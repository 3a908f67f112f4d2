/*
 * Runs a small world by hand, frame by frame, to see that RunRecorder notices a flee behaviour
 * given to an NPC after recording began. The NPC flees once the player becomes a target of its
 * line of sight, and the flight must show both in the recorder's story and in the trace text.
 */
#include "app/run_recorder.h"

#include <gtest/gtest.h>

#include <sstream>

#include "behaviours/ai_behaviour_flee.h"
#include "engine/navigation/detour_navigation.h"
#include "engine/scenes/scene_system.h"
#include "navigation/ai_navigation.h"
#include "perception/line_of_sight.h"
#include "platform/world.h"

namespace gw {
namespace {

// The recorder lists an NPC's behaviours once, not every frame: one added later is watched all the same.
TEST(RunRecorderTest, WatchesABehaviourAddedAfterItStarted) {
    World world;
    auto& scenes = world.AddService(std::make_unique<SceneSystem>(world, GameConfig{}));
    auto& navigation = world.AddService(std::make_unique<DetourNavigation>(world));
    SceneObject& npc = world.CreateObject("Edna");
    npc.AddComponent<AINavigation>();
    SceneObject& player = world.CreateObject("Player");
    std::ostringstream trace;
    // The recorder is handed the scene and navigation services by reference, so both have to be
    // added before it.
    auto& recorder = world.AddService(std::make_unique<RunRecorder>(world, scenes, navigation, GameConfig{},
                                                                    RunRecorder::SceneInfo{"test"}, &trace));
    // These frames pass without a flee behaviour, and the count of 0 after them shows that the
    // later 1 comes from the one added below.
    for (int i = 0; i < 3; ++i)
        world.Frame(1.0f / 60);
    EXPECT_EQ(recorder.Story().flights, 0);

    npc.AddComponent<AIBehaviour_Flee>().fleeingSafeDistance = 100;
    world.Frame(1.0f / 60);
    // The result of Get is used unchecked: the test adds no LineOfSight itself, so one must have
    // come with the components above.
    npc.Get<LineOfSight>()->AddTarget(player.GetTransform());
    world.Frame(1.0f / 60);

    EXPECT_EQ(recorder.Story().flights, 1);
    EXPECT_NE(trace.str().find(R"("npc":"Edna","activity":"fleeing")"), std::string::npos) << trace.str();
}

}  // namespace
}  // namespace gw
