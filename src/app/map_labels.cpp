/*
 * Finds room for labels by keeping a list of occupied boxes and a grid that tells which boxes
 * reach into which cell. Reserve and Place both file boxes through Take, and Place asks Overlap
 * how much of a candidate box is already covered. Results depend on call order: a label avoids
 * just what was filed before it, so markers have to be reserved before the labels that should keep
 * clear of them.
 */
#include "app/map_labels.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/map_drawing.h"

namespace gw {

namespace {

// Cells a little larger than a marker; anything off the picture is filed in the ring of cells around it.
constexpr double kCell = 40;
// 1600 / 40 + 2 gives 42 columns and 1200 / 40 + 2 gives 32 rows; the extra two are the border
// cells on either side.
constexpr int kColumns = kMapWidth / int(kCell) + 2, kRows = kMapHeight / int(kCell) + 2;

// The cell (-1 to count) holding v; the border ones for anything beyond.
int CellOf(double v, int count) {
    // Compared as a double before the cast, so a huge coordinate cannot overflow the int. With 42
    // columns, v = 1700 gives cell 42 and is held to 40, while v = -500 gives -13 and is held to
    // -1.
    const double cell = std::floor(v / kCell);
    return cell >= count - 2 ? count - 2 : cell >= -1 ? static_cast<int>(cell) : -1;
}

void SetFont(cairo_t* cr, const MapLabels::Style& style) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

}  // namespace

// The grid keeps its size from here on. It stores indices into taken_, which stay valid when that
// vector grows.
MapLabels::MapLabels(cairo_t* cr) : cr_(cr), grid_(size_t(kColumns) * kRows) {}

void MapLabels::Reserve(double x, double y, double radius) {
    Take({x - radius, y - radius, x + radius, y + radius});
}

MapLabels::Cells MapLabels::CellsOf(const Box& box) {
    return {CellOf(box.left, kColumns), CellOf(box.top, kRows), CellOf(box.right, kColumns),
            CellOf(box.bottom, kRows)};
}

void MapLabels::Take(const Box& box) {
    const Cells cells = CellsOf(box);
    const auto index = static_cast<uint32_t>(taken_.size());
    taken_.push_back({box, cells.left, cells.top});
    // Cells start at -1, hence the + 1 on row and column when indexing the grid.
    for (int row = cells.top; row <= cells.bottom; ++row)
        for (int column = cells.left; column <= cells.right; ++column)
            grid_[size_t(row + 1) * kColumns + size_t(column + 1)].push_back(index);
}

double MapLabels::Overlap(const Box& box) const {
    const Cells cells = CellsOf(box);
    double total = 0;
    for (int row = cells.top; row <= cells.bottom; ++row) {
        for (int column = cells.left; column <= cells.right; ++column) {
            for (const uint32_t index : grid_[size_t(row + 1) * kColumns + size_t(column + 1)]) {
                // If the box spans columns 3 to 5 and the other 4 to 6, they meet in columns 4 and
                // 5; max(3, 4) = 4, so the pair counts in column 4 alone. Rows work the same way.
                const auto& [other, itsColumn, itsRow] = taken_[index];
                // Boxes sharing several cells meet in each: only the first of them counts.
                if (std::max(cells.left, itsColumn) != column || std::max(cells.top, itsRow) != row) continue;
                const double w = std::min(box.right, other.right) - std::max(box.left, other.left);
                const double h = std::min(box.bottom, other.bottom) - std::max(box.top, other.top);
                if (w > 0 && h > 0) total += w * h;
            }
        }
    }
    return total;
}

void MapLabels::Place(const std::string& text, double x, double y, double radius, const Style& style) {
    SetFont(cr_, style);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    // The height is the font size, not the measured ink, so labels of one style get equally tall
    // boxes.
    const double w = extents.x_advance, h = style.size;
    const double gap = radius + 3;
    // Right, left, above, below, then the corners: the first free one wins, else the least covered.
    const double spots[][2] = {{x + gap, y - h / 2},
                               {x - gap - w, y - h / 2},
                               {x - w / 2, y - gap - h},
                               {x - w / 2, y + gap},
                               {x + gap, y - gap - h},
                               {x - gap - w, y - gap - h},
                               {x + gap, y + gap},
                               {x - gap - w, y + gap},
                               {x + gap, y - h / 2 - 1.6 * h},
                               {x + gap, y - h / 2 + 1.6 * h}};
    Box best{};
    double bestOverlap = std::numeric_limits<double>::max();
    for (const auto& spot : spots) {
        const Box box{spot[0] - 2, spot[1] - 2, spot[0] + w + 2, spot[1] + h + 2};
        const double overlap = Overlap(box);
        // The strict comparison keeps the earlier spot on a tie, which makes the order of spots a
        // preference.
        if (overlap < bestOverlap) {
            best = box;
            bestOverlap = overlap;
            if (overlap == 0) break;
        }
    }
    // Filed even when it overlaps something, so later labels avoid it too.
    Take(best);
    // Adding 2 undoes the box's margin, and the baseline lies 0.8 of the size below the text's
    // top: 11.2 for size 14.
    Write(text, best.left + 2, best.top + 2 + h * 0.8, style);
}

void MapLabels::Write(const std::string& text, double x, double y, const Style& style) {
    SetFont(cr_, style);
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, text.c_str());
    cairo_set_source_rgba(cr_, 1, 1, 1, 0.85);
    cairo_set_line_width(cr_, std::max(2.5, style.size / 4));
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    // The halo goes down first and the path is kept for the fill, so the white stroke does not eat
    // into the letters.
    cairo_stroke_preserve(cr_);
    cairo_set_source_rgba(cr_, style.color.r, style.color.g, style.color.b, style.color.a);
    cairo_fill(cr_);
}

}  // namespace gw
