#pragma once

#include <ostream>
#include <string>

namespace gw {

// Writes what the current GL framebuffer holds, `width` x `height` pixels from its bottom left, as a PNG;
// false and a one-line reason when the picture cannot be made.
bool WriteScreenshot(std::ostream& out, int width, int height, std::string& error);

}  // namespace gw
