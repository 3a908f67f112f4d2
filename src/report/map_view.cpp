#include "report/map_view.h"

#include <algorithm>

namespace gw {

MapView::MapView(Vec2 minimum, Vec2 maximum, double left, double top, double width, double height)
    : minimum_(minimum), maximum_(maximum) {
    // A single point or a line still gets a view: a metre at least each way.
    const double spanX = std::max(1.0, double(maximum.x - minimum.x));
    const double spanZ = std::max(1.0, double(maximum.y - minimum.y));
    scale_ = std::min(width / spanX, height / spanZ);
    originX_ = left + (width - (maximum.x - minimum.x) * scale_) / 2;
    originY_ = top + (height - (maximum.y - minimum.y) * scale_) / 2;
}

}  // namespace gw
