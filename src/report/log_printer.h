#pragma once

#include <cstddef>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gw {

// Prints a run's log lines, optionally with the game time before each and with runs of the same line
// folded into one and a count ("... 57 more times (Gus), until 49.85 s") right under the line it folds.
// Lines that name a speaker (an NPC) fold by speaker, so that two NPCs repeating themselves in turn both
// fold. What others say meanwhile waits under the line printed last while it may still repeat: until
// kRepeatSeconds of the run's clock (Tick) after it came, and once it has repeated, until the waiting
// line has waited kHoldSeconds; or until kHeldLines lines wait. Then the count so far is printed, and
// the line, said again, starts a count of its own. A run across scenes prints each scene's lines under
// its heading, at most a limited number of them when asked.
class LogPrinter {
  public:
    static constexpr double kRepeatSeconds = 1;
    static constexpr double kHoldSeconds = 5;
    static constexpr size_t kHeldLines = 200;

    struct Style {
        bool timestamps = false;
        bool foldRepeats = false;  // and the lines as the story tells them (StoryText)
    };

    LogPrinter(std::ostream& out, Style style) : out_(out), style_(style) {}
    ~LogPrinter() { Flush(); }
    LogPrinter(const LogPrinter&) = delete;
    LogPrinter& operator=(const LogPrinter&) = delete;

    // The names a line is told by; lines naming none fold among themselves.
    void SetSpeakers(std::vector<std::string> names) { speakers_ = std::move(names); }
    // At most `lines` lines a section, the cut ones counted at its end with where the full log is.
    void LimitSections(size_t lines, std::string fullLog) {
        sectionLines_ = lines;
        fullLog_ = std::move(fullLog);
    }
    void Print(float time, std::string_view text);
    // The run's clock, in seconds that go on while the game's time stands still: lines held longer than
    // kHoldSeconds go out.
    void Tick(double clock);
    void Heading(std::string_view title);  // ends the section before it
    // The pending counts of folded runs, if any, and how many lines the section's limit cut.
    void Flush();

  private:
    struct Fold {
        std::string speaker;
        std::string last;   // the line that repeats count against
        bool open = false;  // last may still repeat: its line is held, or the last one written
        int repeats = 0;    // of last, beyond the one printed
        float lastTime = 0;
    };
    struct Held {
        std::string line;
        double since = 0;  // the clock when it came
        int fold = -1;     // the open fold whose line this is
    };

    std::string_view SpeakerOf(std::string_view text) const;
    int FoldOf(std::string_view speaker);
    void Close(int fold);
    void Release();  // what need not, or may no longer, wait under a repeating line
    bool Repeating(int fold) const { return fold >= 0 && folds_[size_t(fold)].repeats > 0; }
    void Emit(const std::string& line);

    std::ostream& out_;
    Style style_;
    std::vector<std::string> speakers_;
    size_t sectionLines_ = 0;  // 0: no limit
    std::string fullLog_;
    std::vector<Fold> folds_;  // one per speaker heard since the last heading, in the order first heard
    std::deque<Held> held_;    // lines waiting under a repeating one, in order
    int written_ = -1;         // the open fold whose line was written last, if any
    double writtenSince_ = 0;  // when that line came
    double clock_ = 0;
    size_t sectionPrinted_ = 0, sectionCut_ = 0;
};

}  // namespace gw
