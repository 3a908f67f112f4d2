#include "window/styled_text.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

TEST(StyledRunsTest, SplitsTheTextWhereBoldBeginsAndEnds) {
    const struct {
        std::string_view text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", false}}},
        {"<b>BUSTED</b>", {{"BUSTED", true}}},
        {"a <b>b</b> c", {{"a ", false}, {"b", true}, {" c", false}}},
        {"<b>x<b>y</b>z</b>w", {{"xyz", true}, {"w", false}}},  // nested
        {"<b>open", {{"open", true}}},
        {"stray</b> end", {{"stray end", false}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyledRuns(c.text), c.runs) << c.text;
}

// Every character one unit wide, bold ones two: what wraps where is plain to see.
float Measure(std::string_view text, bool bold) {
    return float(text.size()) * (bold ? 2.0f : 1.0f);
}

std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> texts;
    for (const TextLine& line : lines) {
        std::string text;
        for (const TextRun& run : line.runs)
            text += run.bold ? "[" + run.text + "]" : run.text;
        texts.push_back(text);
    }
    return texts;
}

TEST(LayoutTextTest, WrapsAtSpacesWithinTheWidthAndBreaksAtNewlines) {
    const auto lines = LayoutText(StyledRuns("the police are <b>coming</b> now"), 16, Measure);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"the police are", "[coming] now"}));
    EXPECT_EQ(lines[0].width, 14);  // the space that ends a line takes no room
    EXPECT_EQ(lines[1].width, 16);

    EXPECT_EQ(Texts(LayoutText(StyledRuns("one\ntwo"), 100, Measure)),
              (std::vector<std::string>{"one", "two"}));
    // A word wider than the line gets a line of its own rather than being lost.
    EXPECT_EQ(Texts(LayoutText(StyledRuns("a enormousword b"), 5, Measure)),
              (std::vector<std::string>{"a", "enormousword", "b"}));
}

TEST(LayoutTextTest, AWordThatChangesStyleInsideStaysWhole) {
    EXPECT_EQ(Texts(LayoutText(StyledRuns("xx half<b>bold</b>"), 12, Measure)),
              (std::vector<std::string>{"xx", "half[bold]"}));
}

}  // namespace
}  // namespace gw
