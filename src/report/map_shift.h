#pragma once

#include <string_view>

#include "report/map_labels.h"
#include "report/map_minigames.h"
#include "report/map_view.h"
#include "report/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// Draws a serving game: each customer where they waited, marked by how the visit ended and labelled with
// its times and score, and under the map a timeline of the level clocks and of every visit, coloured by
// the customer's mood as the patience ran down.
class MapShift {
  public:
    MapShift(cairo_t* cr, const RunTrace& trace);

    // The timeline's height in picture units: none without a serving game.
    static double TimelineHeight(const RunTrace& trace);

    void Customers(const MapView& view, MapLabels& labels);
    // In the strip from left, top, width wide and TimelineHeight tall.
    void Timeline(double left, double top, double width);

  private:
    cairo_t* cr_;
    const RunTrace& trace_;
    ShiftStory story_;
};

// A customer's marker centred on (x, y): "served", "walked out" or "waiting".
void CustomerMarker(cairo_t* cr, std::string_view outcome, double x, double y, double size);
// The colour of a mood on the timeline: 0 content, 1 impatient, 2 furious.
Color MoodColor(int mood);

}  // namespace gw
