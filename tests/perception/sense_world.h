/*
 * Gives the perception tests a guard with sight, a counter for the raises of its subscriber list,
 * and helpers that place targets and walls around it. SetUp configures sight alone; hearing stays
 * off until a test calls Ears. Nothing is sensed until a test steps the world, after which it
 * reads the target names, the count or the captured log.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/bullet_physics.h"
#include "perception/line_of_sight.h"
#include "platform/box_collider.h"
#include "platform/physics.h"
#include "platform/sphere_collider.h"
#include "platform/world.h"

namespace gw {

// Three separate layers let each mask pick out one role: targets are for sight, noises for
// hearing, and walls block both.
inline constexpr int kTargetLayer = 8;
inline constexpr int kWallLayer = 7;
inline constexpr int kNoiseLayer = 9;

// Counts the raises of a perception's subscriber list.
class AcquisitionCounter : public Component {
  public:
    int count = 0;
    void Acquired() { ++count; }
};

// A world with real physics and a guard at the origin facing +z, its log captured.
struct SenseWorld : ::testing::Test {
    World world;
    Physics& physics = world.AddService(std::make_unique<BulletPhysics>(world));
    LogCapture log{world.GetLog()};
    SceneObject& guard = world.CreateObject("Guard");
    LineOfSight& sight = guard.AddComponent<LineOfSight>();
    AcquisitionCounter& counter = guard.AddComponent<AcquisitionCounter>();

    void SetUp() override {
        sight.showDebugLogs = true;
        sight.viewRadius = 10;
        // The full width of the cone, 45 degrees to each side of +z.
        sight.viewAngle = 90;
        sight.targetMask = LayerMask::Of(kTargetLayer);
        sight.obstacleMask = LayerMask::Of(kWallLayer);
        // The counter is the first subscriber, so a raise is counted whatever a subscriber added
        // later does.
        sight.OnTargetsAcquired.Subscribe<&AcquisitionCounter::Acquired>(counter);
    }

    SphereCollider& Target(const std::string& name, Vec3 position, int layer = kTargetLayer) {
        SceneObject& object = world.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        SphereCollider& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(0.3f);
        return sphere;
    }
    BoxCollider& Wall(Vec3 position, Vec3 size, int layer = kWallLayer) {
        SceneObject& object = world.CreateObject("Wall");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    // Hearing on, through a trigger sphere of the given radius on the guard.
    SphereCollider& Ears(float radius) {
        sight.useHearing = true;
        sight.hearingMask = LayerMask::Of(kNoiseLayer);
        sight.hearingObstacleMask = LayerMask::Of(kWallLayer);
        SphereCollider& ears = guard.AddComponent<SphereCollider>();
        ears.isTrigger = true;
        ears.SetRadius(radius);
        sight.hearingCollider = ears;
        return ears;
    }
    void Seconds(float seconds, float dt = 0.02f) {
        // The margin keeps rounding in the running sum from adding a frame. Searches come every
        // 0.2 s, and one frame too many could let another one in.
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            world.Frame(dt);
    }
    // Names come in the order of the list, which the tests compare as well.
    std::vector<std::string> TargetNames() const {
        std::vector<std::string> names;
        for (const Ref<Transform>& target : sight.visibleTargets)
            names.push_back(target ? target->Name() : "Doomed");  // a destroyed entry keeps its place
        return names;
    }
};

}  // namespace gw
