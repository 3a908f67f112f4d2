#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gw {

// Prints a run's log lines, optionally with the game time before each and with runs of the same line
// folded into one and a count ("... 57 more times, until 49.85 s"). Lines that name a speaker (an NPC)
// fold by speaker, so that two NPCs repeating themselves in turn both fold; a count that lands after
// other lines names its speaker. A run across scenes prints each scene's lines under its heading, at most
// a limited number of them when asked.
class LogPrinter {
  public:
    struct Style {
        bool timestamps = false;
        bool foldRepeats = false;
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
    void Heading(std::string_view title);  // ends the section before it
    // The pending counts of folded runs, if any, and how many lines the section's limit cut.
    void Flush();

  private:
    struct Fold {
        std::string speaker;
        std::string last;
        bool heard = false;  // last is a line printed
        int repeats = 0;     // of last, beyond the one printed
        float lastTime = 0;
    };

    std::string_view SpeakerOf(std::string_view text) const;
    void Close(int fold);
    void Emit(const std::string& line);

    std::ostream& out_;
    Style style_;
    std::vector<std::string> speakers_;
    size_t sectionLines_ = 0;  // 0: no limit
    std::string fullLog_;
    std::vector<Fold> folds_;  // one per speaker heard since the last heading, in the order first heard
    int printed_ = -1;         // the fold whose line was printed last, if any
    size_t sectionPrinted_ = 0, sectionCut_ = 0;
};

}  // namespace gw
