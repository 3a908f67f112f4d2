#include <gtest/gtest.h>

#include <DetourProximityGrid.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/navigation/neighbour_grid.h"

namespace gw {
namespace {

constexpr float kCell = 6;

struct Rect {
    float minx, miny, maxx, maxy;
};

std::vector<uint16_t> Ask(const NeighbourGrid& grid, Rect r, int most) {
    std::vector<uint16_t> ids(static_cast<size_t>(most));
    ids.resize(size_t(grid.Query(r.minx, r.miny, r.maxx, r.maxy, ids.data(), most)));
    return ids;
}

// Detour's grid gives the crowd's answers today; this one must give the same, in the same order, or
// the crowd would pick other neighbours once a query holds more than it takes.
TEST(NeighbourGridTest, AnswersAsDetoursGridDoesInTheSameOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-40, 40), size(0.2f, 9);
    std::vector<Rect> footprints;
    for (int i = 0; i < 600; ++i) {
        const float x = coordinate(random);
        const float y = coordinate(random);
        const float r = size(random) / 2;
        footprints.push_back({x - r, y - r, x + r, y + r});
    }
    dtProximityGrid detour;
    ASSERT_TRUE(detour.init(8192, kCell));
    NeighbourGrid ours(kCell, 4096);
    for (int step = 0; step < 2; ++step) {  // the second time over a cleared grid
        detour.clear();
        ours.Clear();
        for (size_t i = 0; i < footprints.size(); ++i) {
            const Rect& f = footprints[i];
            detour.addItem(uint16_t(i), f.minx, f.miny, f.maxx, f.maxy);
            ours.Add(uint16_t(i), f.minx, f.miny, f.maxx, f.maxy);
        }
        ours.Seal();
        for (int q = 0; q < 300; ++q) {
            const float x = coordinate(random);
            const float y = coordinate(random);
            const float range = size(random);
            const Rect r{x - range, y - range, x + range, y + range};
            for (const int most : {1, 6, 32, 1000}) {
                std::vector<uint16_t> expected(static_cast<size_t>(most));
                expected.resize(
                    size_t(detour.queryItems(r.minx, r.miny, r.maxx, r.maxy, expected.data(), most)));
                ASSERT_EQ(Ask(ours, r, most), expected) << "query " << q << ", at most " << most;
            }
        }
        std::shuffle(footprints.begin(), footprints.end(), random);
    }
}

TEST(NeighbourGridTest, HoldsMoreThanDetoursPoolAndSkipsFootprintsOffTheMap) {
    NeighbourGrid grid(1, 16);
    // 70,000 entries: one agent over a 700 x 100 cell strip. Detour's pool counts to 65,535.
    grid.Add(1, 0.5f, 0.5f, 699.5f, 99.5f);
    grid.Add(2, NAN, 0, 1, 1);
    grid.Add(3, 0, -INFINITY, 1, 1);
    grid.Add(4, 698.2f, 99.2f, 698.4f, 99.4f);
    grid.Seal();
    EXPECT_EQ(Ask(grid, {698.5f, 99.5f, 698.6f, 99.6f}, 8), (std::vector<uint16_t>{4, 1}));
    EXPECT_EQ(Ask(grid, {0, 0, 1, 1}, 8), (std::vector<uint16_t>{1}));
}

}  // namespace
}  // namespace gw
