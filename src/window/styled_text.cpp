/*
 * Parses bold markup into runs and breaks runs into lines. StyledRuns strips the tags, Pieces cuts
 * the runs wherever a line may break or the style changes, and LayoutText fills lines with those
 * pieces, using the caller's measure for every width. Widths and maxWidth must therefore be in the
 * same unit.
 */
#include "window/styled_text.h"

#include <algorithm>

namespace gw {

std::vector<TextRun> StyledRuns(std::string_view text) {
    std::vector<TextRun> runs;
    int depth = 0;
    // A run starts only when a character needs it, so empty markup leaves no run and "a<b></b>b"
    // stays one.
    auto add = [&](char c) {
        const bool bold = depth > 0;
        if (runs.empty() || runs.back().bold != bold) runs.push_back({"", bold});
        runs.back().text += c;
    };
    while (!text.empty()) {
        if (text.starts_with("<b>")) {
            ++depth;
            text.remove_prefix(3);
        } else if (text.starts_with("</b>")) {
            if (depth > 0) --depth;
            text.remove_prefix(4);
        } else {
            add(text.front());
            text.remove_prefix(1);
        }
    }
    return runs;
}

namespace {

// A word with the space before it, split where the style changes.
struct Piece {
    // Spaces after a word stay at its end: "ab cd" becomes "ab " and "cd".
    std::string text;
    bool bold;
    bool startsWord;  // a line may break before it
    bool newline;     // a line ends before it
};

// Cuts at word starts, style changes and newlines. In "foo<b>bar</b>" the second piece does not
// start a word, so the two stay together on a line.
std::vector<Piece> Pieces(const std::vector<TextRun>& runs) {
    std::vector<Piece> pieces;
    // A break is allowed at the very start, so the first word counts as starting one.
    bool breakNext = true, newlineNext = false;
    for (const TextRun& run : runs) {
        for (char c : run.text) {
            if (c == '\n') {
                newlineNext = true;
                breakNext = true;
                continue;
            }
            if (c == ' ') breakNext = true;
            const bool starts = breakNext && c != ' ';
            if (pieces.empty() || starts || newlineNext || pieces.back().bold != run.bold) {
                pieces.push_back({"", run.bold, starts || pieces.empty(), newlineNext});
                newlineNext = false;
            }
            if (starts) breakNext = false;
            pieces.back().text += c;
        }
    }
    // A newline at the end has no character to carry it; the empty piece makes the last, empty
    // line.
    if (newlineNext) pieces.push_back({"", false, true, true});
    return pieces;
}

}  // namespace

std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth,
                                 const std::function<float(std::string_view, bool bold)>& measure) {
    // For text of spaces alone the search gives npos, and adding 1 wraps to 0, an empty view.
    auto trimmedRight = [](std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); };
    const std::vector<Piece> pieces = Pieces(runs);
    // A word's width without the spaces after it: what must fit for it to stay on the line.
    auto wordWidth = [&](size_t first) {
        // Adds up all pieces of the word, so one with mixed styles is judged whole.
        float width = 0;
        for (size_t i = first;
             i < pieces.size() && (i == first || (!pieces[i].startsWord && !pieces[i].newline)); ++i) {
            const bool last = i + 1 == pieces.size() || pieces[i + 1].startsWord || pieces[i + 1].newline;
            width += measure(last ? trimmedRight(pieces[i].text) : std::string_view(pieces[i].text),
                             pieces[i].bold);
        }
        return width;
    };
    // Even empty text yields one line.
    std::vector<TextLine> lines(1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        TextLine* line = &lines.back();
        // With characters 1 wide and a maxWidth of 5, "ab cd ef" holds 3 after "ab "; "cd" makes 5
        // and stays, then "ef" would make 8 and moves down. A line without runs takes its word at
        // any width.
        if (piece.newline ||
            (piece.startsWord && !line->runs.empty() && line->width + wordWidth(i) > maxWidth))
            line = &lines.emplace_back();
        std::string_view text = piece.text;
        // Spaces are dropped at the start of a line; a piece of nothing else becomes empty and is
        // skipped.
        if (line->runs.empty()) text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        if (text.empty()) continue;
        if (!line->runs.empty() && line->runs.back().bold == piece.bold) {
            line->runs.back().text += text;
        } else {
            line->runs.push_back({std::string(text), piece.bold});
        }
        line->width += measure(text, piece.bold);
    }
    // Spaces that end a line take no room.
    for (TextLine& line : lines) {
        if (line.runs.empty()) continue;
        TextRun& last = line.runs.back();
        const std::string_view kept = trimmedRight(last.text);
        // Both widths are measured before the resize, as `kept` views the text being cut.
        line.width -= measure(last.text, last.bold) - measure(kept, last.bold);
        last.text.resize(kept.size());
    }
    return lines;
}

}  // namespace gw
