#pragma once

#include <functional>
#include <vector>

#include "platform/math.h"

namespace gw {

struct DebugLine {
    Vec3 from{0};
    Vec3 to{0};
    Color color;
    float start = 0;     // scaled time it was drawn
    float duration = 0;  // seconds it stays; 0 = this frame only
};

// Lines and rays drawn for a time in development views. Headless, they are only
// recorded: the trace and the map read them.
class DebugDraw {
  public:
    using Listener = std::function<void(const DebugLine&)>;

    explicit DebugDraw(const float& now) : now_(now) {}

    void Line(Vec3 from, Vec3 to, Color color = Color::White(), float duration = 0);
    void Ray(Vec3 origin, Vec3 direction, Color color = Color::White(), float duration = 0);

    // Lines still showing at the current time.
    const std::vector<DebugLine>& Showing() const { return lines_; }
    void Expire();  // drop lines whose time is over; the world calls it each frame
    void SetListener(Listener listener) { listener_ = std::move(listener); }

  private:
    const float& now_;
    std::vector<DebugLine> lines_;
    Listener listener_;
};

}  // namespace gw
