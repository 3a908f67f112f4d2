#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// A stretch of a label's text in one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// The runs of a text with <b>…</b> markup; markers nest, an unclosed one runs to the end and a stray
// closing one is dropped, as TextLabel::PlainText drops them.
std::vector<TextRun> StyledRuns(std::string_view text);

// One laid-out line: its runs and its width.
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};

// Breaks runs into lines no wider than maxWidth where spaces allow (a word wider than that gets a line
// of its own), and at every newline. `measure` gives the width of a text in a style.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth,
                                 const std::function<float(std::string_view, bool bold)>& measure);

}  // namespace gw
