#pragma once

#include <filesystem>
#include <string>

#include "report/run_trace.h"

namespace gw {

// A run's map, from above with north (+z) up: PNG, or SVG when the file name ends in ".svg". Both are
// kMapWidth by kMapHeight (pixels; the SVG's width and height are given in px).
constexpr int kMapWidth = 1600;
constexpr int kMapHeight = 1200;

// Draws the map into out, making its folder when missing, and renames it over out once whole. False,
// with a one-line reason in error, when out is not a regular file or absent, or cannot be written. `grimwalk
// map` and `grimwalk sim --map` both draw through this.
bool DrawMap(const RunTrace& trace, const std::filesystem::path& out, std::string& error);

}  // namespace gw
