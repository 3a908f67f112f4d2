#include "platform/random.h"

namespace gw {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t((uint64_t(engine_()) * span) >> 32));
}

float Random::Range(float min, float max) {
    const double unit = double(engine_()) / double(std::mt19937::max());
    return float(double(min) + (double(max) - double(min)) * unit);
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // One draw per statement: the order of arguments in a call is the compiler's choice.
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const Vec3 p(x, y, z);
        if (Dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace gw
