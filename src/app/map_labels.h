#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

typedef struct _cairo cairo_t;

namespace gw {

// Writes the map's text where it overlaps nothing written or marked before, trying a few places around
// the point it belongs to; a white halo keeps it readable over trails and walls.
class MapLabels {
  public:
    struct Style {
        double size = 14;
        bool bold = false;
        Color color{0.133f, 0.133f, 0.133f, 1};
    };

    explicit MapLabels(cairo_t* cr) : cr_(cr) {}

    // Keeps labels off a marker drawn around (x, y).
    void Reserve(double x, double y, double radius);
    // Places text near (x, y), outside a circle of the given radius around it.
    void Place(const std::string& text, double x, double y, double radius, const Style& style);
    // Writes text with its baseline starting at (x, y), wherever that is.
    void Write(const std::string& text, double x, double y, const Style& style);

  private:
    struct Box {
        double left, top, right, bottom;
    };
    double Overlap(const Box& box) const;

    cairo_t* cr_;
    std::vector<Box> taken_;
};

}  // namespace gw
