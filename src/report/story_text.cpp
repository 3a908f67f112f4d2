/*
 * Turns a log line into story text. StoryText drops lines of dashes, lets WithoutRepeatedTag cut a
 * doubled name, then walks through the rest, skipping or rewriting the pieces it recognises at the
 * current position and copying all other bytes.
 */
#include "report/story_text.h"

#include <cctype>

namespace gw {

namespace {

bool WordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool OnlyDashes(std::string_view line) {
    const size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
    // An empty or blank line does not count as dashes, so it gives an empty story rather than
    // none.
    return first != std::string_view::npos &&
           line.substr(first, last - first + 1).find_first_not_of('-') == std::string_view::npos;
}

// "Keypad - Keypad accepted the code": the tag is the name the message starts with.
std::string_view WithoutRepeatedTag(std::string_view line) {
    const size_t dash = line.find(" - ");
    if (dash == std::string_view::npos || dash == 0) return line;
    const std::string_view tag = line.substr(0, dash), message = line.substr(dash + 3);
    // The name must end where the tag does: "Key - Keypad opened" keeps its tag, because 'p'
    // follows "Key".
    const bool repeated =
        message.starts_with(tag) && (message.size() == tag.size() || !WordChar(message[tag.size()]));
    return repeated ? message : line;
}

}  // namespace

std::optional<std::string> StoryText(std::string_view line) {
    if (OnlyDashes(line)) return std::nullopt;
    const std::string_view rest = WithoutRepeatedTag(line);
    std::string story;
    story.reserve(rest.size());
    for (size_t at = 0; at < rest.size();) {
        const std::string_view tail = rest.substr(at);
        if (tail.starts_with("<b>")) {
            at += 3;
        } else if (tail.starts_with("</b>")) {
            at += 4;
        } else if (tail.starts_with(" (Transform)")) {
            at += 12;
        } else if (tail.starts_with(" 's") && !story.empty() && WordChar(story.back()) &&
                   (tail.size() == 3 || !WordChar(tail[3]))) {
            // The test looks at the text written so far, so dropped markup does not get in the
            // way: "<b>Morty</b> 's key" becomes "Morty's key".
            story += "'s";
            at += 3;
        } else {
            story += rest[at++];
        }
    }
    return story;
}

}  // namespace gw
