// The device: the screen (resolution, full screen, cursor) and the publisher's advertising bridge.
// Headless, both are state that tests read, and each advert asked for is logged and counted.

#include "platform/screen.h"

#include <algorithm>

namespace gw {

void Screen::SetResolution(int width, int height, bool fullScreen) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    fullScreen_ = fullScreen;
}

}  // namespace gw
