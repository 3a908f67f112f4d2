#pragma once

#include <cstdint>

namespace gw {

// Frame lengths are floats, so clocks that add them up miss a deadline by rounding alone; a deadline
// this close (seconds) counts as reached, which keeps a 0.2 s wait over ten 0.02 s frames at ten.
inline constexpr double kClockTolerance = 1e-6;
// The same for time summed in a float by game code: five 0.02 s steps add up to 0.099999994.
inline constexpr float kFloatSumTolerance = 1e-5f;

// The world's clocks, sampled once at the start of each frame.
struct Time {
    float now = 0;         // scaled game time since start, seconds
    float delta = 0;       // scaled seconds of this frame; the physics step length inside physics steps
    float frameDelta = 0;  // scaled seconds of this frame, inside physics steps too: what routines step by
    float realNow = 0;     // real seconds since start
    float realDelta = 0;   // real seconds of this frame
    float timeScale = 1;
    float physicsStep = 0.02f;
    uint64_t frameCount = 0;  // frames begun so far; 1 during the first frame

    // Clocks kept in double so that long runs do not drift; the floats above are read from them.
    double nowPrecise = 0;
    double realPrecise = 0;
};

}  // namespace gw
