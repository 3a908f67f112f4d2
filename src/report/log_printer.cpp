/*
 * Turns log lines into printed ones, folding repeats when the style asks. Print matches a line
 * against its speaker's fold and otherwise queues it in held_; Release, run by Print and Tick,
 * moves lines from the queue to Emit, which applies the section limit. Close ends a fold and
 * places its count. Folds are referred to by index from held_ and written_, so folds_ only grows
 * until Heading has flushed everything.
 */
#include "report/log_printer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "report/story_text.h"

namespace gw {

namespace {

bool WordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Whether name stands in text as a word of its own.
bool Names(std::string_view text, std::string_view name) {
    if (name.empty()) return false;
    // Goes on after a match inside a longer word: "Ann" in "Annabel Ann" is refused at 0 and
    // accepted at 8.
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
        // Strictly less, so of two names starting at the same place the one listed first wins.
        if (at < first) {
            first = at;
            speaker = name;
        }
    }
    return speaker;
}

int LogPrinter::FoldOf(std::string_view speaker) {
    auto fold =
        std::find_if(folds_.begin(), folds_.end(), [&](const Fold& f) { return f.speaker == speaker; });
    if (fold == folds_.end()) fold = folds_.insert(folds_.end(), Fold{std::string(speaker)});
    return int(fold - folds_.begin());
}

void LogPrinter::Print(float time, std::string_view raw) {
    std::optional<std::string> story;
    if (style_.foldRepeats) {
        story = StoryText(raw);
        if (!story) return;
    }
    const std::string_view text = story ? std::string_view(*story) : raw;
    std::string line =
        (style_.timestamps ? fmt::format("{:7.2f} s  ", time) : std::string()) + std::string(text);
    if (!style_.foldRepeats) {
        Emit(line);
        return;
    }
    const int index = FoldOf(SpeakerOf(text));
    // Compares the text without its timestamp, which would make every line differ.
    if (Fold& fold = folds_[size_t(index)]; fold.open && text == fold.last) {
        ++fold.repeats;
        fold.lastTime = time;
        return;
    }
    // Ends the speaker's earlier line before the new one is queued, so at most one held line
    // carries this index and Close finds the right one.
    Close(index);
    held_.push_back({std::move(line), clock_, index});
    Fold& fold = folds_[size_t(index)];
    fold.last = text;
    fold.open = true;
    fold.lastTime = time;
    Release();
}

void LogPrinter::Tick(double clock) {
    clock_ = clock;
    Release();
}

void LogPrinter::Close(int index) {
    Fold& fold = folds_[size_t(index)];
    if (!fold.open) return;
    fold.open = false;
    const auto anchor =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.fold == index; });
    if (anchor != held_.end()) anchor->fold = -1;
    if (fold.repeats > 0) {
        std::string count =
            fmt::format("{}... {} more time{}{}, until {:.2f} s", style_.timestamps ? "           " : "",
                        fold.repeats, fold.repeats == 1 ? "" : "s",
                        fold.speaker.empty() ? "" : " (" + fold.speaker + ")", fold.lastTime);
        // The count takes its line's arrival time and no fold of its own, so it follows directly
        // and nothing waits under it.
        if (anchor != held_.end())
            held_.insert(anchor + 1, {std::move(count), anchor->since});
        else
            Emit(count);  // its line is the last written
        fold.repeats = 0;
    }
    if (written_ == index) written_ = -1;
}

void LogPrinter::Release() {
    while (!held_.empty()) {
        // After a line that came at 10 and has not repeated, the next goes out at 11; if it has
        // repeated, a line held since 10.4 goes out at 15.4.
        const bool waiting =
            written_ >= 0 && (Repeating(written_) ? clock_ - held_.front().since < kHoldSeconds
                                                  : clock_ - writtenSince_ < kRepeatSeconds);
        if (waiting && held_.size() <= kHeldLines) return;
        // Writes the count of the last line while it is still directly above.
        if (written_ >= 0) Close(written_);
        Emit(held_.front().line);
        written_ = held_.front().fold;
        writtenSince_ = held_.front().since;
        held_.pop_front();
    }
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
    out_ << '\n' << title << '\n';
}

void LogPrinter::Flush() {
    // Folds close before the queue is written, so that each count still lands under its own line.
    for (size_t i = 0; i < folds_.size(); ++i)
        Close(int(i));
    for (; !held_.empty(); held_.pop_front())
        Emit(held_.front().line);
    written_ = -1;
    if (sectionCut_ > 0) {
        out_ << fmt::format("... and {} more line{}{}\n", sectionCut_, sectionCut_ == 1 ? "" : "s",
                            fullLog_.empty() ? "" : " in " + fullLog_);
    }
    sectionPrinted_ = sectionCut_ = 0;
}

}  // namespace gw
