/*
 * Keeps a list of taken boxes and a grid that tells which of them reach into each cell. Place
 * tries candidate boxes from near to far, asks Free about each, and files the first that passes
 * with Take, so earlier calls get the better places. Marks should be reserved before the labels
 * that must avoid them, as a label once placed is not moved.
 */
#include "report/map_label_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gw {

namespace {

// Cells a little larger than a marker; anything beyond the bounds is filed in the ring of cells around them.
constexpr double kCell = 40;
constexpr double kRingStep = 14;  // how much farther each ring of places lies than the one before
constexpr int kDirections = 16;

}  // namespace

// The two extra columns and rows are the ring outside the bounds: a width of 1252 needs 32 cells
// and gets 34.
MapLabelLayout::MapLabelLayout(const Box& bounds)
    : bounds_(bounds),
      columns_(std::max(1, int(std::ceil((bounds.right - bounds.left) / kCell))) + 2),
      rows_(std::max(1, int(std::ceil((bounds.bottom - bounds.top) / kCell))) + 2),
      grid_(size_t(columns_) * size_t(rows_)) {}

// Gives -1 to count - 2, where both ends stand for the outer ring; the grid index adds 1. The
// limits are checked as doubles, before the cast, so a far-off coordinate cannot overflow the int.
int MapLabelLayout::Cell(double v, double origin, int count) const {
    const double cell = std::floor((v - origin) / kCell);
    return cell >= count - 2 ? count - 2 : cell >= -1 ? static_cast<int>(cell) : -1;
}

MapLabelLayout::Cells MapLabelLayout::CellsOf(const Box& box) const {
    return {Cell(box.left, bounds_.left, columns_), Cell(box.top, bounds_.top, rows_),
            Cell(box.right, bounds_.left, columns_), Cell(box.bottom, bounds_.top, rows_)};
}

// Files the box without asking whether it is free, so marks may overlap one another or reach past
// the bounds.
void MapLabelLayout::Reserve(const Box& box) {
    Take(box);
}

// A box is filed in each cell it touches. The cells hold indices, which stay good when taken_
// grows and moves its elements.
void MapLabelLayout::Take(const Box& box) {
    const Cells cells = CellsOf(box);
    const auto index = static_cast<uint32_t>(taken_.size());
    taken_.push_back({box, cells.left, cells.top});
    for (int row = cells.top; row <= cells.bottom; ++row)
        for (int column = cells.left; column <= cells.right; ++column)
            grid_[size_t(row + 1) * size_t(columns_) + size_t(column + 1)].push_back(index);
}

bool MapLabelLayout::Free(const Box& box) const {
    if (box.left < bounds_.left || box.top < bounds_.top || box.right > bounds_.right ||
        box.bottom > bounds_.bottom)
        return false;
    const Cells cells = CellsOf(box);
    for (int row = cells.top; row <= cells.bottom; ++row) {
        for (int column = cells.left; column <= cells.right; ++column) {
            for (const uint32_t index : grid_[size_t(row + 1) * size_t(columns_) + size_t(column + 1)]) {
                const Box& other = taken_[index].box;
                // Strict comparisons: boxes that share just an edge do not overlap. A neighbour
                // filed in several cells may be compared more than once, which does not change the
                // answer.
                if (std::min(box.right, other.right) > std::max(box.left, other.left) &&
                    std::min(box.bottom, other.bottom) > std::max(box.top, other.top))
                    return false;
            }
        }
    }
    return true;
}

std::optional<MapLabelLayout::Spot> MapLabelLayout::Place(double x, double y, double radius, double w,
                                                          double h) {
    const double gap = radius + 3;
    // Beside the point first: right, left, above, below, the corners, then a line above or below the right.
    const double beside[][2] = {{x + gap, y - h / 2},
                                {x - gap - w, y - h / 2},
                                {x - w / 2, y - gap - h},
                                {x - w / 2, y + gap},
                                {x + gap, y - gap - h},
                                {x - gap - w, y - gap - h},
                                {x + gap, y + gap},
                                {x - gap - w, y + gap},
                                {x + gap, y - h / 2 - 1.2 * h},
                                {x + gap, y - h / 2 + 1.2 * h}};
    for (const auto& spot : beside) {
        const Box box{spot[0], spot[1], spot[0] + w, spot[1] + h};
        if (Free(box)) {
            Take(box);
            return Spot{box, false};
        }
    }
    // Then rings farther out, each in many directions, joined to the point by a line.
    for (double distance = gap + kRingStep; distance <= kReach; distance += kRingStep) {
        for (int i = 0; i < kDirections; ++i) {
            const double a = 2 * std::numbers::pi * i / kDirections;
            const double dx = std::cos(a), dy = std::sin(a);
            // The centre is pushed out by half the label's size, weighed by direction. Straight to
            // the right the box's near edge lies exactly distance from the point. With y growing
            // downwards, the tries go clockwise from the right.
            const double cx = x + dx * (distance + w / 2 * std::abs(dx));
            const double cy = y + dy * (distance + h / 2 * std::abs(dy));
            const Box box{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
            if (Free(box)) {
                Take(box);
                return Spot{box, true};
            }
        }
    }
    return std::nullopt;
}

}  // namespace gw
