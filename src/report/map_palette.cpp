/*
 * Matches an activity's name exactly, case included, to its colour; a name added to the header's
 * list needs a line here too, or it comes out grey.
 */
#include "report/map_palette.h"

namespace gw {

Color MapPalette::Activity(std::string_view activity) {
    if (activity == "calm") return {0.000f, 0.447f, 0.698f, 1};      // blue
    if (activity == "chasing") return {0.835f, 0.369f, 0.000f, 1};   // vermillion
    if (activity == "fleeing") return {0.902f, 0.624f, 0.000f, 1};   // orange
    if (activity == "hiding") return {0.800f, 0.475f, 0.655f, 1};    // reddish purple
    if (activity == "spraying") return {0.000f, 0.620f, 0.451f, 1};  // bluish green
    return Unknown();
}

}  // namespace gw
