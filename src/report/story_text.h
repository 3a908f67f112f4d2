#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gw {

// A log line as the story tells it: without the labels' <b> markup, names as a person writes them
// ("Morty's", "Player" for "Player (Transform)", a tag left out where the name after it repeats it), and
// nothing for a line made only of dashes, which separates rather than tells.
std::optional<std::string> StoryText(std::string_view line);

}  // namespace gw
