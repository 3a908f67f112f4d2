#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace gw {

// Prints a run's log lines, optionally with the game time before each and with runs of the same line
// folded into one and a count ("... 57 more times, until 49.85 s").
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

    void Print(float time, std::string_view text);
    void Flush();  // the pending count of a folded run, if any

  private:
    std::ostream& out_;
    Style style_;
    std::string last_;
    int repeats_ = 0;  // of last_, beyond the one printed
    float lastTime_ = 0;
};

}  // namespace gw
