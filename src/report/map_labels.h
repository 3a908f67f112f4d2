#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "report/map_label_layout.h"

typedef struct _cairo cairo_t;

namespace gw {

// Writes the map's text where it overlaps no other text and no mark, near the point it belongs to or
// joined to it by a thin line; a white halo keeps it readable over trails and walls. Labels are written
// last, the most important first, so that what finds no room is the least important; the count of those
// left out is kept for the legend to tell.
class MapLabels {
  public:
    struct Style {
        double size = 14;
        bool bold = false;
        Color color{0.133f, 0.133f, 0.133f, 1};
    };
    // Which labels get their pick first.
    enum class Rank { Story, Cast, Minigame, Prop, Place, Scenery };

    // Labels stay inside the bounds (picture units).
    MapLabels(cairo_t* cr, const MapLabelLayout::Box& bounds);

    // Keeps labels off a mark drawn around (x, y), or off a box.
    void Reserve(double x, double y, double radius);
    void Reserve(const MapLabelLayout::Box& box) { layout_.Reserve(box); }
    // Asks for text near (x, y), outside a circle of the given radius around it.
    void Add(const std::string& text, double x, double y, double radius, const Style& style, Rank rank);
    // Places and writes what was asked for, by rank and then in order; returns how many found no room.
    size_t Write();

  private:
    struct Label {
        std::string text;
        double x, y, radius;
        Style style;
        Rank rank;
    };

    static constexpr size_t kMostLabels = 2000;

    cairo_t* cr_;
    MapLabelLayout layout_;
    std::vector<Label> labels_;
    size_t beyondMost_ = 0;  // asked for past the most, left out at once
};

}  // namespace gw
