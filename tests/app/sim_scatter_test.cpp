// A scatter stands copies of a template on the mesh when its scene starts, and the run records them as
// NPCs from then on: not the template they were copied from.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/sim_command.h"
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

std::set<std::string> CalmAtStart(const std::string& trace) {
    std::set<std::string> npcs;
    const std::regex calm(R"re(\{"type":"activity","t":0,"npc":"([^"]+)","activity":"calm"\})re");
    for (std::sregex_iterator it(trace.begin(), trace.end(), calm), end; it != end; ++it)
        npcs.insert((*it)[1]);
    return npcs;
}

TEST_F(SimScatterTest, CopiesStandOnTheMeshAndAreRecordedAsNpcs) {
    std::string log;
    const std::string trace = Run(0, log);
    EXPECT_EQ(CalmAtStart(trace),
              (std::set<std::string>{"Walker 1", "Walker 2", "Walker 3", "Walker 4", "Walker 5", "Walker 6"}))
        << trace.substr(0, 2000);
    EXPECT_EQ(log.find("NavScatter"), std::string::npos) << log;
    // Each is a root object of the scene that walks within the rectangle's reach.
    const std::regex placed(
        R"re(\{"path":"Walker 3","position":\[(-?[0-9.e-]+),([0-9.e-]+),(-?[0-9.e-]+)\])re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(trace, m, placed));
    EXPECT_LE(std::abs(std::stof(m[1])), 10.5f);
    EXPECT_LT(std::abs(std::stof(m[2])), 0.1f);
    EXPECT_LE(std::abs(std::stof(m[3])), 10.5f);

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
