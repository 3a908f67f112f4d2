#pragma once

#include "platform/math.h"

namespace gw {

// Fits a top-down rectangle of the world (x to the right, +z up) into a rectangle of the picture,
// keeping metres square.
class MapView {
  public:
    // minimum and maximum are world x and z; the area is in picture units (pixels).
    MapView(Vec2 minimum, Vec2 maximum, double left, double top, double width, double height);

    double X(Vec3 world) const { return originX_ + (world.x - minimum_.x) * scale_; }
    double Y(Vec3 world) const { return originY_ + (maximum_.y - world.z) * scale_; }
    double Scale() const { return scale_; }  // picture units per metre

  private:
    Vec2 minimum_, maximum_;
    double scale_ = 1, originX_ = 0, originY_ = 0;
};

}  // namespace gw
