#include "engine/navigation/neighbour_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace gw {

namespace {
constexpr float kFarthestCell = 1 << 30;  // cell coordinates stay well inside an int
}  // namespace

NeighbourGrid::NeighbourGrid(float cellSize, int entries)
    : invCellSize_(1.0f / cellSize), ends_(std::bit_ceil(size_t(std::max(entries, 1)))) {
    added_.reserve(size_t(entries));
    sorted_.reserve(size_t(entries));
}

int32_t NeighbourGrid::Cell(float v) const {
    return int32_t(std::clamp(std::floor(v * invCellSize_), -kFarthestCell, kFarthestCell));
}

size_t NeighbourGrid::Bucket(int32_t x, int32_t y) const {
    const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
    return size_t(h) & (ends_.size() - 1);
}

void NeighbourGrid::Clear() {
    added_.clear();
}

void NeighbourGrid::Add(uint16_t id, float minx, float miny, float maxx, float maxy) {
    if (!std::isfinite(minx) || !std::isfinite(miny) || !std::isfinite(maxx) || !std::isfinite(maxy)) return;
    const int32_t x0 = Cell(minx), y0 = Cell(miny), x1 = Cell(maxx), y1 = Cell(maxy);
    const bool shared = x1 > x0 || y1 > y0;
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x)
            added_.push_back({x, y, id, shared});
    }
}

// A counting sort by bucket: stable, so that each cell's entries keep the order they came in.
void NeighbourGrid::Seal() {
    std::fill(ends_.begin(), ends_.end(), 0);
    for (const Entry& e : added_)
        ++ends_[Bucket(e.x, e.y)];
    uint32_t start = 0;
    for (uint32_t& end : ends_) {
        start += end;
        end = start;
    }
    sorted_.resize(added_.size());
    // From the back, each bucket fills from its end: the entries keep their order.
    for (size_t i = added_.size(); i-- > 0;) {
        const Entry& e = added_[i];
        sorted_[--ends_[Bucket(e.x, e.y)]] = e;
    }
    // ends_ now holds each bucket's start, which is the previous bucket's end: shift it by one.
    std::rotate(ends_.begin(), ends_.begin() + 1, ends_.end());
    ends_.back() = uint32_t(sorted_.size());
}

int NeighbourGrid::Query(float minx, float miny, float maxx, float maxy, uint16_t* ids, int maxIds) const {
    const int32_t x0 = Cell(minx), y0 = Cell(miny), x1 = Cell(maxx), y1 = Cell(maxy);
    int n = 0;
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            const size_t bucket = Bucket(x, y);
            const uint32_t begin = bucket == 0 ? 0 : ends_[bucket - 1];
            for (uint32_t k = ends_[bucket]; k-- > begin;) {
                const Entry& e = sorted_[k];
                if (e.x != x || e.y != y || (e.shared && std::find(ids, ids + n, e.id) != ids + n)) continue;
                if (n >= maxIds) return n;
                ids[n++] = e.id;
            }
        }
    }
    return n;
}

}  // namespace gw
