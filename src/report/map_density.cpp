/*
 * Turns trails into a heat map in two passes over the same grids. Paint first credits the seconds
 * between two samples of an NPC to the cell and activity it has at the later one, then shades one
 * layer after another, so calm, the first, lies underneath. DensitySwatch draws a similar ramp for
 * the legend.
 */
#include "report/map_density.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "report/map_palette.h"

namespace gw {

namespace {

constexpr double kCell = 6;  // picture units

}  // namespace

MapDensity::MapDensity(cairo_t* cr, const RunTrace& trace, const MapView& view, const MapPainter::Cast& cast,
                       const MapLabelLayout::Box& area)
    : cr_(cr), trace_(trace), view_(view), cast_(cast), area_(area) {}

void MapDensity::Paint() {
    // Rounded up, so a part cell at the edge counts too: a width of 1252 gives 209 columns. At
    // least one each way keeps the grids from being empty, which max_element below relies on.
    const int columns = std::max(1, int(std::ceil((area_.right - area_.left) / kCell)));
    const int rows = std::max(1, int(std::ceil((area_.bottom - area_.top) / kCell)));
    // One layer of cells per activity, in the palette's order; what is not known goes with calm.
    constexpr size_t kLayers = MapPalette::activities.size();
    std::vector<std::vector<float>> time(kLayers, std::vector<float>(size_t(columns) * size_t(rows), 0));
    std::map<std::string, std::vector<const RunTrace::Activity*>> changes;
    for (const RunTrace::Activity& a : trace_.activities)
        changes[a.npc].push_back(&a);
    const auto layerOf = [](const std::string& activity) {
        const auto it = std::find(MapPalette::activities.begin(), MapPalette::activities.end(), activity);
        return it == MapPalette::activities.end() ? size_t(0) : size_t(it - MapPalette::activities.begin());
    };
    for (const RunTrace::Npc& npc : cast_.npcs) {
        const auto trail = trace_.trails.find(npc.path);
        if (trail == trace_.trails.end()) continue;
        // Trails are keyed by path but activities by name. An NPC with no recorded change gets an
        // empty list here and stays in layer 0.
        const std::vector<const RunTrace::Activity*>& mine = changes[npc.name];
        size_t next = 0, layer = 0;
        double last = trail->second.empty() ? 0 : trail->second.front().t;
        for (const RunTrace::Sample& s : trail->second) {
            // Both lists are walked forward once, so they must be in time order. The tolerance
            // lets a change stamped with the sample's own time count for it.
            while (next < mine.size() && mine[next]->t <= s.t + 1e-6)
                layer = layerOf(mine[next++]->activity);
            const double column = std::floor((view_.X(s.position) - area_.left) / kCell);
            const double row = std::floor((view_.Y(s.position) - area_.top) / kCell);
            const double dt = s.t - last;
            // Moved on before the skip below, so that time spent off the map is not credited to
            // the cell where the NPC comes back.
            last = s.t;
            // Off the map, or no number at all.
            if (!(column >= 0 && row >= 0 && column < columns && row < rows) || !(dt > 0)) continue;
            time[layer][size_t(row) * size_t(columns) + size_t(column)] += float(dt);
        }
    }
    // Each layer on its own scale of logarithms, so that a few fleeing NPCs show beside thousands standing
    // calm; calm stays pale underneath.
    for (size_t layer = 0; layer < kLayers; ++layer) {
        const float most = *std::max_element(time[layer].begin(), time[layer].end());
        // Skipping an empty layer also keeps the division below from a scale of zero.
        if (most <= 0) continue;
        const double scale = std::log1p(double(most)), strength = layer == 0 ? 0.45 : 0.85;
        const Color c = MapPalette::Activity(MapPalette::activities[layer]);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const float t = time[layer][size_t(row) * size_t(columns) + size_t(column)];
                if (t <= 0) continue;
                // With 99 s in the fullest cell, a cell of 9 s gets log 10 / log 100 = 0.5, so an
                // opacity of 0.525, or 0.325 for calm.
                const double v = std::log1p(double(t)) / scale;
                cairo_rectangle(cr_, area_.left + column * kCell, area_.top + row * kCell, kCell, kCell);
                cairo_set_source_rgba(cr_, c.r, c.g, c.b, 0.1 + strength * v);
                cairo_fill(cr_);
            }
        }
    }
}

void DensitySwatch(cairo_t* cr, double x, double y, Color color) {
    // Opacity climbs in five steps, 0.12, 0.32, 0.52, 0.72 and 0.92, over 30 units.
    for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, x + i * 6, y - 5, 6, 10);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, 0.12 + 0.8 * i / 4.0);
        cairo_fill(cr);
    }
}

}  // namespace gw
