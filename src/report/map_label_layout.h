#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace gw {

// Finds room for a map's labels. Each goes in the first free place around its point, the nearest first,
// inside the bounds and clear of every label placed and every mark reserved before it; one that finds no
// room within reach is left out. What is taken is filed in a grid of cells, so a label is compared with
// its neighbours only and a map of many events stays quick.
class MapLabelLayout {
  public:
    struct Box {
        double left, top, right, bottom;
    };
    struct Spot {
        Box box;
        bool leader;  // away from its point: a line joins them
    };

    // Labels farther than this from their point are not worth it.
    static constexpr double kReach = 150;

    explicit MapLabelLayout(const Box& bounds);

    // A mark labels keep off.
    void Reserve(const Box& box);
    // Room for a label of w by h near (x, y), outside the circle of radius around it, taken at once; none
    // when every place within reach is taken or out of bounds.
    std::optional<Spot> Place(double x, double y, double radius, double w, double h);

  private:
    struct Cells {
        int left, top, right, bottom;  // inclusive
    };
    Cells CellsOf(const Box& box) const;
    int Cell(double v, double origin, int count) const;
    void Take(const Box& box);
    bool Free(const Box& box) const;

    Box bounds_;
    int columns_, rows_;
    struct Taken {
        Box box;
        int column, row;  // its first cell
    };
    std::vector<Taken> taken_;
    std::vector<std::vector<uint32_t>> grid_;  // row by row: the taken boxes that reach into each cell
};

}  // namespace gw
