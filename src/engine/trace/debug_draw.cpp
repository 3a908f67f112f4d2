#include "platform/debug_draw.h"

#include <algorithm>

namespace gw {

void DebugDraw::Line(Vec3 from, Vec3 to, Color color, float duration) {
    const DebugLine line{from, to, color, now_, duration < 0 ? 0 : duration};
    lines_.push_back(line);
    if (listener_) listener_(line);
}

void DebugDraw::Ray(Vec3 origin, Vec3 direction, Color color, float duration) {
    Line(origin, origin + direction, color, duration);
}

void DebugDraw::Expire() {
    // A line drawn for 0 seconds shows for the frame it was drawn in.
    std::erase_if(lines_, [this](const DebugLine& l) { return l.start + l.duration < now_; });
}

}  // namespace gw
