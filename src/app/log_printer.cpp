/*
 * Each line goes to the fold of its speaker, which either counts it as a repeat or closes its
 * pending count and prints the line. Both lines and counts pass through Emit, which applies the
 * section's limit. A heading flushes the section and starts again with no folds.
 */
#include "app/log_printer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace gw {

namespace {

bool WordChar(char c) {
    // The cast matters because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Whether name stands in text as a word of its own.
bool Names(std::string_view text, std::string_view name) {
    if (name.empty()) return false;
    // Looks on after a rejected hit: in "Gusto Gus" the first Gus runs into a letter, the second
    // stands alone.
    for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at == 0 || !WordChar(text[at - 1])) && (end == text.size() || !WordChar(text[end]))) return true;
    }
    return false;
}

}  // namespace

std::string_view LogPrinter::SpeakerOf(std::string_view text) const {
    // The earliest name in the line: "Gus sees Brenda" is Gus's.
    std::string_view speaker;
    size_t first = std::string_view::npos;
    for (const std::string& name : speakers_) {
        if (!Names(text, name)) continue;
        const size_t at = text.find(name);
        if (at < first) {
            first = at;
            speaker = name;
        }
    }
    return speaker;
}

void LogPrinter::Print(float time, std::string_view text) {
    const std::string_view speaker = SpeakerOf(text);
    auto fold =
        std::find_if(folds_.begin(), folds_.end(), [&](const Fold& f) { return f.speaker == speaker; });
    if (fold == folds_.end()) fold = folds_.insert(folds_.end(), Fold{std::string(speaker)});
    const int index = int(fold - folds_.begin());
    if (style_.foldRepeats && fold->heard && text == fold->last) {
        ++fold->repeats;
        fold->lastTime = time;
        return;
    }
    // Comes before the new line, so the count follows the run it belongs to. Close may reset
    // printed_, which is therefore set last.
    Close(index);
    Emit((style_.timestamps ? fmt::format("{:7.2f} s  ", time) : std::string()) + std::string(text));
    Fold& heard = folds_[size_t(index)];
    heard.last = text;
    heard.heard = true;
    heard.lastTime = time;
    printed_ = index;
}

void LogPrinter::Close(int index) {
    Fold& fold = folds_[size_t(index)];
    if (fold.repeats == 0) return;
    // The speaker is named when this fold's line was not the last printed, since the count would
    // then seem to belong to another line.
    const std::string whose = printed_ == index || fold.speaker.empty() ? "" : " (" + fold.speaker + ")";
    // The blanks match the width of a timestamp: seven for the number and four for " s  ".
    Emit(fmt::format("{}... {} more time{}{}, until {:.2f} s", style_.timestamps ? "           " : "",
                     fold.repeats, fold.repeats == 1 ? "" : "s", whose, fold.lastTime));
    fold.repeats = 0;
    printed_ = -1;
}

void LogPrinter::Emit(const std::string& line) {
    if (sectionLines_ > 0 && sectionPrinted_ >= sectionLines_) {
        ++sectionCut_;
        return;
    }
    ++sectionPrinted_;
    out_ << line << '\n';
}

void LogPrinter::Heading(std::string_view title) {
    Flush();
    folds_.clear();
    printed_ = -1;
    out_ << '\n' << title << '\n';
}

void LogPrinter::Flush() {
    // Runs before the cut is reported, because these counts may themselves fall to the limit and
    // raise sectionCut_.
    for (size_t i = 0; i < folds_.size(); ++i)
        Close(int(i));
    if (sectionCut_ > 0) {
        out_ << fmt::format("... and {} more line{}{}\n", sectionCut_, sectionCut_ == 1 ? "" : "s",
                            fullLog_.empty() ? "" : " in " + fullLog_);
    }
    sectionPrinted_ = sectionCut_ = 0;
}

}  // namespace gw
