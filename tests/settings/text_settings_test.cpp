/*
 * Checks how integer variables of a flowchart reach dialog writers and text labels through the
 * four operations of one settings component. The fixture loads the same flowchart and text objects
 * for each test, and the test supplies only the settings component, which decides what is wired
 * up. The tests then call operations and read back speeds, sizes and the log.
 */
#include "settings/text_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/world.h"
#include "support/scene_text.h"

namespace gw {
namespace {

struct TextSettingsTest : ::testing::Test {
    World world;
    LogCapture log{world.GetLog()};

    // The types are registered here, before a test calls Load, because the scene text names its
    // components by type.
    TextSettingsTest() {
        for (const TypeInfo* type : {&TypeOf<TextLabel>(), &TypeOf<DialogWriter>(),
                                     &TypeOf<NarrativeFlowchart>(), &TypeOf<TextSettings>()})
            world.Types().Add(*type);
    }
    // The argument is spliced in as the single item of the component list, so it has to be a YAML
    // flow mapping on one line; a line break could upset the indentation around it.
    void Load(const std::string& settings) {
        LoadSceneText(world, R"(
objects:
  - name: Flow
    components:
      - type: NarrativeFlowchart
        variables:
          - {name: textSpeed, int: 45}
          - {name: textSize, int: 30}
          - {name: spookyTextSize, int: 50}
          - {name: cutsceneTextSize, int: 20}
  - name: Say
    components: [{type: TextLabel}, {type: DialogWriter}]
  - name: Whisper
    components: [{type: TextLabel}, {type: DialogWriter}]
  - name: Spooky
    components: [{type: TextLabel}]
  - name: Cutscene
    components: [{type: TextLabel}]
  - name: Settings
    components:
      - )" + settings + "\n");
    }
    TextSettings& Settings() const { return *world.Find("Settings")->Get<TextSettings>(); }
    float Speed(const char* name) const { return world.Find(name)->Get<DialogWriter>()->writingSpeed; }
    float Size(const char* name) const { return world.Find(name)->Get<TextLabel>()->FontSize(); }
};

TEST_F(TextSettingsTest, EachOperationAppliesItsVariable) {
    Load(
        "{type: TextSettings, settingsFlow: Flow, writerTexts: [Say, Whisper], texts: [Say, Whisper], "
        "spookyText: Spooky, cutsceneText: Cutscene}");
    Settings().ChangeWriterSpeed();
    EXPECT_EQ(Speed("Say"), 45);
    EXPECT_EQ(Speed("Whisper"), 45);
    // 36 is the size of a label the scene gives none, so it marks a label not yet touched here and
    // below.
    EXPECT_EQ(Size("Say"), 36);  // each operation applies only its own
    Settings().ChangeTextSize();
    EXPECT_EQ(Size("Say"), 30);
    EXPECT_EQ(Size("Whisper"), 30);
    EXPECT_EQ(Size("Spooky"), 36);
    Settings().ChangeSpookyTextSize();
    EXPECT_EQ(Size("Spooky"), 50);
    EXPECT_EQ(Size("Cutscene"), 36);
    Settings().ChangeCutsceneTextSize();
    EXPECT_EQ(Size("Cutscene"), 20);

    // Later values of the variables are read at each call.
    world.Find("Flow")->Get<NarrativeFlowchart>()->SetIntegerVariable("textSpeed", 0);
    Settings().ChangeWriterSpeed();
    EXPECT_EQ(Speed("Say"), 0);
    EXPECT_TRUE(log.Lines().empty());
}

// Applied as 0, a missing or mistyped variable would make the text vanish.
TEST_F(TextSettingsTest, AMissingOrMistypedVariableKeepsTheValueAndIsWarnedOfOnce) {
    Load("{type: TextSettings, settingsFlow: Flow, writerTexts: [Say, Whisper], texts: [Say, Whisper]}");
    Settings().ChangeTextSize();
    // Moving the size off its initial 36 first lets the later checks tell a kept value from one
    // reset to the default.
    ASSERT_EQ(Size("Say"), 30);
    std::vector<NarrativeVariable>& variables = world.Find("Flow")->Get<NarrativeFlowchart>()->variables;
    // Replacing the whole list sets up both cases at once: textSize is gone, and textSpeed is now
    // a float.
    variables = {{"textSpeed", 45.0f}};
    // Two rounds make four failing calls, yet only two warnings are expected, one for each
    // variable.
    for (int i = 0; i < 2; ++i) {
        Settings().ChangeTextSize();
        Settings().ChangeWriterSpeed();
    }
    EXPECT_EQ(Size("Say"), 30);
    EXPECT_EQ(Size("Whisper"), 30);
    // No speed was applied before the list changed, so the writer still has its initial 60.
    EXPECT_EQ(Speed("Say"), 60);
    EXPECT_EQ(
        log.Lines(LogLevel::Warning),
        (std::vector<std::string>{
            "TextSettings on 'Settings' keeps the current value: 'Flow' has no variable \"textSize\"",
            "TextSettings on 'Settings' keeps the current value: \"textSpeed\" on 'Flow' holds a float, "
            "not an int"}));
    EXPECT_EQ(log.Lines().size(), 2u) << "the flowchart itself is not asked";
}

TEST_F(TextSettingsTest, NothingToApplyToDoesNothingAndNoFlowchartSaysSo) {
    Load("{type: TextSettings, writerTexts: [Say], spookyText: Spooky}");
    // Neither texts nor cutsceneText is set, and there is no flowchart either. The empty log shows
    // that having no target wins over having no flowchart.
    Settings().ChangeTextSize();
    Settings().ChangeCutsceneTextSize();
    EXPECT_TRUE(log.Lines().empty());
    // These two operations do have targets, so the absent flowchart is now reported, once for each
    // variable, and the values stay as they were.
    Settings().ChangeWriterSpeed();
    Settings().ChangeSpookyTextSize();
    EXPECT_EQ(Speed("Say"), 60);
    EXPECT_EQ(Size("Spooky"), 36);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{
                  "TextSettings on 'Settings' has no flowchart to read \"textSpeed\" from",
                  "TextSettings on 'Settings' has no flowchart to read \"spookyTextSize\" from"}));
}

}  // namespace
}  // namespace gw
