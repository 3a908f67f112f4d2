#pragma once

#include <random>
#include <vector>

#include "engine/files/scene_contents.h"

namespace gw::bench {

inline constexpr float kHalfSide = 50;  // a 100 m by 100 m floor

// The benchmark level: the floor and 100 boxes of 1 to 4 m a side, 2 m high, turned every way about y.
inline std::vector<LevelShape> Level() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-kHalfSide + 3, kHalfSide - 3), side(1, 4), turn(0, 360);
    std::vector<LevelShape> shapes(1);
    shapes[0].position = {0, -0.5f, 0};
    shapes[0].size = {2 * kHalfSide, 1, 2 * kHalfSide};
    for (int i = 0; i < 100; ++i) {
        LevelShape box;
        box.position = {place(random), 1, place(random)};
        box.size = {side(random), 2, side(random)};
        box.rotation = Euler(0, turn(random), 0);
        shapes.push_back(box);
    }
    return shapes;
}

}  // namespace gw::bench
