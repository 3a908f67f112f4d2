/*
 * Drives a dialogue flowchart the way a game would: a YAML scene is loaded into a world, a block
 * is started, and frames are stepped while the tests watch the text, the variables and the log.
 * Two small components stand at either end of the scene data, one called by a block's command and
 * one that starts a block through a reference. Types must be registered before a scene that uses
 * them is loaded, which the fixture does. Commands run at once until one has to wait; from there
 * on, progress needs frames.
 */
#include "platform/narrative_flowchart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"
#include "platform/narrative_block_ref.h"
#include "platform/world.h"
#include "support/load_errors.h"

namespace gw {
namespace {

// A tenth of a second keeps the sums whole: at a writing speed of 20 a frame shows two characters,
// and a wait of 0.5 takes five frames.
constexpr float kDt = 0.1f;

// Counts the calls that scene data makes into it.
class Door : public Component {
  public:
    // The 1 is the default for "by", so a call in scene data that gives no args opens by 1.
    static void Describe(TypeBuilder<Door>& t) { t.Op("Open", &Door::Open, {Arg("by", 1)}); }
    void Open(int by) { opened += by; }
    // Sums the arguments and not the calls: one Open(2) leaves 2 here. Tests pick different
    // amounts so that the total tells which calls were made.
    int opened = 0;
};

// Runs a block that scene data points it at.
class Talker : public Component {
  public:
    static void Describe(TypeBuilder<Talker>& t) {
        // Scene data fills this field from a map with the keys flowchart and block.
        t.Field("dialogue", &Talker::dialogue);
        t.Op("Talk", &Talker::Talk);
    }
    void Talk() { dialogue.Execute(); }
    NarrativeBlockRef dialogue;
};

struct NarrativeFlowchartTest : ::testing::Test {
    World world;
    // Built from the world's log, so it has to be declared after world: members are initialised in
    // the order of declaration.
    LogCapture log{world.GetLog()};
    GameConfig game = GameConfig::Parse("name: Test\nlayers: {Default: 0}\nscenes: [a]\n", "game.yaml");

    NarrativeFlowchartTest() {
        world.Types().Add<Door>();
        world.Types().Add<Talker>();
        world.Types().Add<NarrativeFlowchart>();
        world.Types().Add<DialogWriter>();
        world.Types().Add<DialogInput>();
        world.Types().Add<TextLabel>();
    }

    // Loads the text into the world and returns the messages, so that tests of bad scenes can
    // compare them. Messages give the file as s.yaml.
    std::vector<std::string> Errors(const std::string& text) { return LoadErrors(world, game, text); }
    // ASSERT_TRUE needs a function that returns void, and errors.front() is evaluated only when
    // the list is not empty.
    void Load(const std::string& text) {
        const std::vector<std::string> errors = Errors(text);
        ASSERT_TRUE(errors.empty()) << errors.front();
        world.Frame(kDt);  // first frames
    }
    // Takes the first flowchart in the world, so a test with a second one must reach that through
    // its own object.
    NarrativeFlowchart& Chart() { return *world.FindFirst<NarrativeFlowchart>(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kDt);
    }
};

// The shared scene. Its raw string ends back at the level of the objects list, so a test can
// append further "- name:" entries to it. Greeting uses each kind of command, with its last set
// placed after execute to show when the caller resumes.
constexpr const char* kGrumlo = R"(
objects:
  - name: Door
    components: [{type: Door}]
  - name: Grumlo
    components:
      - type: NarrativeFlowchart
        variables:
          - {name: patience, float: 3.5}
          - {name: dishScore, int: 2}
          - {name: sceneToChange, string: yard}
          - {name: greeted, bool: false}
        blocks:
          - name: Greeting
            commands:
              - say: "Hi <b>there</b>."
                waitForClick: true
              - set: greeted
                bool: true
              - wait: 0.5
              - call:
                  - {target: Door, op: Open, args: [2]}
              - execute: Farewell
              - set: dishScore
                int: 9
          - name: Farewell
            commands:
              - say: Bye
    children:
      - name: Say Dialog
        components:
          - type: TextLabel
          - type: DialogWriter
            writingSpeed: 20
)";

TEST_F(NarrativeFlowchartTest, VariablesAreReadAndWrittenByNameAndKeepTheirType) {
    Load(kGrumlo);
    NarrativeFlowchart& chart = Chart();
    EXPECT_FLOAT_EQ(chart.GetFloatVariable("patience"), 3.5f);
    EXPECT_EQ(chart.GetIntegerVariable("dishScore"), 2);
    EXPECT_EQ(chart.GetStringVariable("sceneToChange"), "yard");
    EXPECT_FALSE(chart.GetBooleanVariable("greeted"));
    chart.SetIntegerVariable("dishScore", 5);
    chart.SetFloatVariable("patience", 1.25f);
    EXPECT_EQ(chart.GetIntegerVariable("dishScore"), 5);
    EXPECT_FLOAT_EQ(chart.GetFloatVariable("patience"), 1.25f);
    EXPECT_TRUE(log.Lines().empty());

    // From here each call is a mistake, and the warnings are expected in call order. A read of the
    // wrong type or of an unknown name gives 0, with no conversion from 3.5 to 3; a wrong write
    // changes nothing, so dishScore is still 5.
    EXPECT_EQ(chart.GetIntegerVariable("patience"), 0);
    chart.SetStringVariable("dishScore", "many");
    EXPECT_EQ(chart.GetFloatVariable("nothing"), 0);
    chart.SetBooleanVariable("nothing", true);
    EXPECT_EQ(chart.GetIntegerVariable("dishScore"), 5);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{
                  "NarrativeFlowchart on 'Grumlo': variable 'patience' is a float, not an int",
                  "NarrativeFlowchart on 'Grumlo': variable 'dishScore' is an int, not a string",
                  "NarrativeFlowchart on 'Grumlo': no variable 'nothing'",
                  "NarrativeFlowchart on 'Grumlo': no variable 'nothing'"}));
}

TEST_F(NarrativeFlowchartTest, ABlockSaysWaitsForAClickSetsWaitsCallsAndExecutesAnother) {
    Load(kGrumlo);
    NarrativeFlowchart& chart = Chart();
    DialogWriter& writer = *world.FindFirst<DialogWriter>();
    DialogInput& input = *world.FindFirst<DialogInput>();
    TextLabel& label = *world.FindFirst<TextLabel>();
    Door& door = *world.FindFirst<Door>();

    NarrativeBlockRef{Ref<NarrativeFlowchart>(chart), "Greeting"}.Execute();
    EXPECT_TRUE(chart.IsExecuting("Greeting"));
    // Starting the block only hands the line to the writer; the first characters come with the
    // next frame.
    EXPECT_EQ(label.Text(), "");
    // Two frames give four visible characters, "Hi " and "t"; the <b> in between costs none.
    Run(2);  // 20 characters a second: two a frame; the tag comes whole
    EXPECT_EQ(label.Text(), "Hi <b>t");
    EXPECT_FALSE(writer.AwaitingClick());
    input.Clicked();  // while writing: the whole line at once, and the click is used up
    Run(1);
    EXPECT_EQ(label.Text(), "Hi <b>there</b>.");
    // Five frames without a click must not move the block on, although the line is fully written.
    Run(5);
    EXPECT_FALSE(chart.GetBooleanVariable("greeted"));  // still waiting for a click
    EXPECT_TRUE(writer.AwaitingClick());                // which a window tells the player
    input.Clicked();
    // One frame after the second click the say ends, greeted is set and the wait begins, all in
    // the same frame. DoneAt is therefore the current time.
    Run(1);
    EXPECT_TRUE(chart.GetBooleanVariable("greeted"));
    EXPECT_FALSE(writer.AwaitingClick());
    EXPECT_FLOAT_EQ(writer.DoneAt(), world.GetTime().now);
    EXPECT_EQ(door.opened, 0);
    // When the wait is over, the call and the execute follow in that same frame, so the door has
    // opened by 2 and Farewell is already running.
    Run(5);  // wait: 0.5 s
    EXPECT_EQ(door.opened, 2);
    EXPECT_TRUE(chart.IsExecuting("Farewell"));
    Run(1);
    EXPECT_EQ(writer.Shown(), "By");
    EXPECT_EQ(chart.GetIntegerVariable("dishScore"), 2);  // the called block runs to its end first
    // The third character ends the line and with it Farewell, as nothing waits for a click.
    // Greeting then resumes within the frame, sets dishScore to 9 and ends too.
    Run(1);
    EXPECT_EQ(writer.Shown(), "Bye");
    EXPECT_FALSE(writer.AwaitingClick());  // a line that does not wait for the player
    EXPECT_FALSE(chart.IsExecuting("Farewell"));
    EXPECT_EQ(chart.GetIntegerVariable("dishScore"), 9);
    EXPECT_FALSE(chart.IsExecuting("Greeting"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NarrativeFlowchartTest, UnknownRunningAndEmptyBlocks) {
    Load(kGrumlo);
    NarrativeFlowchart& chart = Chart();
    // A reference with no flowchart, or with a flowchart but an empty block name, means "nothing
    // to say" and stays silent. Only a name that matches no block earns a warning.
    NarrativeBlockRef{}.Execute();
    NarrativeBlockRef{Ref<NarrativeFlowchart>(chart), ""}.Execute();
    EXPECT_TRUE(log.Lines().empty());
    chart.ExecuteBlock("Greeting");
    // No frame has passed, so Greeting is still at its first line; the second start is refused and
    // the first run goes on.
    chart.ExecuteBlock("Greeting");
    chart.ExecuteBlock("Lost");
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"NarrativeFlowchart on 'Grumlo': block 'Greeting' is already running",
                                        "NarrativeFlowchart on 'Grumlo': no block 'Lost'"}));
    // Stops the block in the middle of its say, without waiting for the line or a click.
    chart.StopAllBlocks();
    EXPECT_FALSE(chart.IsExecuting("Greeting"));
}

TEST_F(NarrativeFlowchartTest, BlocksThatExecuteEachOtherGoNoDeeperAndRunToTheirEnds) {
    Load(R"(
objects:
  - name: Door
    components: [{type: Door}]
  - name: Grumlo
    components:
      - type: NarrativeFlowchart
        blocks:
          - name: Ping
            commands:
              - execute: Pong
              - call: [{target: Door, op: Open}]
          - name: Pong
            commands:
              - execute: Ping
              - call:
                  - {target: Grumlo, op: ExecuteBlock, args: [Pong]}
                  - {target: Door, op: Open, args: [10]}
)");
    NarrativeFlowchart& chart = Chart();
    // Ping starts Pong, whose execute of Ping is refused with a warning, as Ping is still running.
    // Pong carries on: its call to start itself is refused too, then it opens the door by 10 and
    // ends. Ping resumes and opens by the default 1, which makes 11. A refused start thus skips
    // just that command, and blocks that name each other cannot recurse for ever.
    chart.ExecuteBlock("Ping");
    Run(3);
    EXPECT_EQ(world.FindFirst<Door>()->opened, 11);
    EXPECT_FALSE(chart.IsExecuting("Ping"));
    EXPECT_FALSE(chart.IsExecuting("Pong"));
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"NarrativeFlowchart on 'Grumlo': block 'Ping' is already running",
                                        "NarrativeFlowchart on 'Grumlo': block 'Pong' is already running"}));
}

TEST_F(NarrativeFlowchartTest, ABlockReferenceFromSceneDataStartsItsBlockAndAnEmptyOneDoesNothing) {
    std::string scene = kGrumlo;
    scene += R"(
  - name: Near
    components:
      - {type: Talker, dialogue: {flowchart: Grumlo, block: Farewell}}
  - name: Far
    components:
      - {type: Talker}
)";
    Load(scene);
    // Far has no dialogue set. It talks first, while nothing else could have started Farewell, so
    // the check below shows that an empty reference does nothing.
    world.Find("Far")->Get<Talker>()->Talk();
    EXPECT_FALSE(Chart().IsExecuting("Farewell"));
    const Talker& near = *world.Find("Near")->Get<Talker>();
    EXPECT_EQ(near.dialogue.flowchart.Get(), &Chart());
    EXPECT_EQ(near.dialogue.block, "Farewell");
    world.Find("Near")->Get<Talker>()->Talk();
    EXPECT_TRUE(Chart().IsExecuting("Farewell"));
    // Only the unknown key is reported, at its own column; the number given for block draws no
    // error. As the empty log at the end shows, load errors are returned and not logged.
    EXPECT_EQ(Errors("objects:\n  - name: X\n    components:\n      - {type: Talker, dialogue: {block: 3, "
                     "flow: X}}\n"),
              std::vector<std::string>{
                  "s.yaml:4:45: X: Talker.dialogue: unknown key 'flow' (expected flowchart, block)"});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NarrativeFlowchartTest, ASayWithoutAWriterIsSkippedWithAWarning) {
    Load(R"(
objects:
  - name: Mute
    components:
      - type: NarrativeFlowchart
        variables: [{name: done, bool: false}]
        blocks:
          - name: Talk
            commands:
              - {say: Hello, waitForClick: true}
              - {set: done, bool: true}
)");
    // No frame is run before the checks: with no writer the say is passed over together with its
    // waitForClick, and the set follows inside ExecuteBlock itself.
    Chart().ExecuteBlock("Talk");
    EXPECT_TRUE(Chart().GetBooleanVariable("done"));
    EXPECT_EQ(
        log.Lines(LogLevel::Warning),
        (std::vector<std::string>{"NarrativeFlowchart on 'Mute': no dialog writer, so 'Hello' is not said"}));
}

TEST_F(NarrativeFlowchartTest, BadCommandsAreSceneFileErrorsWithTheirPlace) {
    const std::vector<std::string> errors = Errors(R"(objects:
  - name: Grumlo
    components:
      - type: NarrativeFlowchart
        variables:
          - {name: a, int: 1, float: 2}
          - {int: 1}
        blocks:
          - name: B
            commands:
              - {say: Hi, wait: 1}
              - {set: a}
              - {wait: -1}
              - {waitForClick: true}
              - {wait: soon}
              - {shout: Hi}
              - call: [{target: Nowhere, op: Open}]
          - commands: []
)");
    // The column depends on the fault. A command or variable that is wrong as a whole is placed at
    // its opening brace (11:17), an unknown key at the key (16:18), and a value that cannot be
    // read or found at the value (15:24, 17:33). A negative wait does read as a number, so it is
    // reported for the whole command. waitForClick alone is refused because it only qualifies a
    // say.
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{
            "s.yaml:6:13: Grumlo: NarrativeFlowchart.variables[0]: a variable needs exactly one of int, "
            "float, string, bool (its type and starting value)",
            "s.yaml:7:13: Grumlo: NarrativeFlowchart.variables[1]: a NarrativeVariable needs 'name'",
            "s.yaml:11:17: Grumlo: NarrativeFlowchart.blocks[0].commands[0]: a command is exactly one of "
            "say, call, set, wait, execute",
            "s.yaml:12:17: Grumlo: NarrativeFlowchart.blocks[0].commands[1]: set needs exactly one of int, "
            "float, string, bool (the new value)",
            "s.yaml:13:17: Grumlo: NarrativeFlowchart.blocks[0].commands[2]: wait: expected seconds of 0 "
            "or more",
            "s.yaml:14:17: Grumlo: NarrativeFlowchart.blocks[0].commands[3]: a command is exactly one of "
            "say, call, set, wait, execute",
            "s.yaml:15:24: Grumlo: NarrativeFlowchart.blocks[0].commands[4].wait: expected a number",
            "s.yaml:16:18: Grumlo: NarrativeFlowchart.blocks[0].commands[5]: unknown key 'shout' (expected "
            "say, waitForClick, call, set, int, float, string, bool, wait, execute)",
            "s.yaml:17:33: Grumlo: NarrativeFlowchart.blocks[0].commands[6].call[0]: no object at path "
            "'Nowhere'",
            "s.yaml:18:13: Grumlo: NarrativeFlowchart.blocks[1]: a NarrativeBlock needs 'name'",
        }));
}

TEST_F(NarrativeFlowchartTest, ACopiedFlowchartKeepsItsBlocksAndVariables) {
    Load(kGrumlo);
    SceneObject& copy = world.Instantiate(Chart().GetObject());
    world.Frame(kDt);
    NarrativeFlowchart& chart = *copy.Get<NarrativeFlowchart>();
    ASSERT_EQ(chart.blocks.size(), 2u);
    // Six, because waitForClick is part of its say and not a command of its own.
    EXPECT_EQ(chart.blocks[0].commands.size(), 6u);
    EXPECT_EQ(chart.GetStringVariable("sceneToChange"), "yard");
    // The copy must speak through the writer among its own children. If it kept the original's,
    // both flowcharts would write into one label.
    EXPECT_EQ(chart.dialogWriter.Get(), copy.GetInChildren<DialogWriter>());
}

}  // namespace
}  // namespace gw
