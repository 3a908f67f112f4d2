// A scatter stands copies of a template on the mesh when its scene starts, and the run records them as
// NPCs from then on: not the template they were copied from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/sim_command.h"
#include "platform/math.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

constexpr const char* kScene = R"(navMesh: {agentRadius: 0.4, cellSize: 0.3}
geometry:
  - {name: Ground, box: [30, 1, 30], position: [0, -0.5, 0]}
templates:
  - name: Walker
    components:
      - {type: AINavigation_Wanderer, wanderRadiusMinMax: [3, 3], wanderDelayMinMax: [0.5, 0.5]}
      - {type: RigidBody, isKinematic: true}
      - {type: CapsuleCollider, radius: 0.4, height: 1.8, center: [0, 0.9, 0]}
objects:
  - name: Player
    tag: Player
    position: [0, 1, 0]
    components: [{type: FirstPersonController}]
  - name: Crowd
    position: [{x}, 0, 0]
    components: [{type: NavScatter, original: "@Walker", count: {count}, halfSize: [10, 10]}]
)";

struct SimScatterTest : ::testing::Test {
    TempFolder folder;
    SimOptions options;

    std::string Run(float x, std::string& log, int count = 6) {
        std::string scene = kScene;
        scene.replace(scene.find("{x}"), 3, std::to_string(x));
        scene.replace(scene.find("{count}"), 7, std::to_string(count));
        options.game = folder.Write("game.yaml", "name: T\nscenes: [field]\n");
        folder.Write("scenes/field.scene.yaml", scene);
        options.scene = "field";
        options.seconds = 2;
        options.settings = (folder.Path() / "settings.yaml").string();
        options.trace = (folder.Path() / "run.trace.jsonl").string();
        std::ostringstream out, err;
        EXPECT_EQ(RunSim(options, out, err), 0) << err.str();
        log = out.str();
        return ReadFileBytes(options.trace);
    }
};

// The NPCs the first frame's records call calm.
std::set<std::string> CalmAtStart(const std::string& trace) {
    static const std::string before = R"({"type":"activity","t":0,"npc":")", after = R"(","activity":"calm"})";
    std::set<std::string> npcs;
    for (size_t at = trace.find(before); at != std::string::npos; at = trace.find(before, at + 1)) {
        const size_t name = at + before.size(), end = trace.find('"', name);
        if (trace.compare(end, after.size(), after) == 0) npcs.insert(trace.substr(name, end - name));
    }
    return npcs;
}

// An object's first position in the trace.
std::optional<Vec3> FirstPosition(const std::string& trace, const std::string& path) {
    const std::string key = R"({"path":")" + path + R"(","position":[)";
    const size_t at = trace.find(key);
    if (at == std::string::npos) return std::nullopt;
    Vec3 p;
    if (std::sscanf(trace.c_str() + at + key.size(), "%f,%f,%f", &p.x, &p.y, &p.z) != 3) return std::nullopt;
    return p;
}

TEST_F(SimScatterTest, CopiesStandOnTheMeshAndAreRecordedAsNpcs) {
    std::string log;
    const std::string trace = Run(0, log);
    EXPECT_EQ(CalmAtStart(trace),
              (std::set<std::string>{"Walker 1", "Walker 2", "Walker 3", "Walker 4", "Walker 5", "Walker 6"}))
        << trace.substr(0, 2000);
    EXPECT_EQ(log.find("NavScatter"), std::string::npos) << log;
    // Each is a root object of the scene that walks within the rectangle's reach.
    const std::optional<Vec3> placed = FirstPosition(trace, "Walker 3");
    ASSERT_TRUE(placed);
    EXPECT_LE(std::abs(placed->x), 10.5f);
    EXPECT_LT(std::abs(placed->y), 0.1f);
    EXPECT_LE(std::abs(placed->z), 10.5f);

    std::string again;
    EXPECT_EQ(Run(0, again), trace) << "a seed places the same crowd";
}

TEST_F(SimScatterTest, ARectangleOffTheMeshPlacesWhatItCanAndSaysSo) {
    std::string log;
    const std::string trace = Run(100, log);
    EXPECT_TRUE(CalmAtStart(trace).empty());
    EXPECT_NE(log.find("Crowd NavScatter found mesh for 0 of its 6 copies of Walker within 1 m."),
              std::string::npos)
        << log;
}

// Enough walkers that the crowd and the physics step's reading split them among the threads: the run
// comes out the same on one thread and on four.
TEST_F(SimScatterTest, ACrowdRunsTheSameOnAnyNumberOfThreads) {
    std::string log;
    options.threads = 1;
    const std::string one = Run(0, log, 600);
    options.threads = 4;
    const std::string four = Run(0, log, 600);
    EXPECT_NE(one.find("Walker 600"), std::string::npos);
    EXPECT_TRUE(one == four) << "the traces differ on one thread and on four";
}

}  // namespace
}  // namespace gw
