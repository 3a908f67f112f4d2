#pragma once

#include <memory>
#include <string>

#include "app/play_command.h"
#include "platform/math.h"
#include "platform/sprite.h"

namespace gw {

// A part of a picture, in fractions of its width and height.
struct Region {
    float left, top, right, bottom;
};

// A picture `play` took, decoded; null (with a test failure saying why) when the run or the file failed.
// It is the window's full 1280 x 720.
std::shared_ptr<const Sprite> TakeShot(const PlayOptions& options);

// The mean colour of a region, and the share of its pixels that pass a test.
Color MeanOf(const Sprite& shot, Region r);
template <class Test>
float ShareOf(const Sprite& shot, Region r, Test test) {
    int passing = 0, count = 0;
    for (int y = int(r.top * float(shot.Height())); y < int(r.bottom * float(shot.Height())); ++y) {
        for (int x = int(r.left * float(shot.Width())); x < int(r.right * float(shot.Width())); ++x) {
            passing += test(shot.PixelAt(x, y)) ? 1 : 0;
            ++count;
        }
    }
    return count == 0 ? 0 : float(passing) / float(count);
}

}  // namespace gw
