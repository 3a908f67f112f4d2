#include "app/log_printer.h"

#include <fmt/format.h>

namespace gw {

void LogPrinter::Print(float time, std::string_view text) {
    if (style_.foldRepeats && text == last_) {
        ++repeats_;
        lastTime_ = time;
        return;
    }
    Flush();
    if (style_.timestamps) out_ << fmt::format("{:7.2f} s  ", time);
    out_ << text << '\n';
    last_ = text;
    lastTime_ = time;
}

void LogPrinter::Flush() {
    if (repeats_ == 0) return;
    if (style_.timestamps) out_ << "           ";
    out_ << fmt::format("... {} more time{}, until {:.2f} s\n", repeats_, repeats_ == 1 ? "" : "s", lastTime_);
    repeats_ = 0;
}

}  // namespace gw
