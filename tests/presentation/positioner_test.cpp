/*
 * Checks that a parented object can be placed in world or local coordinates, from a point or from
 * another transform, and sent back to where it started. No frame is run: the calls act at once,
 * and the position is read straight after. The two parents stand in different places, so that
 * mixing up world and local coordinates gives a wrong number.
 */
#include "presentation/positioner.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/world.h"

namespace gw {
namespace {

void ExpectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

// A crate under a shelf at (10, 0, 0), starting at local (1, 2, 3), and a marker under another parent.
struct PositionerTest : ::testing::Test {
    World world;
    SceneObject& shelf = world.CreateObject("Shelf");
    SceneObject& crate = world.CreateObject("Crate", &shelf.GetTransform());
    SceneObject& table = world.CreateObject("Table");
    SceneObject& marker = world.CreateObject("Marker", &table.GetTransform());
    Positioner* positioner = nullptr;

    PositionerTest() {
        shelf.GetTransform().SetPosition({10, 0, 0});
        crate.GetTransform().SetLocalPosition({1, 2, 3});
        table.GetTransform().SetPosition({-5, 1, 0});
        marker.GetTransform().SetLocalPosition({0, 1, 2});
        // Added after the crate and the shelf are placed, since the resets return to the position
        // the crate has at this moment: local (1, 2, 3), world (11, 2, 3).
        positioner = &crate.AddComponent<Positioner>();
    }
    Transform& Crate() { return crate.GetTransform(); }
};

TEST_F(PositionerTest, ItPlacesAtPointsAndAtOtherTransformsInWorldOrLocalCoordinates) {
    positioner->SetGlobalPosition(Vec3(4, 5, 6));
    ExpectNear(Crate().Position(), {4, 5, 6}, "world point");
    positioner->SetLocalPosition(Vec3(4, 5, 6));
    // The shelf's 10 is added to the local x: 10 + 4 = 14.
    ExpectNear(Crate().Position(), {14, 5, 6}, "local point");
    positioner->SetGlobalPosition(Ref<Transform>(marker.GetTransform()));
    // The table's (-5, 1, 0) plus the marker's local (0, 1, 2).
    ExpectNear(Crate().Position(), {-5, 2, 2}, "onto the marker");
    // The marker's local coordinates, copied unchanged: the crate lands beside the shelf, not on it.
    positioner->SetLocalPosition(Ref<Transform>(marker.GetTransform()));
    ExpectNear(Crate().LocalPosition(), {0, 1, 2}, "the marker's local coordinates");
    ExpectNear(Crate().Position(), {10, 1, 2}, "under its own parent");
    positioner->SetGlobalPosition(Ref<Transform>());
    ExpectNear(Crate().Position(), {10, 1, 2}, "an empty transform changes nothing");
}

TEST_F(PositionerTest, ResetsGoBackToTheStartInWorldOrRelativeToTheMovedParent) {
    // Moving the shelf separates the two starts: the world one stays at x = 11, while the local
    // one becomes 20 + 1 = 21.
    shelf.GetTransform().SetPosition({20, 0, 0});
    positioner->ResetGlobalPosition();
    ExpectNear(Crate().Position(), {11, 2, 3}, "the old world position");
    positioner->ResetLocalPosition();
    ExpectNear(Crate().Position(), {21, 2, 3}, "the start relative to the moved shelf");
}

}  // namespace
}  // namespace gw
