#pragma once

#include <string>
#include <string_view>

#include "report/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// The moments of a run's story on its map: keypad entries ("accepted", "rejected", "secret"), talks
// ("talk", "talked") and scene changes ("loaded", "added", "unloaded").

// What the event list and the map's label say of one, without its time; empty for other kinds.
std::string MomentText(const RunTrace::Event& event);
// Draws its marker centred on (x, y) and says true; false, drawing nothing, for other kinds.
bool MomentMarker(cairo_t* cr, std::string_view kind, double x, double y, double size);

}  // namespace gw
