/*
 * Runs the play command inside the test's own process, decodes the picture it wrote and averages
 * the colours of a part of it. Failures are gtest expectations, so a caller goes on.
 */
#include "shot_reading.h"

#include <gtest/gtest.h>

#include <sstream>

namespace gw {

std::shared_ptr<const Sprite> TakeShot(const PlayOptions& options) {
    std::ostringstream out, err;
    EXPECT_EQ(RunPlay(options, out, err), 0) << err.str();
    std::string error;
    auto shot = Sprite::FromFile(options.run.screenshot, "shot", 100, error);
    EXPECT_NE(shot, nullptr) << error;
    if (shot) {
        EXPECT_EQ(shot->Width(), 1280);
        EXPECT_EQ(shot->Height(), 720);
    }
    return shot;
}

Color MeanOf(const Sprite& shot, Region r) {
    Color sum{0, 0, 0, 0};
    int count = 0;
    // Edges are cut down to whole pixels and the far one is left out: 0.25 to 0.5 of 1280 is
    // columns 320 to 639.
    for (int y = int(r.top * float(shot.Height())); y < int(r.bottom * float(shot.Height())); ++y) {
        for (int x = int(r.left * float(shot.Width())); x < int(r.right * float(shot.Width())); ++x) {
            const Color c = shot.PixelAt(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
            ++count;
        }
    }
    if (count == 0) return sum;
    return {sum.r / float(count), sum.g / float(count), sum.b / float(count), 1};
}

}  // namespace gw
