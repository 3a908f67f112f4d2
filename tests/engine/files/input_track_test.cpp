/*
 * Checks how a YAML input track is parsed and how it is played, frame by frame, into a World's
 * TouchInput. The play tests hand a track to the world as a service, step time with Frame and then
 * read the input which that step left behind. Their expected values rest on one rule: an event
 * belongs to the frame whose end time reaches it, and a span is shared out over the frames it
 * overlaps. The error tests play nothing; they compare the text of a LoadError, with its file,
 * line and column.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/input_track.h"
#include "platform/world.h"
#include "support/case_name.h"

namespace gw {
namespace {

// The world takes ownership of the player, so the returned reference must not outlive it; callers
// declare their World first. The file name is only a label for messages, since the track comes
// from the text.
InputTrackPlayer& Play(World& world, std::string_view yaml) {
    return world.AddService(std::make_unique<InputTrackPlayer>(world, InputTrack::Parse(yaml, "track.yaml")));
}

// A parse that succeeds gives a marker text instead of an empty one, so an error case that stops
// failing shows up as a readable mismatch. Exceptions other than LoadError pass through and fail
// the test.
std::string ErrorOf(std::string_view yaml) {
    try {
        InputTrack::Parse(yaml, "t.yaml");
    } catch (const LoadError& e) {
        return e.what();
    }
    return "(no error)";
}

// Casting the index to Key relies on the enumerators running from 0 to kKeyCount - 1 without gaps.
TEST(TouchInputTest, KeyNamesRoundTripAndAreCaseSensitive) {
    for (size_t i = 0; i < kKeyCount; ++i) {
        const Key key = Key(i);
        // Two keys sharing one name would fail here, because the lookup can return only one of
        // them.
        ASSERT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyName(Key::Alpha1), "Alpha1");
    EXPECT_EQ(KeyName(Key::RightArrow), "RightArrow");
    EXPECT_EQ(KeyFromName("e"), std::nullopt);
    EXPECT_EQ(KeyFromName("Enter"), std::nullopt);
}

// Splits the state in two: down edges, look and clicks last one frame, while held keys and
// buttons, the move and the walk target stay until something changes them.
TEST(TouchInputTest, BeginFrameDropsOnlyWhatBelongsToOneFrame) {
    TouchInput input;
    input.PressKey(Key::E);
    input.PressButton("Fire1");
    // Each axis is limited by itself: (2, -0.5) reads back as (1, -0.5), not as a vector scaled
    // down to length 1.
    input.SetMove({2, -0.5f});
    // Look movements within a frame add up, here (3, 1) + (1, 1) = (4, 2), whereas a move is set
    // as a whole.
    input.AddLook({3, 1});
    input.AddLook({1, 1});
    input.SetWalkTarget(Vec3(1, 0, 2));
    input.Click("Canvas/Start");
    EXPECT_EQ(input.Move(), Vec2(1, -0.5f));
    EXPECT_EQ(input.Look(), Vec2(4, 2));

    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::E));
    EXPECT_TRUE(input.GetKey(Key::E));
    EXPECT_FALSE(input.GetButtonDown("Fire1"));
    EXPECT_TRUE(input.GetButton("Fire1"));
    EXPECT_EQ(input.Move(), Vec2(1, -0.5f));
    EXPECT_EQ(input.Look(), Vec2(0));
    EXPECT_TRUE(input.Clicks().empty());
    EXPECT_EQ(input.WalkTarget(), Vec3(1, 0, 2));

    input.PressKey(Key::E);  // still held: it did not go down
    EXPECT_FALSE(input.GetKeyDown(Key::E));
    EXPECT_FALSE(input.GetButton("Inventory"));
}

// Each frame as one letter: D = went down (and held), H = held, . = up.
struct PressCase {
    const char* name;
    const char* yaml;
    // When empty, the case reads the button instead; when set, the button is left as an empty
    // text.
    std::optional<Key> key;
    const char* button;
    // The length of this text also decides how many frames the test runs.
    const char* frames;  // at 0.25 s per frame
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure instead of the struct's raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class InputTrackPressTest : public testing::TestWithParam<PressCase> {};

// Pass i ends at (i + 1) * 0.25 s. A key at 0.3 is not reached by the first frame, which ends at
// 0.25, but is by the second, which ends at 0.5, hence \".D..\".
TEST_P(InputTrackPressTest, GoesDownInTheFrameThatReachesItsTime) {
    const PressCase& c = GetParam();
    World world;
    Play(world, c.yaml);
    std::string seen;
    for (size_t i = 0; i < std::string_view(c.frames).size(); ++i) {
        world.Frame(0.25f);
        const TouchInput& in = world.GetInput();
        const bool down = c.key ? in.GetKeyDown(*c.key) : in.GetButtonDown(c.button);
        const bool held = c.key ? in.GetKey(*c.key) : in.GetButton(c.button);
        // Down without held is a contradiction, so it gets a letter that no expected text contains
        // and fails the case.
        seen += down && held ? 'D' : down ? '!' : held ? 'H' : '.';
    }
    EXPECT_EQ(seen, c.frames);
}

// A hold covers its start but not its end: from 0.5 for 0.5 it is down in the frame ending at 0.5,
// held at 0.75 and up at 1.0. A hold from 0.3 to 0.4 starts and ends inside one frame and must
// still show as one D. Where holds overlap, as 0.25 to 0.75 and 0.5 to 1.0, the button stays down
// until the last one ends, and the second start gives no new D. Case names become test names, so
// they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    , InputTrackPressTest,
    testing::Values(
        PressCase{"KeyAtZero", "events: [{at: 0, key: Space}]", Key::Space, "", "D..."},
        PressCase{"KeyBetweenFrames", "events: [{at: 0.3, key: E}]", Key::E, "", ".D.."},
        PressCase{"KeyInTwoFramesRunning", "events: [{at: 0.5, key: E}, {at: 0.75, key: E}]", Key::E, "",
                  ".DD.."},
        PressCase{"Button", "events: [{at: 0.5, button: Inventory}]", std::nullopt, "Inventory", ".D..."},
        PressCase{"Hold", "events: [{at: 0.5, hold: Fire1, for: 0.5}]", std::nullopt, "Fire1", ".DH..."},
        PressCase{"HoldShorterThanAFrame", "events: [{at: 0.3, hold: Fire1, for: 0.1}]", std::nullopt,
                  "Fire1", ".D.."},
        PressCase{"OverlappingHoldsKeepItDown",
                  "events: [{at: 0.25, hold: Fire1, for: 0.5}, {at: 0.5, hold: Fire1, for: 0.5}]",
                  std::nullopt, "Fire1", "DHH..."},
        PressCase{"PressDuringAHold",
                  "events: [{at: 0.25, hold: Fire1, for: 0.75}, {at: 0.5, button: Fire1}]", std::nullopt,
                  "Fire1", "DHH..."},
        // A hold names a key or a button: the crouch key is held, not a button of that name.
        PressCase{"HoldAKey", "events: [{at: 0.5, hold: LeftControl, for: 0.5}]", Key::LeftControl, "",
                  ".DH..."},
        PressCase{"KeyPressDuringAKeyHold",
                  "events: [{at: 0.25, hold: LeftControl, for: 0.75}, {at: 0.5, key: LeftControl}]",
                  Key::LeftControl, "", "DHH..."}),
    [](const auto& info) { return std::string(info.param.name); });

// 1/60 has no exact float value, so the test does not name the frame in which the press must land.
// It checks instead that the clock was below 1.0 before that frame and at or past 1.0 after it.
TEST(InputTrackPlayerTest, AtSixtyFramesASecondAPressLandsInExactlyOneFrame) {
    World world;
    Play(world, "events: [{at: 1.0, key: E}]");
    std::vector<uint64_t> downFrames;
    double before = 0;
    double reached = 0;
    for (int i = 0; i < 120; ++i) {
        // Read before Frame moves the clock on; together with the time read afterwards it brackets
        // the press.
        const double start = world.GetTime().realPrecise;
        world.Frame(1.0f / 60);
        if (world.GetInput().GetKeyDown(Key::E)) {
            downFrames.push_back(world.GetTime().frameCount);
            before = start;
            reached = world.GetTime().realPrecise;
        }
    }
    ASSERT_EQ(downFrames.size(), 1u);
    EXPECT_LT(before, 1.0);
    EXPECT_GE(reached, 1.0);
}

// The track runs on real time, so a time scale of 0 stops the game clock but not the input. Eight
// frames of 0.25 s pass the end of both events.
TEST(InputTrackPlayerTest, PausedGameStillReceivesInput) {
    World world;
    world.SetTimeScale(0);
    InputTrackPlayer& player = Play(world, "events: [{at: 0.5, key: E}, {from: 0, to: 1, look: [10, 0]}]");
    int downs = 0;
    float yaw = 0;
    for (int i = 0; i < 8; ++i) {
        world.Frame(0.25f);
        downs += world.GetInput().GetKeyDown(Key::E);
        // A look value is the total for its span: 10 over one second gives 2.5 in each of the
        // first four frames and nothing in the last four.
        yaw += world.GetInput().Look().x;
    }
    EXPECT_EQ(downs, 1);
    EXPECT_FLOAT_EQ(yaw, 10);
    EXPECT_EQ(world.GetTime().now, 0);
    EXPECT_TRUE(player.Finished());
}

// In the frames ending at 0.75 and 1.0 all three spans overlap: (0, 1) + (1, -0.5) + (1, 0) = (2,
// 0.5), which the axis limit turns into (1, 0.5). After 1.0 only the second span is left, and the
// seventh frame starts at 1.5, where that one ends too.
TEST(InputTrackPlayerTest, MoveIsTheSumOfTheSpansCoveringTheFrame) {
    World world;
    Play(world,
         "events: [{from: 0, to: 1, move: [0, 1]}, {from: 0.5, to: 1.5, move: [1, -0.5]},"
         "         {from: 0.5, to: 1, move: [1, 0]}]");
    std::vector<Vec2> seen;
    for (int i = 0; i < 7; ++i) {
        world.Frame(0.25f);
        seen.push_back(world.GetInput().Move());
    }
    const std::vector<Vec2> expected = {{0, 1}, {0, 1}, {1, 0.5f}, {1, 0.5f}, {1, -0.5f}, {1, -0.5f}, {0, 0}};
    EXPECT_EQ(seen, expected);
}

// Frame rates that do not divide the span times: what the spans add up to must not change.
class InputTrackSpanTest : public testing::TestWithParam<float> {};

// With frames of 0.3 s the move span from 0.1 to 0.95 overlaps four frames by 0.2, 0.3, 0.3 and
// 0.05 s, in all 0.85. A player that gave partly covered frames the full value would overshoot.
TEST_P(InputTrackSpanTest, SpansAddUpToValueTimesDuration) {
    World world;
    InputTrackPlayer& player =
        Play(world, "events: [{from: 0.1, to: 0.95, move: [0, 1]}, {from: 3, to: 4, look: [30, -10]}]");
    Vec2 walked(0);
    Vec2 looked(0);
    // Runs past 4 s, the end of the last span, so that even the 0.7 s frames finish the track.
    while (world.GetTime().realPrecise < 5) {
        world.Frame(GetParam());
        // A move is a rate and has to be multiplied by the frame time; a look is already the
        // amount for the frame and is simply added.
        walked += world.GetInput().Move() * GetParam();
        looked += world.GetInput().Look();
    }
    EXPECT_NEAR(walked.x, 0, 1e-5f);
    EXPECT_NEAR(walked.y, 0.85f, 1e-4f);
    EXPECT_NEAR(looked.x, 30, 1e-3f);
    EXPECT_NEAR(looked.y, -10, 1e-3f);
    EXPECT_TRUE(player.Finished());
}

INSTANTIATE_TEST_SUITE_P(, InputTrackSpanTest, testing::Values(1.0f / 60, 1.0f / 30, 0.3f, 0.7f),
                         [](const auto& info) {
                             // Text such as \"frames of 16.7ms\" holds spaces and a dot, which a
                             // test name may not, so it goes through CaseName. Three significant
                             // digits keep the four rates apart.
                             return CaseName(fmt::format("frames of {:.3g}ms", info.param * 1000));
                         });

// The file lists a click at 0.5 before the walk target at 0.25: time decides first, and file order
// only settles events of the same time.
TEST(InputTrackPlayerTest, WalkTargetsAndClicksFireOnceInFileOrder) {
    World world;
    InputTrackPlayer& player = Play(world, R"(
events:
  - {at: 0.5, click: Canvas/Menu/Start}
  - {at: 0.25, walkTo: [3, 0, 4]}
  - {at: 0.5, click: Canvas/Menu/Back}
)");
    TouchInput& input = world.GetInput();
    world.Frame(0.25f);
    EXPECT_EQ(input.WalkTarget(), Vec3(3, 0, 4));
    EXPECT_TRUE(input.Clicks().empty());
    // Clearing the target makes a second firing visible, since a target stays set across frames by
    // itself.
    input.ClearWalkTarget();
    EXPECT_FALSE(player.Finished());

    world.Frame(0.25f);
    EXPECT_EQ(input.WalkTarget(), std::nullopt);
    const std::vector<std::string> clicks(input.Clicks().begin(), input.Clicks().end());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Canvas/Menu/Start", "Canvas/Menu/Back"}));
    EXPECT_TRUE(player.Finished());

    // One frame beyond the end shows that a finished track repeats nothing.
    world.Frame(0.25f);
    EXPECT_TRUE(input.Clicks().empty());
    EXPECT_EQ(input.WalkTarget(), std::nullopt);
}

struct ErrorCase {
    const char* yaml;
    const char* error;
};

// Printing through a std::string quotes the YAML and escapes its line breaks, so a case stays on
// one line of output.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.yaml));
}

class InputTrackErrorTest : public testing::TestWithParam<ErrorCase> {};

// The whole text is compared, so an extra error fails the case as well as a wrong one.
TEST_P(InputTrackErrorTest, ReportsWhereAndWhat) {
    EXPECT_EQ(ErrorOf(GetParam().yaml), GetParam().error);
}

// Lines and columns count from 1 and point at the culprit: a bad value at the value (in {at: -1,
// key: E} the -1 is at column 15), an unwanted key at that key, and a missing key at the event's
// opening brace, column 10.
const ErrorCase kErrorCases[] = {
    ErrorCase{"", "t.yaml:1:1: an input track must be a mapping with an 'events' list"},
    ErrorCase{"- {at: 1, key: E}", "t.yaml:1:1: an input track must be a mapping with an 'events' list"},
    ErrorCase{"events: [\n  {at: 1, key: E\n",
              "t.yaml:3:1: did not find expected ',' or '}' (while parsing a flow mapping at 2:3)"},
    ErrorCase{"{}", "t.yaml:1:1: missing 'events' list"},
    ErrorCase{"events: {at: 1}", "t.yaml:1:9: events: expected a list of events"},
    ErrorCase{"events:", "t.yaml:1:1: events: expected a list of events"},
    ErrorCase{"events: [E]", "t.yaml:1:10: an event must be a mapping such as {at: 1.5, key: E}"},
    ErrorCase{"events: [{at: 1, key: E, shift: true}]", "t.yaml:1:26: unknown key 'shift' in an event"},
    ErrorCase{"events: [{at: 1, key: Enter}]", "t.yaml:1:23: key: unknown key name 'Enter'"},
    ErrorCase{"events: [{at: 1, key: [E]}]",
              "t.yaml:1:23: key: expected a key name such as E, Space or Alpha1"},
    ErrorCase{"events: [{key: E}]", "t.yaml:1:10: missing 'at' for a 'key' event"},
    ErrorCase{"events: [{at: 1, hold: Fire1}]", "t.yaml:1:10: missing 'for' for a 'hold' event"},
    ErrorCase{"events: [{to: 1, look: [1, 0]}]", "t.yaml:1:10: missing 'from' for a 'look' event"},
    ErrorCase{"events: [{at: -1, key: E}]", "t.yaml:1:15: at: expected 0 or more seconds, got -1"},
    ErrorCase{"events: [{at: soon, key: E}]", "t.yaml:1:15: at: expected seconds, got 'soon'"},
    ErrorCase{"events: [{at: 1, hold: Fire1, for: -0.5}]",
              "t.yaml:1:36: for: expected 0 or more seconds, got -0.5"},
    ErrorCase{"events: [{from: 3, to: 2, move: [0, 1]}]",
              "t.yaml:1:24: to: the span ends before it starts (from 3, to 2)"},
    ErrorCase{"events: [{at: 5, walkTo: [3, 4]}]",
              "t.yaml:1:26: walkTo: expected a list of 3 numbers [x, y, z]"},
    ErrorCase{"events: [{from: 0, to: 1, look: [1, x]}]",
              "t.yaml:1:37: look: expected a list of 2 numbers [x, y]"},
    ErrorCase{
        "events: [{at: 1}]",
        "t.yaml:1:10: an event needs one action: key, button, hold, move, look, walkTo, click or slide"},
    ErrorCase{"events: [{at: 1, key: E, click: A/B}]",
              "t.yaml:1:26: an event has one action, not both 'key' and 'click'"},
    ErrorCase{"events: [{at: 1, key: E, for: 2}]", "t.yaml:1:26: 'for' does not apply to a 'key' event"},
    ErrorCase{"events: [{at: 1, at: 2, key: E}]", "t.yaml:1:18: duplicate key 'at' (first at 1:11)"},
    ErrorCase{"events: [{at: 1, key: E, key: F}]", "t.yaml:1:26: duplicate key 'key' (first at 1:18)"},
    ErrorCase{"events: [{at: 1, key: E}]\nevents: []", "t.yaml:2:1: duplicate key 'events' (first at 1:1)"},
    ErrorCase{"events: [{at: 1, hold: LeftCtrl, for: 1}]",
              "t.yaml:1:24: hold: 'LeftCtrl' is neither a key nor an engine button (Fire1 or Inventory)"},
    ErrorCase{"events: [{at: 1, hold: [Fire1], for: 1}]",
              "t.yaml:1:24: hold: expected a key or an engine button such as LeftControl or Fire1"},
    ErrorCase{"events: [{at: 1, button: E}]",
              "t.yaml:1:26: button: unknown engine button 'E' (Fire1 or Inventory)"},
    ErrorCase{"events: [{at: 1, click: ''}]",
              "t.yaml:1:25: click: expected an object path such as Canvas/Menu/Start"},
    ErrorCase{"events: [{at: 1, slide: A/B}]", "t.yaml:1:10: missing 'value' for a 'slide' event"},
    ErrorCase{"events: [{at: 1, slide: A/B, value: high}]", "t.yaml:1:37: value: expected a number"},
    ErrorCase{"events: [{at: 1, slide: A/B, value: .nan}]", "t.yaml:1:37: value: expected a number"},
    ErrorCase{"events: [{at: 1, slide: [A], value: 1}]",
              "t.yaml:1:25: slide: expected an object path such as Canvas/Settings/Brightness"},
    ErrorCase{"events: [{at: 1, click: A/B, value: 1}]",
              "t.yaml:1:30: 'value' does not apply to a 'click' event"}};

// Named after its message; a message that two cases share is told apart by its count.
std::string ErrorCaseName(const testing::TestParamInfo<ErrorCase>& info) {
    const auto named = [](const ErrorCase& c) {
        const std::string_view error = c.error;
        // The first colon followed by a space ends the position, as the colons inside
        // FILE:LINE:COL have no space after them.
        return CaseName(error.substr(error.find(": ") + 2));  // after FILE:LINE:COL
    };
    const std::string name = named(info.param);
    // Counts only the cases ahead of this one. The first two cases share their message, so the
    // first keeps the plain name and the second, with one before it, gets \"_2\".
    const auto same = std::count_if(std::begin(kErrorCases), std::begin(kErrorCases) + info.index,
                                    [&](const ErrorCase& c) { return named(c) == name; });
    return same == 0 ? name : name + "_" + std::to_string(same + 1);
}

// ValuesIn keeps the array's order, which the name function needs, because it uses the parameter's
// index as a position in kErrorCases.
INSTANTIATE_TEST_SUITE_P(, InputTrackErrorTest, testing::ValuesIn(kErrorCases), ErrorCaseName);

TEST(InputTrackTest, ReportsEveryErrorOfAFileTogether) {
    const char* yaml = R"(events:
  - {at: 1, key: E}
  - {at: x, key: Q1}
  - {from: 2, to: 1, move: [0]}
frames: 3
)";
    EXPECT_EQ(ErrorOf(yaml),
              "t.yaml:3:10: at: expected seconds, got 'x'\n"
              "t.yaml:3:18: key: unknown key name 'Q1'\n"
              "t.yaml:4:19: to: the span ends before it starts (from 2, to 1)\n"
              "t.yaml:4:28: move: expected a list of 2 numbers [x, y]\n"
              "t.yaml:5:1: unknown key 'frames' (an input track has only 'events')");
}

TEST(InputTrackTest, LoadNamesTheFileInItsErrors) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "input_track_test";
    std::filesystem::create_directories(folder);
    const auto missing = folder / "missing.yaml";
    // Clears a leftover of that name, so that the file is sure to be absent.
    std::filesystem::remove(missing);
    try {
        InputTrack::Load(missing);
        // ADD_FAILURE records the failure without leaving the test, so the second half and the
        // cleanup still run.
        ADD_FAILURE() << "a missing file loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot read the file: it does not exist");
    }

    const auto file = folder / "track.yaml";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(file) << "events:\n  - {at: 1, key: E}\n  - {at: 2, key: Nope}\n";
    try {
        InputTrack::Load(file);
        ADD_FAILURE() << "a bad file loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ":3:18: key: unknown key name 'Nope'");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gw
