/*
 * Puts colliders and bodies into a small world with Bullet physics behind it, runs it one fixed
 * step at a time and compares what queries return and which notifications arrive with values
 * worked out from the geometry. The scene helper owns the world and makes the shapes and bodies,
 * and a recorder component on an object writes down what that object hears, in order. Sizes,
 * flags, layers and transforms changed from outside count from the next step, so a test steps
 * after a change and before it asks. Two tests do without the helper, to cover a world that has no
 * physics service and handles used directly against the backend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/bullet_physics.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/collider.h"
#include "platform/mesh_collider.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "platform/sphere_collider.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr float kStep = 0.02f;  // one frame of this length is one physics step

// Writes down every notification its object receives, naming the other collider's object.
class Recorder : public Component {
  public:
    std::vector<std::string> events;
    void OnTriggerEntered(Collider& other) override { events.push_back("entered " + other.Name()); }
    void OnTriggerExited(Collider& other) override { events.push_back("exited " + other.Name()); }
    void OnCollisionStarted(Collider& other) override { events.push_back("hit " + other.Name()); }
};

using Events = std::vector<std::string>;

// A world with physics, and shorthands for what the tests put in it.
struct Scene {
    // The service is built from the world and handed over to it, so the world has to come first;
    // the reference beside it is only a shorthand.
    World world;
    Physics& physics = world.AddService(std::make_unique<BulletPhysics>(world));

    // The layer and position are set before the collider is added, so that it is created in its
    // final place. Box and Sphere set the size only afterwards, and that reaches the physics at
    // the next step.
    template <class C>
    C& Add(const std::string& name, Vec3 position, int layer = 0) {
        SceneObject& object = world.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<C>();
    }
    BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
        BoxCollider& box = Add<BoxCollider>(name, position, layer);
        box.size = size;
        return box;
    }
    SphereCollider& Sphere(const std::string& name, Vec3 position, float radius, int layer = 0) {
        SphereCollider& sphere = Add<SphereCollider>(name, position, layer);
        sphere.SetRadius(radius);
        return sphere;
    }
    // A body that moves only as told: kinematic, or dynamic without gravity.
    RigidBody& Body(Collider& collider, bool kinematic) {
        // The body goes on the collider's own object, so that the two belong together. Gravity is
        // off, so a dynamic body stays where it is until it is given a velocity.
        RigidBody& body = collider.GetObject().AddComponent<RigidBody>();
        body.isKinematic = kinematic;
        body.useGravity = false;
        return body;
    }
    Recorder& Record(Collider& collider) { return collider.GetObject().AddComponent<Recorder>(); }
    // Moves a body to x along the x axis: a kinematic one by its transform in one step, a dynamic one
    // by its velocity at 10 m/s (0.2 m a step).
    void MoveTo(RigidBody& body, float x) {
        Transform& t = body.GetTransform();
        if (body.isKinematic) {
            t.SetPosition({x, 0, 0});
            Steps(1);
            return;
        }
        const float from = t.Position().x;
        // At 10 m/s a step of 0.02 s covers 0.2 m. The velocity stays set afterwards, but the body
        // goes no further until more steps are run.
        body.SetVelocity({x > from ? 10.0f : -10.0f, 0, 0});
        // Rounds instead of cutting off, since the division may come out just below a whole
        // number. From -3 to -1.4 is 1.6 m, or 8 steps; 7.9999 cut down to 7 would stop the body
        // short of the volume.
        Steps(int(std::lround(std::abs(x - from) / 0.2f)));
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kStep);
    }
    // A ray that hits nothing gets a name of its own, so that the tables can list hits and misses
    // in one column.
    std::string HitName(const std::optional<RaycastHit>& hit) const {
        return hit ? hit->collider->Name() : "miss";
    }
    // Returns the names in the order in which the query delivers them, without sorting, so that
    // tests can check that order as well.
    std::vector<std::string> Overlap(Vec3 center, float radius, LayerMask mask) const {
        std::vector<Collider*> found;
        physics.OverlapSphere(center, radius, mask, found);
        std::vector<std::string> names;
        for (Collider* c : found)
            names.push_back(c->Name());
        return names;
    }
};

TEST(PhysicsTest, RaysHitTheNearestSolidColliderOnTheirLayersWithinTheirLength) {
    Scene s;
    // The boxes are 1 m deep, so each front face is half a metre before its center: this one is
    // hit at 5, the middle one at 10 and the far one at 5000.
    s.Box("near", {0, 0, 5.5f}, {4, 4, 1}, 1);
    s.Box("middle", {0, 0, 10.5f}, {4, 4, 1}, 2);
    s.Box("far", {0, 0, 5000.5f}, {4, 4, 1}, 3);
    // The trigger lies between the origin and the near box, from z = 1.5 to 2.5. A ray that
    // stopped at triggers would report it instead of the box.
    s.Box("volume", {0, 0, 2}, {4, 4, 1}, 1).isTrigger = true;
    s.Box("big", {20, 0, 0}, {1, 1, 1}, 4).GetTransform().SetLocalScale(Vec3(4));  // faces at x = 18, 22
    MeshCollider& ground = s.Add<MeshCollider>("ground", {0, -3, 0}, 5);
    ground.vertices = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    // Both triangles are wound so that their normals point up, toward the ray that comes down on
    // them from 3 m above.
    ground.triangles = {0, 2, 1, 0, 3, 2};
    s.Steps(1);  // the trigger flag and the scale, set after creation, count from the next step
    struct Case {
        Vec3 origin, direction;
        float maxDistance;
        LayerMask mask;
        std::string hit;
        float distance;
    };
    const float unbounded = Physics::kUnbounded;
    // A direction need not have length 1: (0, 0, 3) still measures 10 m to the middle box. A
    // direction of zero length hits nothing, and neither does an empty mask.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, unbounded, LayerMask::All(), "near", 5},  // through the trigger
        {{0, 0, 0}, {0, 0, 3}, unbounded, LayerMask::Of(2), "middle", 10},
        {{0, 0, 0}, {0, 0, 1}, 10.5f, LayerMask::Of(2), "middle", 10},
        {{0, 0, 0}, {0, 0, 1}, 9.9f, LayerMask::Of(2), "miss", 0},  // beyond the limit
        {{0, 0, 0}, {0, 0, 1}, unbounded, LayerMask::Of(3), "far", 5000},
        {{0, 0, 0}, {0, 0, 1}, 1000, LayerMask::Of(3), "miss", 0},
        {{0, 0, 0}, {0, 0, 1}, unbounded, LayerMask::Of(3) | LayerMask::Of(1), "near", 5},
        {{0, 0, 0}, {0, 0, -1}, unbounded, LayerMask::All(), "miss", 0},
        {{0, 0, 0}, {1, 0, 0}, unbounded, LayerMask::Of(4), "big", 18},
        {{0, 0, 0}, {0, 0, 0}, unbounded, LayerMask::All(), "miss", 0},
        {{0, 0, 0}, {0, 0, 1}, unbounded, LayerMask::None(), "miss", 0},
        {{0, 0, 0}, {0, -1, 0}, unbounded, LayerMask::Of(5), "ground", 3},
        // From inside the near box: the box it starts in is not hit.
        {{0, 0, 5.5f}, {0, 0, 1}, unbounded, LayerMask::Of(1) | LayerMask::Of(2), "middle", 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit + " at " + std::to_string(c.distance));
        const std::optional<RaycastHit> hit = s.physics.Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        EXPECT_EQ(s.HitName(hit), c.hit);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 0.01f);
        const Vec3 unit = Normalize(c.direction);
        EXPECT_NEAR(Distance(hit->point, c.origin + unit * c.distance), 0, 0.01f);
        // Every face in the table is met head on, so the normal has to point straight back along
        // the ray.
        EXPECT_NEAR(Dot(hit->normal, unit), -1, 1e-4f);
    }
    // A body's colliders are one Bullet object; the ray still names the one it hit.
    BoxCollider& hull = s.Box("cart", {-20, 0, 0}, {1, 1, 1}, 6);
    SphereCollider& wheel = hull.GetObject().AddComponent<SphereCollider>();
    // The wheel belongs to the same object as the hull but sits 3 m in front of it, so a ray from
    // each end meets a different collider of the one body.
    wheel.center = {0, 0, 3};
    s.Body(hull, true);
    s.Steps(1);
    const std::optional<RaycastHit> fromFront = s.physics.Raycast({-20, 0, 10}, {0, 0, -1});
    const std::optional<RaycastHit> fromBack = s.physics.Raycast({-20, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(fromFront && fromBack);
    EXPECT_EQ(fromFront->collider, &wheel);
    // The wheel keeps its default radius of 0.5, so its front is at z = 3.5, which is 6.5 m from
    // 10. The hull's back face is at -0.5, which is 9.5 m from -10.
    EXPECT_NEAR(fromFront->distance, 6.5f, 0.01f);
    EXPECT_EQ(fromBack->collider, &hull);
    EXPECT_NEAR(fromBack->distance, 9.5f, 0.01f);
}

TEST(PhysicsTest, SphereOverlapsFindTouchingShapesOnTheirLayersInCreationOrder) {
    Scene s;
    // Made far to near, so that creation order is not distance order.
    s.Body(s.Add<CapsuleCollider>("capsule", {0, 0, 3.2f}, 2), true);  // axis y -0.5 to 0.5, radius 0.5
    s.Box("turned", {-2, 0, 0}, {2, 2, 2}, 1).GetTransform().SetEulerAngles({0, 45, 0});
    s.Sphere("trigger", {0, 0, -2.5f}, 0.5f, 1).isTrigger = true;
    s.Sphere("ball", {1.5f, 0, 0}, 0.5f, 1);
    // A switched-off collider at the very center of the searches must not appear in any result.
    s.Sphere("off", {0, 0, 0}, 0.5f, 1).SetEnabled(false);
    s.Box("moved", {0, 0, 0}, {1, 1, 1}, 3).GetObject().SetLayer(2);  // counts from the next step
    MeshCollider& ground = s.Add<MeshCollider>("ground", {0, -4, 0}, 5);
    ground.vertices = {{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}};
    ground.triangles = {0, 2, 1};
    s.Steps(1);
    // The turned box is a diamond seen from above, its corners 1.414 from its centre along x and z.
    struct Case {
        Vec3 center;
        float radius;
        LayerMask mask;
        std::vector<std::string> found;
    };
    // The capsule begins at z = 3.2 - 0.5 = 2.7, inside a radius of 3 and outside 2.6. From the
    // turned box's center, the point (1.2, 1.2) is (2.4 - 1.414) / 1.414 = 0.70 m off the slanted
    // face, too far for 0.4, while (0.9, 0.9) is 0.27 m off and touches. Triggers are found here,
    // although rays pass through them.
    const Case cases[] = {
        {{0, 0, 0}, 3, LayerMask::All(), {"capsule", "turned", "trigger", "ball", "moved"}},
        {{0, 0, 0}, 3, LayerMask::Of(1), {"turned", "trigger", "ball"}},
        {{0, 0, 0}, 3, LayerMask::Of(2), {"capsule", "moved"}},
        {{0, 0, 0}, 2.6f, LayerMask::Of(2), {"moved"}},
        {{0, 2, 0}, 0.4f, LayerMask::All(), {}},
        {{-2 + 1.2f, 0, 1.2f}, 0.4f, LayerMask::Of(1), {}},  // within the box's bounds, not the box
        {{-2 + 0.9f, 0, 0.9f}, 0.4f, LayerMask::Of(1), {"turned"}},
        {{1.5f, 0, 0}, 0, LayerMask::Of(1), {"ball"}},
        {{0, -3.6f, 0}, 0.5f, LayerMask::All(), {"ground"}},
        {{0, -3.4f, 0}, 0.5f, LayerMask::All(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.found));
        // Compares the lists with their order, so a backend that returned the right shapes sorted
        // by distance would fail.
        EXPECT_EQ(s.Overlap(c.center, c.radius, c.mask), c.found);
    }
}

TEST(PhysicsTest, ABodyEntersAndLeavesATriggerVolume) {
    struct Case {
        const char* name;
        bool kinematic;
        Collider::Shape shape;  // all of them half a metre wide along x
    };
    const Case cases[] = {
        {"kinematic sphere", true, Collider::Shape::Sphere},
        {"dynamic capsule", false, Collider::Shape::Capsule},
        {"kinematic box", true, Collider::Shape::Box},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        BoxCollider& volume = s.Box("volume", {0, 0, 0}, {2, 2, 2});
        volume.isTrigger = true;
        Recorder& inVolume = s.Record(volume);
        // The three shapes have different types, so the lambda states the common base as its
        // result. Each one starts at x = -3, clear of the volume.
        auto make = [&]() -> Collider& {
            if (c.shape == Collider::Shape::Sphere) return s.Sphere("mover", {-3, 0, 0}, 0.5f);
            if (c.shape == Collider::Shape::Capsule) return s.Add<CapsuleCollider>("mover", {-3, 0, 0});
            return s.Box("mover", {-3, 0, 0}, {1, 1, 1});
        };
        Collider& mover = make();
        RigidBody& body = s.Body(mover, c.kinematic);
        Recorder& inMover = s.Record(mover);
        // The first step takes in the sizes and the trigger flag while the two are still apart, so
        // the entry below comes from the move and not from the setup.
        s.Steps(1);
        // The volume reaches 1 m from the middle and the mover half a metre, so they touch at 1.5.
        // At -1.4 they overlap by 0.1, and at 1.6 there is a gap of 0.1.
        s.MoveTo(body, -1.4f);  // overlapping from |x| < 1.5
        EXPECT_EQ(inVolume.events, Events{"entered mover"});
        EXPECT_EQ(inMover.events, Events{"entered volume"});
        s.MoveTo(body, 1.4f);
        // Crossing to the other side without leaving adds nothing: an overlap is reported when it
        // begins and when it ends, not while it lasts.
        EXPECT_EQ(inVolume.events, Events{"entered mover"});
        s.MoveTo(body, 1.6f);
        EXPECT_EQ(inVolume.events, (Events{"entered mover", "exited mover"}));
        EXPECT_EQ(inMover.events, (Events{"entered volume", "exited volume"}));
    }
}

TEST(PhysicsTest, OverlapsNotifyWhenATriggerMeetsAColliderAndEitherHasABody) {
    struct Case {
        const char* name;
        bool aTrigger, bTrigger, aBody, bBody;
        Events heard;
    };
    const Case cases[] = {
        {"trigger and kinematic body", true, false, false, true, {"entered b"}},
        {"trigger with a body and a static collider", true, false, true, false, {"entered b"}},
        {"two triggers, one with a body", true, true, false, true, {"entered b"}},
        {"two triggers without bodies", true, true, false, false, {}},
        {"trigger and static collider", true, false, false, false, {}},
        {"two solid kinematic bodies", false, false, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        SphereCollider& a = s.Sphere("a", {0, 0, 0}, 0.5f);
        // The centers are 0.5 m apart and the radii add up to 1, so the two overlap from the start
        // and only their flags and bodies decide whether anything is heard.
        SphereCollider& b = s.Sphere("b", {0.5f, 0, 0}, 0.5f);
        a.isTrigger = c.aTrigger;
        b.isTrigger = c.bTrigger;
        if (c.aBody) s.Body(a, true);
        if (c.bBody) s.Body(b, true);
        Recorder& heard = s.Record(a);
        // The second step would show an entry that was wrongly reported again for an overlap that
        // goes on.
        s.Steps(2);
        EXPECT_EQ(heard.events, c.heard);
    }
}

TEST(PhysicsTest, NotificationsOfOneStepComeInTheOrderThePairsWereCreated) {
    Scene s;
    BoxCollider& volume = s.Box("volume", {0, 0, 0}, {2, 2, 2});
    volume.isTrigger = true;
    Recorder& heard = s.Record(volume);
    // The bodies are created in the order c, a, b outside the volume and moved in as b, c, a. The
    // expected order is neither that of the moves nor the alphabet, so only the order of creation
    // can produce it.
    for (const char* name : {"c", "a", "b"})
        s.Body(s.Sphere(name, {5, 0, 0}, 0.5f), true);
    s.Steps(1);
    for (const char* name : {"b", "c", "a"})
        s.world.Find(name)->GetTransform().SetPosition({0, 0, 0});
    s.Steps(1);
    EXPECT_EQ(heard.events, (Events{"entered c", "entered a", "entered b"}));
}

// However the trigger goes away, the body that was inside has to hear one exit, and no later step
// may send it a second one.
TEST(PhysicsTest, AColliderThatLeavesOwesItsExitsAtOnce) {
    enum class Leave { SwitchedOff, Deactivated, Destroyed, DestroyedNow };
    const std::pair<const char*, Leave> cases[] = {
        {"switched off", Leave::SwitchedOff},
        {"deactivated", Leave::Deactivated},
        {"destroyed at the end of the frame", Leave::Destroyed},
        {"destroyed now", Leave::DestroyedNow},
    };
    for (const auto& [name, how] : cases) {
        SCOPED_TRACE(name);
        Scene s;
        SphereCollider& trigger = s.Sphere("volume", {0, 0, 0}, 0.5f);
        trigger.isTrigger = true;
        Recorder& inVolume = s.Record(trigger);
        CapsuleCollider& capsule = s.Add<CapsuleCollider>("body", {0, 0, 0});
        s.Body(capsule, true);
        Recorder& inBody = s.Record(capsule);
        s.Steps(1);
        ASSERT_EQ(inBody.events, Events{"entered volume"});
        switch (how) {
            case Leave::SwitchedOff:
                // The exit arrives inside this call: the check that follows runs before any
                // further step.
                trigger.SetEnabled(false);
                EXPECT_EQ(inVolume.events, (Events{"entered body", "exited body"}));  // its object stays
                break;
            case Leave::Deactivated:
                trigger.GetObject().SetActive(false);
                EXPECT_EQ(inVolume.events, Events{"entered body"});  // an inactive object hears nothing
                break;
            case Leave::Destroyed:
                s.world.Destroy(trigger.GetObject());
                s.Steps(1);  // the step still sees it; it goes at the end of the frame
                break;
            case Leave::DestroyedNow:
                // In this case and the one before, the volume's recorder goes with its object, so
                // after the switch only the body's recorder may be read.
                s.world.DestroyNow(trigger.GetObject());
                break;
        }
        EXPECT_EQ(inBody.events, (Events{"entered volume", "exited volume"}));
        s.Steps(1);
        EXPECT_EQ(inBody.events, (Events{"entered volume", "exited volume"}));  // nothing owed twice
        // Switching the trigger on again starts a new overlap with a body that never moved, so it
        // is told of an entry once more.
        if (how == Leave::SwitchedOff) {
            trigger.SetEnabled(true);
            s.Steps(1);
            EXPECT_EQ(inBody.events, (Events{"entered volume", "exited volume", "entered volume"}));
        }
    }
}

TEST(PhysicsTest, AFallingBodyFollowsGravityAndStartsOneCollisionWhenItLands) {
    Scene s;
    Recorder& floor = s.Record(s.Box("floor", {0, -0.5f, 0}, {10, 1, 10}));
    SphereCollider& ball = s.Sphere("ball", {0, 5, 0}, 0.5f);
    RigidBody& body = ball.GetObject().AddComponent<RigidBody>();
    Recorder& inBall = s.Record(ball);
    s.Steps(25);  // half a second of free fall
    // The exact fall is 0.5 * 9.81 * 0.5^2 = 1.23 m. Moving in steps with the speed already
    // updated gives 9.81 * 0.02^2 * 325 = 1.28, so the tolerance has to cover about 5 cm.
    EXPECT_NEAR(5 - ball.GetTransform().Position().y, 0.5f * 9.81f * 0.25f, 0.07f);
    EXPECT_NEAR(body.Velocity().y, -9.81f * 0.5f, 0.01f);
    EXPECT_EQ(inBall.events, Events{});
    s.Steps(150);  // lands, rests, goes to sleep
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    // Resting on the floor for many steps counts as one collision. Only the first touch is
    // reported, to both sides.
    EXPECT_EQ(inBall.events, Events{"hit floor"});
    EXPECT_EQ(floor.events, Events{"hit ball"});
    EXPECT_TRUE(body.IsSleeping());
    ball.GetTransform().SetPosition({0, 3, 0});  // game code moves it: a teleport, and it wakes
    s.Steps(1);
    EXPECT_LT(ball.GetTransform().Position().y, 3);
    // One step of fall from rest is 9.81 * 0.02^2, about 4 mm. A body still asleep would be at
    // exactly 3, and one that kept its old place would be near 0.5.
    EXPECT_GT(ball.GetTransform().Position().y, 2.9f);
    // The 2.5 m down to the floor take about 0.7 s and the 100 steps last 2 s, so the ball lands a
    // second time.
    s.Steps(100);
    EXPECT_EQ(inBall.events, (Events{"hit floor", "hit floor"}));
}

// Kinematic and static colliders keep no pairs among themselves; one that turns dynamic gets its pairs
// back, whatever it overlaps already.
TEST(PhysicsTest, AKinematicBodyThatTurnsDynamicCollidesWithWhatItStandsOn) {
    Scene s;
    s.Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    // The center is 0.45 above the floor's top and the radius is 0.5, so the ball begins 5 cm deep
    // in the floor.
    SphereCollider& ball = s.Sphere("ball", {0, 0.45f, 0}, 0.5f);
    RigidBody& body = s.Body(ball, true);
    // The helper turned gravity off. It has to be on again, so that the ball stays down on the
    // floor once it is dynamic.
    body.useGravity = true;
    Recorder& inBall = s.Record(ball);
    s.Steps(10);
    EXPECT_EQ(inBall.events, Events{});
    body.isKinematic = false;
    s.Steps(10);
    EXPECT_EQ(inBall.events, Events{"hit floor"});
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);  // pushed out, not fallen through
}

// After a step, what a moving body carries is where the body took it: its own trigger and a child
// object's collider answer queries there, and the child's kinematic body is moved along.
TEST(PhysicsTest, WhatAMovingBodyCarriesFollowsItInTheSameStep) {
    Scene s;
    SphereCollider& ball = s.Sphere("ball", {0, 0, 0}, 0.5f);
    RigidBody& body = s.Body(ball, false);
    SphereCollider& ears = ball.GetObject().AddComponent<SphereCollider>();
    ears.isTrigger = true;
    ears.SetRadius(0.2f);
    SceneObject& hat = s.world.CreateObject("hat", &ball.GetTransform());
    hat.SetLayer(3);
    hat.GetTransform().SetLocalPosition({0, 1, 0});
    hat.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    // The feather hangs from the hat with no offset, so it sits at (0, 1, 0) too, two levels below
    // the moving body. Layers 3 and 4 let the queries tell the two apart.
    SceneObject& feather = s.world.CreateObject("feather", &hat.GetTransform());
    feather.SetLayer(4);
    feather.AddComponent<SphereCollider>().SetRadius(0.1f);
    feather.AddComponent<RigidBody>().isKinematic = true;
    s.Steps(1);
    body.SetVelocity({10, 0, 0});
    s.Steps(1);  // 0.2 m along x
    // The hat is 0.2 m wide, so after the move it covers x from 0.1 to 0.3. At its old place it
    // would end at 0.1, short of this search, which begins at 0.15.
    EXPECT_EQ(s.Overlap({0.2f, 1, 0}, 0.05f, LayerMask::Of(3)), std::vector<std::string>{"hat"});
    EXPECT_EQ(s.Overlap({0, 1, 0}, 0.05f, LayerMask::Of(3)), std::vector<std::string>{});
    EXPECT_EQ(s.Overlap({0.2f, 1, 0}, 0.05f, LayerMask::Of(4)), std::vector<std::string>{"feather"});
    // The name is that of the object, so its two colliders give it twice. The small trigger now
    // reaches x = 0.4; left behind it would end at 0.2, and the search from 0.3 would find the
    // ball alone.
    EXPECT_EQ(s.Overlap({0.35f, 0, 0}, 0.05f, LayerMask::Of(0)), (std::vector<std::string>{"ball", "ball"}));
}

TEST(PhysicsTest, SleepHoldsABodyUntilItIsWokenAndGravityCanBeOff) {
    struct Case {
        const char* name;
        bool useGravity, kinematic, sleep, wake, madeDynamic;
        bool falls;
    };
    const Case cases[] = {
        {"gravity", true, false, false, false, false, true},
        {"no gravity", false, false, false, false, false, false},
        {"asleep", true, false, true, false, false, false},
        {"woken", true, false, true, true, false, true},
        {"kinematic", true, true, false, false, false, false},
        {"kinematic made dynamic", true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        SphereCollider& ball = s.Sphere("ball", {0, 0, 0}, 0.5f);
        RigidBody& body = ball.GetObject().AddComponent<RigidBody>();
        body.useGravity = c.useGravity;
        body.isKinematic = c.kinematic;
        // The first step takes in the flags before the body is put to sleep or changed, so each
        // case starts from a body that is already simulated.
        s.Steps(1);
        if (c.sleep) body.Sleep();
        EXPECT_EQ(body.IsSleeping(), c.sleep);
        if (c.wake) body.WakeUp();
        if (c.madeDynamic) body.isKinematic = false;
        s.Steps(10);
        // Ten steps are 0.2 s, in which a free body falls about 0.2 m, well past the 0.1 that
        // tells falling from staying.
        EXPECT_EQ(ball.GetTransform().Position().y < -0.1f, c.falls);
        EXPECT_EQ(body.IsSleeping(), c.sleep && !c.wake);
    }
}

TEST(PhysicsTest, AGrowingTriggerSphereReachesABodyAtTheNextStep) {
    Scene s;
    SphereCollider& noise = s.Sphere("noise", {0, 0, 0}, 0.5f);
    noise.isTrigger = true;
    Recorder& heard = s.Record(noise);
    // The listener's near side is at x = 2.5, so a radius of 2.6 reaches it and 2.4 does not. The
    // starting radius of 0.5 is far from it.
    s.Body(s.Sphere("listener", {3, 0, 0}, 0.5f), true);
    s.Steps(2);
    noise.SetRadius(2.6f);
    // Setting the radius alone changes no query: this point is 1.9 m out, within the new radius
    // but outside the one still in use.
    EXPECT_EQ(s.Overlap({2, 0, 0}, 0.1f, LayerMask::All()), std::vector<std::string>{});  // not yet
    s.Steps(1);
    EXPECT_EQ(heard.events, Events{"entered listener"});
    EXPECT_EQ(s.Overlap({2, 0, 0}, 0.1f, LayerMask::All()), std::vector<std::string>{"noise"});
    noise.SetRadius(2.4f);
    s.Steps(1);
    EXPECT_EQ(heard.events, (Events{"entered listener", "exited listener"}));
}

TEST(PhysicsTest, AKinematicBodyMovedByItsTransformIsFoundThereAfterOneStep) {
    Scene s;
    CapsuleCollider& capsule = s.Add<CapsuleCollider>("npc", {0, 0, 0});
    s.Body(capsule, true);
    s.Steps(1);
    auto rayAt = [&](float x) { return s.HitName(s.physics.Raycast({x, 0, -5}, {0, 0, 1})); };
    EXPECT_EQ(rayAt(0), "npc");
    capsule.GetTransform().SetPosition({5, 0, 0});
    // Queries answer from the state of the last step, so a ray sent right after a transform is
    // changed misses the body at its new place.
    EXPECT_EQ(rayAt(5), "miss");  // until the next step
    s.Steps(1);
    EXPECT_EQ(rayAt(5), "npc");
    EXPECT_EQ(rayAt(0), "miss");
}

// A layer's query tree takes the moves of its colliders when it is next asked: many steps of moves
// nobody asked about, a move to another layer, a resize, and one that left, all answer as they are now.
TEST(PhysicsTest, QueriesSeeEveryMoveSinceTheyLastAskedALayer) {
    Scene s;
    SphereCollider& walker = s.Sphere("walker", {0, 0, 0}, 0.5f, 3);
    SphereCollider& hopper = s.Sphere("hopper", {0, 0, 10}, 0.5f, 3);
    SphereCollider& grower = s.Sphere("grower", {0, 0, 20}, 0.5f, 3);
    SphereCollider& leaver = s.Sphere("leaver", {0, 0, 30}, 0.5f, 3);
    for (Collider* c : {static_cast<Collider*>(&walker), static_cast<Collider*>(&hopper),
                        static_cast<Collider*>(&grower), static_cast<Collider*>(&leaver)})
        s.Body(*c, true);
    s.Steps(1);
    // The search spans z from -5 to 35 and finds all four. It also makes the layer answer once, so
    // that the changes below come after a first query.
    EXPECT_EQ(s.Overlap({0, 0, 15}, 20, LayerMask::Of(3)),
              (std::vector<std::string>{"walker", "hopper", "grower", "leaver"}));
    // Nothing is queried inside the loop, so fifty moves pile up before the layer is asked again.
    for (int i = 1; i <= 50; ++i) {  // 5 m in steps of 0.1 m
        walker.GetTransform().SetPosition({0.1f * float(i), 0, 0});
        s.Steps(1);
    }
    hopper.GetObject().SetLayer(4);
    grower.SetRadius(3);
    leaver.SetEnabled(false);
    s.Steps(1);
    EXPECT_EQ(s.Overlap({5, 0, 0}, 0.1f, LayerMask::Of(3)), std::vector<std::string>{"walker"});
    // The place a collider left has to be empty as well; an entry kept from before the moves would
    // still answer here.
    EXPECT_EQ(s.Overlap({0, 0, 0}, 0.1f, LayerMask::Of(3)), std::vector<std::string>{});
    EXPECT_EQ(s.Overlap({0, 0, 10}, 0.1f, LayerMask::Of(3)), std::vector<std::string>{});
    EXPECT_EQ(s.Overlap({0, 0, 10}, 0.1f, LayerMask::Of(4)), std::vector<std::string>{"hopper"});
    // The ray starts at x = 3.5 and may go 1 m. The grown sphere's surface is at x = 3, half a
    // metre away; at the old radius it would be 3 m away and out of reach.
    EXPECT_EQ(s.HitName(s.physics.Raycast({3.5f, 0, 20}, {-1, 0, 0}, 1, LayerMask::Of(3))), "grower");
    EXPECT_EQ(s.Overlap({0, 0, 30}, 1, LayerMask::Of(3)), std::vector<std::string>{});
}

// With no physics service in the world, components still have to accept calls, keep the values
// given to them and go away without trouble.
TEST(PhysicsTest, WithoutAServiceCollidersAndBodiesDoNothing) {
    World world;
    SceneObject& object = world.CreateObject("ball");
    SphereCollider& sphere = object.AddComponent<SphereCollider>();
    RigidBody& body = object.AddComponent<RigidBody>();
    body.SetVelocity({1, 2, 3});
    world.Frame(kStep);
    sphere.SetEnabled(false);
    sphere.SetEnabled(true);
    // The velocity reads back as it was set, but nothing applies it, so the object stays at the
    // origin after a frame.
    EXPECT_EQ(body.Velocity(), Vec3(1, 2, 3));
    EXPECT_EQ(object.GetTransform().Position(), Vec3(0));
    world.DestroyNow(object);
}

TEST(PhysicsTest, StaleHandlesAreRefusedAndLeakedOnesReported) {
    World world;
    LogCapture log(world.GetLog());
    SphereCollider& sphere = world.CreateObject("ball").AddComponent<SphereCollider>();
    {
        // The backend is local to this block and not a service of the world, so the sphere's
        // handles come only from the calls made here, and the end of the block closes it.
        BulletPhysics physics(world);
        const ColliderHandle handle = physics.CreateCollider(sphere);
        physics.FreeCollider(handle);
        // The handle was freed one line earlier, so this call has no effect but the message that
        // the handle is not live.
        physics.SetColliderEnabled(handle, true);
        physics.CreateCollider(sphere);  // never freed
    }
    // The log is read after the backend has closed, because the leak is reported only then. That
    // message names the collider's object, while the one about the stale handle has only its
    // numbers.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"physics: collider handle 1.1 is not live",
                                                     "physics: the collider of 'ball' was never freed"}));
}

}  // namespace
}  // namespace gw
