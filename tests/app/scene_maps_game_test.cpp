#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "report/map_minigames.h"
#include "report/map_painter.h"
#include "report/run_trace.h"
#include "report/scene_maps.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The whole game played from the title once for all the cases, its trace read back a scene at a time.
struct SceneMapsGameTest : ::testing::Test {
    static inline std::vector<RunTrace> parts;
    static inline std::string failure;

    static void SetUpTestSuite() {
        const TempFolder folder;
        SimOptions options;
        options.scene = "title";
        options.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
        options.tracks = std::string(GW_SOURCE_DIR) + "/game/input";
        options.settings = (folder.Path() / "settings.yaml").string();
        options.trace = (folder.Path() / "game.trace.jsonl").string();
        options.seconds = 150;
        std::ostringstream out, err;
        if (RunSim(options, out, err) != 0) failure = err.str();
        if (failure.empty() && !ReadRunTraceParts(options.trace, parts, failure)) parts.clear();
    }

    void SetUp() override { ASSERT_EQ(failure, ""); }

    const RunTrace& Part(const std::string& scene) const {
        const auto it = std::find_if(parts.begin(), parts.end(),
                                     [&](const RunTrace& part) { return part.scene.name == scene; });
        EXPECT_NE(it, parts.end()) << scene;
        return it == parts.end() ? parts.front() : *it;
    }
};

// Each scene's map holds that scene alone: not the NPCs, drawings or walkable ground of the scene loaded
// beside it behind the loading screen, nor of the one it went on to.
TEST_F(SceneMapsGameTest, EachScenesMapDrawsThatScene) {
    std::vector<std::string> scenes;
    for (const RunTrace& part : parts)
        scenes.push_back(part.scene.name);
    ASSERT_EQ(scenes, (std::vector<std::string>{"title", "yard", "house", "contract", "diner", "ending"}));
    EXPECT_TRUE(MapPainter::FindCast(Part("title")).npcs.empty());
    EXPECT_EQ(MapPainter::FindCast(Part("yard")).npcs.size(), 4u);  // Gus, Brenda, Morty, Wendy
    for (const char* scene : {"house", "diner"}) {
        for (const auto& [path, drawing] : Part(scene).scenery)
            EXPECT_FALSE(path.starts_with("StreetLamps") || path.starts_with("Bins"))
                << scene << ": " << path;
    }
    // The diner was loaded while the back street still was: its own ground lies within its walls.
    for (const RunTrace::Triangle& t : MapPainter::OwnNavMesh(Part("diner")))
        for (const Vec3& p : t)
            EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 8.5f);
    const TempFolder folder;
    std::vector<std::filesystem::path> written;
    std::string error;
    ASSERT_TRUE(DrawSceneMaps(parts, folder.Path() / "maps", {}, written, error)) << error;
    EXPECT_EQ(written.size(), parts.size());
}

// The minigames of scenes reached later are recorded: the contract's bonks, carries, trash and completion,
// and the diner's customers with their outcomes and scores and the level clock.
TEST_F(SceneMapsGameTest, TheContractAndTheShiftAreTold) {
    const ContractStory contract = ContractStory::Of(Part("contract"));
    EXPECT_EQ(contract.targets, (std::vector<std::string>{"Ada", "Bert", "Cleo"}));
    std::vector<std::string> carried, trashed, onTheSpot;
    for (const ContractStory::Bonk& bonk : contract.pickUps)
        carried.push_back(bonk.npc);
    for (const ContractStory::Elimination& e : contract.eliminations) {
        (e.trashed ? trashed : onTheSpot).push_back(e.npc);
        EXPECT_EQ(e.dropPoint, e.trashed ? "Skip" : "") << e.npc;
    }
    EXPECT_EQ(carried, (std::vector<std::string>{"Ada", "Bert", "Cleo"}));
    EXPECT_EQ(trashed, (std::vector<std::string>{"Ada", "Bert", "Cleo"}));
    EXPECT_EQ(onTheSpot, (std::vector<std::string>{"Dot", "Morty"}));
    ASSERT_EQ(contract.carries.size(), 3u);
    for (const ContractStory::Carry& carry : contract.carries)
        EXPECT_GT(carry.to - carry.from, 1);
    ASSERT_TRUE(contract.completed);
    EXPECT_EQ(*contract.completed, contract.eliminations.back().t);

    const ShiftStory shift = ShiftStory::Of(Part("diner"));
    ASSERT_EQ(shift.visits.size(), 3u);
    struct Outcome {
        std::string customer;
        bool served;
        int score;
    };
    const Outcome outcomes[] = {{"Ada", true, 83}, {"Bo", true, 24}, {"Cyd", false, 0}};
    for (size_t i = 0; i < shift.visits.size(); ++i) {
        const ShiftStory::Visit& visit = shift.visits[i];
        EXPECT_EQ(visit.customer, outcomes[i].customer);
        EXPECT_EQ(visit.served, outcomes[i].served) << visit.customer;
        EXPECT_EQ(visit.score, outcomes[i].score) << visit.customer;
        EXPECT_EQ(visit.patience, 12) << visit.customer;
        ASSERT_TRUE(visit.left) << visit.customer;
    }
    EXPECT_NEAR(*shift.visits[2].left - shift.visits[2].arrived, 12, 0.05);
    ASSERT_EQ(shift.clocks.size(), 1u);
    const ShiftStory::Clock& clock = shift.clocks[0];
    EXPECT_EQ(clock.length, 60);
    ASSERT_EQ(clock.losses.size(), 1u);
    EXPECT_NEAR(clock.losses[0].seconds, 30, 0.01);
    EXPECT_NEAR(clock.losses[0].t, *shift.visits[2].left, 0.05);
    ASSERT_TRUE(clock.over);
    EXPECT_TRUE(clock.ranOut);
    EXPECT_NEAR(*clock.over - clock.started, 30, 0.1);  // 60 s less the 30 lost
}

}  // namespace
}  // namespace gw
