#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

typedef struct _cairo cairo_t;

namespace gw {

// Writes the map's text where it overlaps nothing written or marked before, trying a few places around
// the point it belongs to; a white halo keeps it readable over trails and walls. What is taken is filed in a
// grid of cells, so a label is compared with its neighbours only and a map of many events stays quick.
class MapLabels {
  public:
    struct Style {
        double size = 14;
        bool bold = false;
        Color color{0.133f, 0.133f, 0.133f, 1};
    };

    explicit MapLabels(cairo_t* cr);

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
    struct Cells {
        int left, top, right, bottom;  // inclusive
    };
    static Cells CellsOf(const Box& box);
    void Take(const Box& box);
    double Overlap(const Box& box) const;

    cairo_t* cr_;
    struct Taken {
        Box box;
        int column, row;  // its first cell
    };
    std::vector<Taken> taken_;
    std::vector<std::vector<uint32_t>> grid_;  // row by row: the taken boxes that reach into each cell
};

}  // namespace gw
