#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

typedef struct _cairo cairo_t;

namespace gw {

// The colour, its alpha times `alpha`, as cairo's source.
void Source(cairo_t* cr, Color c, double alpha = 1);
// Fills the current path and outlines it in ink.
void FillAndOutline(cairo_t* cr, Color fill, double width = 1.5);
// Text in DejaVu Sans with its baseline starting at (x, y).
void Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, Color color);
// A straight line with round ends.
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, Color color, double width);

// The outline, seen from above, of a set of points: their convex hull in x and z, counter-clockwise.
std::vector<Vec3> ConvexHullXZ(std::vector<Vec3> points);
// The eight corners of a box of full extents size, centred on position and turned by Euler degrees.
std::vector<Vec3> BoxCorners(Vec3 size, Vec3 position, Vec3 rotation);

// The map's markers, each centred on (x, y) in picture units; the legend draws the same ones.
void NumberedDot(cairo_t* cr, double x, double y, int number);
void HouseMarker(cairo_t* cr, double x, double y, double size, Color fill);
void StartRing(cairo_t* cr, double x, double y, Color ink);
void EndDot(cairo_t* cr, double x, double y, Color ink);
// spotted: diamond, call: square, arrival: star, note: a sheet, death: cross; the moments' as
// map_moments.h draws them.
void EventMarker(cairo_t* cr, std::string_view kind, double x, double y, double size);

}  // namespace gw
