/*
 * Tests a text label through its setters, through an operation called by name and through its type
 * description. Every test starts with a fresh world and one label on an object called 'Note', and
 * the log capture picks up the warning a refused setting leaves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_label.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace gw {
namespace {

struct TextLabelTest : ::testing::Test {
    World world;
    LogCapture log{world.GetLog()};
    TextLabel& label = world.CreateObject("Note").AddComponent<TextLabel>();
};

TEST_F(TextLabelTest, PlainTextDropsOnlyTheBoldMarkers) {
    struct Case {
        std::string text, plain;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"plain", "plain"},
        {"The code has <b>7</b> digits", "The code has 7 digits"},
        {"<b>a</b><b>b</b>", "ab"},
        {"a < b and c </b", "a < b and c </b"},  // not markers
        {"<i>kept</i> <B>kept</B>", "<i>kept</i> <B>kept</B>"},
        {"<<b>b>", "<b>"},  // one pass: what the removal joins stays
    };
    for (const Case& c : cases) {
        // One label serves all the cases, so each SetText also has to replace what the case before
        // it left.
        label.SetText(c.text);
        EXPECT_EQ(label.Text(), c.text);
        EXPECT_EQ(label.PlainText(), c.plain) << c.text;
    }
}

TEST_F(TextLabelTest, FontSizeRefusesNonsenseAndTextIsAnOperation) {
    EXPECT_FLOAT_EQ(label.FontSize(), 36);
    label.SetFontSize(20);
    EXPECT_FLOAT_EQ(label.FontSize(), 20);
    label.SetFontSize(-4);
    // The refused -4 leaves the 20 set just before, not the initial 36.
    EXPECT_FLOAT_EQ(label.FontSize(), 20);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"TextLabel on 'Note' refuses font size -4; it stays 20"});

    const std::vector<Value> args{"3"};
    CallOperation(label, "SetText", args);
    EXPECT_EQ(label.Text(), "3");
    const FieldInfo* fontSize = TypeOf<TextLabel>().FindField("fontSize");
    ASSERT_NE(fontSize, nullptr);
    EXPECT_EQ(fontSize->defaultValue, Value(36.0f));
    // Setting through the description reaches the same size the getter reads.
    EXPECT_TRUE(fontSize->set(label, Value(48.0f)));
    EXPECT_FLOAT_EQ(label.FontSize(), 48);
}

}  // namespace
}  // namespace gw
