/*
 * Feeds a table of raw game log lines to StoryText and compares the optional string it returns,
 * where nullopt means the line has no place in the story.
 */
#include "report/story_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gw {
namespace {

// The game's own lines, as the story tells them.
TEST(StoryTextTest, TellsLinesWithoutMarkupAndWithNamesAsWritten) {
    struct Case {
        const char* line;
        std::optional<std::string> story;
    };
    // A leading name and dash go only when the text after them starts with that same whole word,
    // so 'Keypads' keeps its prefix. A line of nothing but dashes, even indented, gives nullopt,
    // while an empty line gives an empty string.
    const Case cases[] = {
        {"Grocery list, item one: buy <b>4</b> eggs and do not tell Grumlo.",
         "Grocery list, item one: buy 4 eggs and do not tell Grumlo."},
        {"<b>x<b>y</b>z</b>", "xyz"},
        {"AI Behaviour - Brenda is now fleeing from Player (Transform).",
         "AI Behaviour - Brenda is now fleeing from Player."},
        {"AI Hide Behaviour - Excluding BehindHouse (Transform) from Morty 's hidingSpots list.",
         "AI Hide Behaviour - Excluding BehindHouse from Morty's hidingSpots list."},
        {"Grumlo says 'so long'", "Grumlo says 'so long'"},  // a quote, not a possessive
        {"Keypad - Keypad accepted the code 497", "Keypad accepted the code 497"},
        {"Keypad - Keypads differ", "Keypad - Keypads differ"},  // another name
        {"Kill Player - BearTrap killed Player", "Kill Player - BearTrap killed Player"},
        {"---------------------------", std::nullopt},
        {"  ---", std::nullopt},
        {"--> this way", "--> this way"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoryText(c.line), c.story) << c.line;
}

}  // namespace
}  // namespace gw
