#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/navigation/detour_navigation.h"
#include "platform/world.h"

namespace gw {

// A world with navigation over a 20 m by 20 m floor at height 0, and its log captured.
struct FloorWorld : ::testing::Test {
    World world;
    DetourNavigation& nav = world.AddService(std::make_unique<DetourNavigation>(world));
    LogCapture log{world.GetLog()};

    void SetUp() override {
        LevelShape floor;
        floor.position = {0, -0.5f, 0};
        floor.size = {20, 1, 20};
        const LevelShape level[] = {floor};
        ASSERT_TRUE(nav.Build(level, {}));
    }
};

}  // namespace gw
