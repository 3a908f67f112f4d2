/*
 * Draws the bar over itself by starting with a carriage return, and skips updates that come too
 * early or too soon after the last.
 */
#include "app/progress_bar.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace gw {

namespace {
constexpr int kWidth = 30;
constexpr auto kFirstShown = std::chrono::seconds(1);
constexpr auto kRedraw = std::chrono::milliseconds(100);
}  // namespace

void ProgressBar::Update(double done, double total) {
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < kFirstShown || now - lastDrawn_ < kRedraw) return;
    lastDrawn_ = now;
    const double part = total > 0 ? std::clamp(done / total, 0.0, 1.0) : 1.0;
    // Rounds down: 30 of 120 s is 0.25, so 7 of 30 cells are filled.
    const int filled = int(part * kWidth);
    out_ << fmt::format("\r[{}{}] {:3.0f}%  {:.1f} of {:.1f} s", std::string(size_t(filled), '#'),
                        std::string(size_t(kWidth - filled), '.'), part * 100, done, total)
         << std::flush;
    shown_ = true;
}

void ProgressBar::Clear() {
    if (!shown_) return;
    // Blanks the 30 cells plus 30 columns for the brackets and figures.
    out_ << '\r' << std::string(kWidth + 30, ' ') << '\r' << std::flush;
    shown_ = false;
}

}  // namespace gw
