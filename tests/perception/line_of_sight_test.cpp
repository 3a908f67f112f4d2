/*
 * Tests how a guard finds targets by sight and by hearing. A search every 0.2 s rebuilds the list
 * of visible targets from those in radius and cone with no obstacle between, and raises the
 * subscriber list for each; with hearing on, the found targets inside the hearing sphere are then
 * announced again. A noise that enters that sphere is listed at once, between searches. The tests
 * step the world in small frames to land just before or after a search, then compare the target
 * names, the number of raises and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/box_collider.h"
#include "platform/rigid_body.h"
#include "platform/sphere_collider.h"
#include "platform/type_registry.h"
#include "sense_world.h"

namespace gw {
namespace {

using Names = std::vector<std::string>;

TEST_F(SenseWorld, SeesWithinTheRadiusAndStrictlyInsideTheConeInThreeDimensions) {
    struct Case {
        Vec3 position;
        float viewAngle;
        bool seen;
    };
    // The view angle is the full width of the cone, so 90 allows less than 45 degrees to each
    // side, upwards as well as sideways. The target at (4.9, 0, 5) is 44.4 degrees off and seen,
    // the one at (5, 0, 5) exactly 45 and not. With 360 the limit is 180, which leaves out only
    // the point straight behind; (0.2, 0, -5) is at about 177.7 and seen.
    const Case cases[] = {
        {{0, 0, 5}, 90, true},
        {{4.9f, 0, 5}, 90, true},
        {{5, 0, 5}, 90, false},  // exactly on the edge
        {{0, 5, 5}, 90, false},  // on the edge by height alone
        {{0, 4, 5}, 90, true},
        {{0, 0, 12}, 90, false},  // beyond the radius
        {{0, 0, -5}, 360, false},  // exactly behind
        {{0.2f, 0, -5}, 360, true},
        {{-5, 0, 0}, 180, false},
        {{-5, 0, 0.1f}, 180, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z << " in "
                                        << c.viewAngle);
        SphereCollider& target = Target("Player", c.position);
        sight.viewAngle = c.viewAngle;
        log.Clear();
        counter.count = 0;
        Seconds(0.45f);  // two searches
        EXPECT_EQ(TargetNames(), c.seen ? Names{"Player"} : Names{});
        // Hearing is off here, so each search raises the list once for a seen target.
        EXPECT_EQ(counter.count, c.seen ? 2 : 0);
        const Names twice = {"Guard spotted target Player!", "Guard spotted target Player!"};
        EXPECT_EQ(log.Lines(), c.seen ? twice : Names{});
        world.DestroyNow(target.GetObject());
    }
}

TEST_F(SenseWorld, TheFirstSearchComesAFifthOfASecondAfterTheFirstFrame) {
    Target("Player", {0, 0, 5});
    world.Frame(0.1f);  // the first frame starts the search routine
    // Nine frames, one short of the 0.2 s between searches; the next single frame completes it.
    // The same split below shows that the interval repeats and that nothing is raised in between.
    Seconds(0.18f);
    EXPECT_TRUE(sight.visibleTargets.empty());
    Seconds(0.02f);
    EXPECT_EQ(TargetNames(), Names{"Player"});
    EXPECT_EQ(counter.count, 1);
    Seconds(0.18f);
    EXPECT_EQ(counter.count, 1);
    Seconds(0.02f);
    EXPECT_EQ(counter.count, 2);
}

TEST_F(SenseWorld, ObstaclesOnTheirLayersBlockSightAndSoItsAnnouncement) {
    struct Case {
        int wallLayer;
        bool seen;
    };
    // The hearing sphere easily holds the target at 6 m, so sight alone decides whether the
    // announcement follows.
    Ears(20);
    Target("Player", {0, 0, 6});
    // The second wall is on layer 6, which is in none of the guard's masks, so it stands in the
    // way without blocking anything.
    for (const Case c : {Case{kWallLayer, false}, Case{kTargetLayer - 2, true}}) {
        SCOPED_TRACE(c.wallLayer);
        BoxCollider& wall = Wall({0, 0, 3}, {4, 2, 0.5f}, c.wallLayer);
        counter.count = 0;
        Seconds(0.2f);
        EXPECT_EQ(TargetNames(), c.seen ? Names{"Player"} : Names{});
        EXPECT_EQ(counter.count, c.seen ? 2 : 0);  // sighting plus announcement, or nothing
        world.DestroyNow(wall.GetObject());
    }
}

TEST_F(SenseWorld, SeenTargetsWithinTheHearingRadiusAreAnnouncedAgainAfterTheSearch) {
    Target("Near", {1, 0, 3});
    Target("Far", {-1, 0, 8});
    // This frame starts the search routine, so the 0.2 s that follow contain exactly one search.
    world.Frame(0.02f);
    Seconds(0.2f);
    EXPECT_EQ(counter.count, 2);  // no hearing: once per target

    // The targets are about 3.2 m and 8.1 m away, both within 9, which makes two sightings and two
    // announcements.
    Ears(9);
    log.Clear();
    counter.count = 0;
    Seconds(0.2f);
    EXPECT_EQ(counter.count, 4);
    // The order matters: the search reports all its sightings before the first announcement.
    EXPECT_EQ(log.Lines(), (Names{"Guard spotted target Near!", "Guard spotted target Far!",
                                  "Guard refreshed acquisition of target Near!",
                                  "Guard refreshed acquisition of target Far!"}));

    // The radius itself counts, not scaled by the guard's size; Far is now outside it.
    guard.GetTransform().SetLocalScale(Vec3(3));
    // At a scale of 3 this sphere would reach 15 m if it grew with the guard, and Far would still
    // be announced. Three log lines, two sightings and one announcement, show that it reaches 5.
    sight.hearingCollider->SetRadius(5);
    log.Clear();
    Seconds(0.2f);
    EXPECT_EQ(log.Lines().back(), "Guard refreshed acquisition of target Near!");
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(SenseWorld, AHeardNewcomerIsListedAtOnceFromBehindAndDroppedAtTheNextSearch) {
    struct Case {
        bool wallBetween;
        bool heard;
    };
    Ears(3);
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.wallBetween);
        SceneObject* wall = c.wallBetween ? &Wall({0, 0, -2.5f}, {4, 2, 0.2f}).GetObject() : nullptr;
        // The rock's layer is missing from the target mask, so only hearing can list it. At 8 m
        // its 1 m sphere is well clear of the guard's 3 m one.
        SphereCollider& noise = Target("Rock", {0, 0, -8}, kNoiseLayer);
        noise.isTrigger = true;
        noise.SetRadius(1);
        RigidBody& body = noise.GetObject().AddComponent<RigidBody>();
        body.isKinematic = true;
        Seconds(0.1f);  // between two searches
        counter.count = 0;
        log.Clear();
        noise.GetTransform().SetPosition({0, 0, -3.5f});  // its sphere now touches the guard's
        world.Frame(0.02f);
        // A wall between the two keeps the rock from being heard even though the spheres touch at
        // 3.5 m. The wall lies inside the hearing sphere too, but its layer is not one the guard
        // listens to.
        EXPECT_EQ(TargetNames(), c.heard ? Names{"Rock"} : Names{});
        EXPECT_EQ(counter.count, c.heard ? 1 : 0);
        EXPECT_EQ(log.Lines(), c.heard ? Names{"Guard spotted target Rock!"} : Names{});
        Seconds(0.2f);
        EXPECT_TRUE(sight.visibleTargets.empty());  // not in sight behind the guard
        world.DestroyNow(noise.GetObject());
        if (wall) world.DestroyNow(*wall);
    }
}

TEST_F(SenseWorld, HearingIgnoresLayersOutsideItsMaskAndWorksOnlyWhenSwitchedOn) {
    Ears(3);
    // This one is on the layer for sight but behind the guard, and its layer is not in the hearing
    // mask, so neither sense may list it.
    SphereCollider& other = Target("Ghost", {0, 0, -8}, kTargetLayer);
    other.isTrigger = true;
    other.GetObject().AddComponent<RigidBody>().isKinematic = true;
    Seconds(0.1f);
    other.GetTransform().SetPosition({0, 0, -2});
    world.Frame(0.02f);
    EXPECT_TRUE(sight.visibleTargets.empty());

    // A newcomer on the hearing layer is not heard with hearing switched off.
    sight.useHearing = false;
    SphereCollider& noise = Target("Rock", {0, 0, -8}, kNoiseLayer);
    noise.isTrigger = true;
    noise.GetObject().AddComponent<RigidBody>().isKinematic = true;
    // The frame at the far place comes first, so that the move to 3 m is an entry into the sphere.
    // The test lasts 0.16 s in all, too short for a search, so a listed target could only have
    // been heard.
    world.Frame(0.02f);
    noise.GetTransform().SetPosition({0, 0, -3});
    world.Frame(0.02f);
    EXPECT_TRUE(sight.visibleTargets.empty());
    EXPECT_EQ(counter.count, 0);
}

TEST_F(SenseWorld, ClosestTargetTakesTheFirstOnATieAndSkipsDestroyedEntries) {
    Transform& a = Target("A", {3, 0, 0}).GetTransform();
    Transform& b = Target("B", {-3, 0, 0}).GetTransform();
    Transform& c = Target("C", {0, 0, 2}).GetTransform();
    EXPECT_EQ(sight.ClosestTarget(), nullptr);
    // AddTarget raises the list itself, which accounts for the count of 3 at the end. No frame
    // runs in this test, so no search replaces the entries.
    sight.AddTarget(a);
    sight.AddTarget(b);
    // A and B are both 3 m away, and a later entry wins only if it is strictly closer, as C is at
    // 2 m.
    EXPECT_EQ(sight.ClosestTarget(), &a);
    sight.AddTarget(c);
    EXPECT_EQ(sight.ClosestTarget(), &c);
    world.DestroyNow(c.GetObject());
    EXPECT_EQ(sight.ClosestTarget(), &a);
    world.DestroyNow(a.GetObject());
    world.DestroyNow(b.GetObject());
    // A list with nothing but destroyed entries gives the same answer as an empty one.
    EXPECT_EQ(sight.ClosestTarget(), nullptr);
    EXPECT_EQ(counter.count, 3);
}

// Destroys its victim the first time the list is raised, in the middle of a search.
class Destroyer : public Component {
  public:
    Ref<SceneObject> victim;
    void Acquired() {
        // After the first raise the reference is empty, so later raises do nothing.
        if (SceneObject* object = victim.Get()) GetWorld().DestroyNow(*object);
    }
};

TEST_F(SenseWorld, ATargetDestroyedDuringASearchIsSkippedAndGoneAfterTheNextOne) {
    Ears(9);
    Destroyer& destroyer = guard.AddComponent<Destroyer>();
    sight.OnTargetsAcquired.Subscribe<&Destroyer::Acquired>(destroyer);
    // The victim must be set before the first search, whose first sighting then destroys it while
    // the search is still under way.
    destroyer.victim = Target("Doomed", {1, 0, 3}).GetObject();
    Target("Other", {-1, 0, 3});
    world.Frame(0.02f);
    Seconds(0.2f);
    EXPECT_EQ(TargetNames(), (Names{"Doomed", "Other"}));  // found before it went
    EXPECT_EQ(counter.count, 3);  // two sightings, one announcement: the doomed one is stepped over
    // The dead entry is still in the list at this point, so the closest target has to be picked
    // past it.
    EXPECT_EQ(sight.ClosestTarget()->Name(), "Other");
    Seconds(0.2f);
    EXPECT_EQ(TargetNames(), Names{"Other"});
}

TEST_F(SenseWorld, DirectionsAndTheMaskCommand) {
    guard.GetTransform().SetEulerAngles({0, 90, 0});
    // The guard faces +x. With false the angle is added to its heading, so 0 gives +x and -90
    // gives +z; with true the angle is a world angle, and 90 gives +x whichever way the guard
    // faces.
    EXPECT_NEAR(Distance(sight.DirFromAngle(0, false), Vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(Distance(sight.DirFromAngle(90, true), Vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(Distance(sight.DirFromAngle(-90, false), Vec3(0, 0, 1)), 0, 1e-5f);
    // A target at the guard's own position has no direction, and the result is the zero vector.
    EXPECT_EQ(sight.DirToTarget({0, 0, 0}), Vec3(0));
    EXPECT_NEAR(Distance(sight.DirToTarget({0, 0, -4}), Vec3(0, 0, -1)), 0, 1e-6f);
    EXPECT_FLOAT_EQ(sight.DstToTarget({3, 4, 0}), 5);
    // The type has to be registered before one of its operations can be called by name.
    world.Types().Add<LineOfSight>();
    CallOperation(sight, "MatchHearingMaskToTargetMask");
    EXPECT_EQ(sight.hearingMask, sight.targetMask);
}

}  // namespace
}  // namespace gw
