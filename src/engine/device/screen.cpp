// The device: the screen (resolution, full screen, cursor) and the publisher's advertising bridge.
// Headless, both are state that tests read, and each advert asked for is logged and counted.

#include "platform/screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace gw {

void Screen::Changed(int width, int height, bool fullScreen) {
    if (log_ == nullptr || (width == width_ && height == height_ && fullScreen == fullScreen_)) return;
    log_->Info(fmt::format("Screen: {} x {}, {}", width_, height_, fullScreen_ ? "full screen" : "windowed"));
}

void Screen::SetFullScreen(bool fullScreen) {
    const bool was = fullScreen_;
    fullScreen_ = fullScreen;
    Changed(width_, height_, was);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    const int oldWidth = width_, oldHeight = height_;
    const bool oldFullScreen = fullScreen_;
    ApplyResolution(width, height, fullScreen);
    Changed(oldWidth, oldHeight, oldFullScreen);
}

void Screen::ApplyResolution(int width, int height, bool fullScreen) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    fullScreen_ = fullScreen;
    if (!fullScreen || resolutions_.empty()) return;
    // In pixels off, width and height together (in 64 bits: sizes may be anything); the smaller wins a tie.
    const auto off = [&](const Resolution& r) {
        return std::llabs(static_cast<long long>(r.width) - width_) +
               std::llabs(static_cast<long long>(r.height) - height_);
    };
    const Resolution nearest =
        *std::min_element(resolutions_.begin(), resolutions_.end(),
                          [&](const Resolution& a, const Resolution& b) { return off(a) < off(b); });
    width_ = nearest.width;
    height_ = nearest.height;
}

void Screen::SetResolutions(std::vector<Resolution> resolutions) {
    std::erase_if(resolutions, [](const Resolution& r) { return r.width < 1 || r.height < 1; });
    std::sort(resolutions.begin(), resolutions.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    resolutions.erase(std::unique(resolutions.begin(), resolutions.end()), resolutions.end());
    resolutions_ = std::move(resolutions);
}

}  // namespace gw
