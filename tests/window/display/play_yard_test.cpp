#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/play_command.h"
#include "app/sim_command.h"
#include "platform/sprite.h"
#include "shot_reading.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The demo's story in the yard, played in a window by its input track: pictures at three moments of it,
// looked at as regions of colour rather than as exact images.
class PlayYardTest : public ::testing::Test {
  protected:
    static SimOptions Run(double seconds) {
        SimOptions run;
        run.scene = "yard";
        run.game = std::string(GW_SOURCE_DIR) + "/game/game.yaml";
        run.input = std::string(GW_SOURCE_DIR) + "/game/input/yard-busted.input.yaml";
        run.seed = 7;
        run.seconds = seconds;
        return run;
    }

    // A picture at `at` seconds; the run ends with it, unless it is given a length.
    std::shared_ptr<const Sprite> Shot(double at, std::optional<double> seconds = std::nullopt,
                                       const std::string& trace = "") {
        PlayOptions options;
        options.run = Run(seconds.value_or(10));
        options.run.settings = (folder.Path() / "settings.yaml").string();
        options.run.screenshot = (folder.Path() / ("at-" + std::to_string(at) + ".png")).string();
        options.run.trace = trace;
        options.secondsGiven = seconds.has_value();
        options.at = at;
        options.mute = true;
        return TakeShot(options);
    }

    TempFolder folder;
};

bool Sky(Color c) {
    return c.b > c.r + 0.05f && c.b > c.g + 0.05f;
}
bool Grass(Color c) {
    return c.g > c.r + 0.04f && c.g > c.b + 0.04f;
}
bool Fence(Color c) {  // weathered planks: neither the sky's blue nor the lawn's green
    return !Sky(c) && !Grass(c);
}
bool BustedRed(Color c) {
    return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f;
}

// At 30 s the player has walked across the yard and faces the west fence, 13.5 m off and 3 m high: from
// eyes at 1.85 m it fills a band across the frame from about 43 % to 62 % of its height, sky above it,
// grass below; a lamp post stands before it.
TEST_F(PlayYardTest, AWallInFrontFillsItsBandOfTheFrame) {
    const auto shot = Shot(30);
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(ShareOf(*shot, {0, 0.46f, 1, 0.59f}, Fence), 0.95f);
    EXPECT_GT(ShareOf(*shot, {0, 0, 1, 0.38f}, Sky), 0.95f);
    EXPECT_GT(ShareOf(*shot, {0, 0.66f, 1, 1}, Grass), 0.95f);
    EXPECT_LT(ShareOf(*shot, {0, 0, 1, 1}, BustedRed), 0.001f);
}

// Brenda sprays at 7 s: the mace effect burns the whole frame orange-red, strongest at its edges.
TEST_F(PlayYardTest, TheMaceTintsTheFrameAtTheMomentOfTheSpray) {
    const auto before = Shot(5), sprayed = Shot(7.1);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(sprayed, nullptr);
    const Color calm = MeanOf(*before, {0, 0, 1, 1}), burning = MeanOf(*sprayed, {0, 0, 1, 1});
    EXPECT_LT(calm.r, calm.b + 0.1f);
    EXPECT_GT(burning.r, 2 * burning.g);
    EXPECT_GT(burning.r, 2 * burning.b);
    const Color edge = MeanOf(*sprayed, {0, 0, 0.08f, 1}),
                middle = MeanOf(*sprayed, {0.45f, 0.45f, 0.55f, 0.55f});
    EXPECT_GT(edge.r - edge.g, middle.r - middle.g);
}

// The police arrive at 41.5 s: the game-over overlay darkens the view and says BUSTED across the middle.
// That run's trace is the one sim writes with the same track, seed and frame rate, byte for byte.
TEST_F(PlayYardTest, TheGameOverOverlayShowsAfterThePoliceArriveAndTheTraceIsSims) {
    const std::string played = (folder.Path() / "play.trace.jsonl").string();
    const auto shot = Shot(45, 46, played);
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(ShareOf(*shot, {0.3f, 0.42f, 0.7f, 0.58f}, BustedRed), 0.15f);
    const Color dimmed = MeanOf(*shot, {0, 0, 1, 0.3f});
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0.4f);

    SimOptions sim = Run(46);
    sim.settings = (folder.Path() / "settings.yaml").string();
    sim.trace = (folder.Path() / "sim.trace.jsonl").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunSim(sim, out, err), 0) << err.str();
    const std::string expected = ReadFileBytes(sim.trace);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(ReadFileBytes(played) == expected) << "the play trace differs from sim's";
}

// A scene or a track that does not load fails as it does in sim, with sim's lines.
TEST_F(PlayYardTest, FilesThatDoNotLoadFailAsInSim) {
    const std::string badTrack = folder.Write("bad.input.yaml", "events:\n  - {at: 1, key: NoSuchKey}\n");
    const std::string absentTrack = (folder.Path() / "absent.input.yaml").string();
    const struct {
        std::string scene, input;
    } cases[] = {{"nowhere", ""}, {"yard", absentTrack}, {"yard", badTrack}};
    for (const auto& c : cases) {
        SimOptions run = Run(1);
        run.settings = (folder.Path() / "settings.yaml").string();
        run.scene = c.scene;
        run.input = c.input;
        std::ostringstream simOut, simErr, playOut, playErr;
        ASSERT_EQ(RunSim(run, simOut, simErr), 2);
        ASSERT_FALSE(simErr.str().empty());
        PlayOptions play;
        play.run = run;
        play.mute = true;
        EXPECT_EQ(RunPlay(play, playOut, playErr), 2);
        EXPECT_EQ(playErr.str(), simErr.str());
    }
}

}  // namespace
}  // namespace gw
