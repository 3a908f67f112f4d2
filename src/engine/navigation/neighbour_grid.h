// The crowd's neighbour grid: which agents' footprints cover which square cells, rebuilt every step.
// It answers as Detour's proximity grid does, in the same order, but keeps each cell's agents together
// in one array instead of chained through a pool, so that a query reads a few cache lines, not one per
// agent; and it has no limit of 65,535 entries.

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gw {

class NeighbourGrid {
  public:
    // Cells `cellSize` wide, hashed into buckets for about `entries` entries (cells times agents).
    NeighbourGrid(float cellSize, int entries);

    // A step's grid: Clear, Add every agent, then Seal before the first query.
    void Clear();
    // A footprint off every finite coordinate has no cell.
    void Add(uint16_t id, float minx, float miny, float maxx, float maxy);
    void Seal();

    // The ids in the cells the rectangle touches, row by row from the lowest, and within a cell the last
    // added first; each id once, at most `maxIds` of them.
    int Query(float minx, float miny, float maxx, float maxy, uint16_t* ids, int maxIds) const;

  private:
    struct Entry {
        int32_t x, y;
        uint16_t id;
        bool shared;  // the footprint covers other cells too, so a query may meet it twice
    };
    size_t Bucket(int32_t x, int32_t y) const;
    int32_t Cell(float v) const;

    float invCellSize_;
    std::vector<Entry> added_;    // in the order they came
    std::vector<Entry> sorted_;   // by bucket, each bucket's in the order they came
    std::vector<uint32_t> ends_;  // by bucket: one past its last entry in sorted_
};

}  // namespace gw
