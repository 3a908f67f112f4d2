#include "platform/screen.h"

#include <algorithm>

namespace gw {

void Screen::SetResolution(int width, int height, bool fullScreen) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    fullScreen_ = fullScreen;
}

}  // namespace gw
