/*
 * Tests three components that tie noise to physics: one sizes a sphere by how loud a sound source
 * is, one by how fast a body moves, and one plays a clip when something touches its object. They
 * run on the real physics and mixer in steps of 0.02 s, since measurements and the gap between
 * sounds depend on the time that has passed. For the first two the sphere's radius is read just
 * before and just after a measurement is due; for the third the one-shots played are counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "engine/physics/bullet_physics.h"
#include "perception/set_collider_radius_by_loudness.h"
#include "perception/set_collider_radius_by_speed.h"
#include "perception/sound_on_collision.h"
#include "platform/box_collider.h"
#include "platform/physics.h"
#include "platform/rigid_body.h"
#include "platform/sphere_collider.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace gw {
namespace {

constexpr int kSolidLayer = 3;

struct NoiseWorld : ::testing::Test {
    World world;
    Physics& physics = world.AddService(std::make_unique<BulletPhysics>(world));
    SoundMixer& mixer = world.AddService(std::make_unique<SoundMixer>(world));
    LogCapture log{world.GetLog()};

    void Seconds(float seconds) {
        // The small margin absorbs the rounding error of the running sum, so that 0.2 s gives 10
        // frames and not 11.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f)
            world.Frame(0.02f);
    }
};

TEST_F(NoiseWorld, TheLoudnessVolumeIsTheMeanAbsoluteOutputTimesItsMultiplier) {
    struct Case {
        std::shared_ptr<const SoundClip> clip;
        float radius;
    };
    // A square wave has its full amplitude, positive or negative, in every sample, so its mean
    // absolute value is the amplitude itself: 1 times the multiplier 4 gives 4, and 0.5 gives 2.
    // The clips last 5 s and are still playing when they are measured.
    const Case cases[] = {
        {SoundClip::Silence("hush", 5), 0},
        {SoundClip::Tone("buzz", 300, 5, 1, SoundClip::Wave::Square), 4},
        {SoundClip::Tone("hum", 300, 5, 0.5f, SoundClip::Wave::Square), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip->Name());
        SceneObject& radio = world.CreateObject("Radio");
        SetColliderRadiusByLoudness* meter = nullptr;
        SphereCollider* sphere = nullptr;
        {
            // The references must be set while the batch is open. The meter logs an error in Awake
            // when it has no source, and the log has to be empty at the end.
            World::CreationBatch batch(world);
            SoundSource& source = radio.AddComponent<SoundSource>();
            source.clip = c.clip;
            source.playOnEnable = true;
            sphere = &radio.AddComponent<SphereCollider>();
            meter = &radio.AddComponent<SetColliderRadiusByLoudness>();
            meter->audioSource = source;
            meter->sphere = *sphere;
            meter->noiseSizeMult = 4;
        }
        Seconds(1.08f);  // the first measurement waits 1.1 s of physics time
        // Until the first measurement the sphere keeps its default radius of 0.5; the next frame
        // completes the 1.1 s.
        EXPECT_FLOAT_EQ(sphere->Radius(), 0.5f);
        Seconds(0.02f);
        EXPECT_FLOAT_EQ(sphere->Radius(), c.radius);
        // Dividing by the multiplier gives back the plain loudness, which the meter keeps
        // unscaled.
        EXPECT_FLOAT_EQ(meter->clipLoudness, c.radius / 4);
        world.DestroyNow(radio);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NoiseWorld, ALoudnessMeterWithoutASourceSaysSoAndMeasuresNothing) {
    SceneObject& radio = world.CreateObject("Radio");
    SphereCollider& sphere = radio.AddComponent<SphereCollider>();
    {
        World::CreationBatch batch(world);
        radio.AddComponent<SetColliderRadiusByLoudness>().sphere = sphere;
    }
    // Longer than the 1.1 s before a first measurement, so an unchanged radius means that none
    // took place.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(sphere.Radius(), 0.5f);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"SetColliderRadiusByLoudness.Awake: there was no audioSource set."});
}

TEST_F(NoiseWorld, TheSpeedVolumeFollowsTheBodyAndItsMultiplier) {
    // CallOperation finds SetMultiplier and ResetMultiplier by name, which needs the type to be
    // registered.
    world.Types().Add<SetColliderRadiusBySpeed>();
    SceneObject& rock = world.CreateObject("Rock");
    SphereCollider& sphere = rock.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    RigidBody& body = rock.AddComponent<RigidBody>();
    // Without gravity the speed stays at 3, so the radius depends on the multiplier alone: 3 times
    // 2 is 6, and 3 times 0.5 is 1.5.
    body.useGravity = false;
    SetColliderRadiusBySpeed* resizer = nullptr;
    {
        World::CreationBatch batch(world);
        resizer = &rock.AddComponent<SetColliderRadiusBySpeed>();
        resizer->rb = body;
        resizer->sphere = sphere;
        resizer->speedSizeMult = 2;
    }
    body.SetVelocity({0, 0, 3});
    Seconds(0.08f);
    EXPECT_FLOAT_EQ(sphere.Radius(), 0.5f);
    Seconds(0.02f);  // 0.1 s after the start
    EXPECT_NEAR(sphere.Radius(), 6, 1e-4f);
    const Value half[] = {Value(0.5f)};
    CallOperation(*resizer, "SetMultiplier", half);
    // A new multiplier shows at the next measurement, up to 0.1 s later.
    Seconds(0.1f);
    EXPECT_NEAR(sphere.Radius(), 1.5f, 1e-4f);
    CallOperation(*resizer, "ResetMultiplier");
    Seconds(0.1f);
    // Reset goes back to the 2 that was set before the start, not to a fixed value.
    EXPECT_NEAR(sphere.Radius(), 6, 1e-4f);
}

// A can whose trigger volume a kinematic finger pokes again and again.
struct PokedCan : NoiseWorld {
    SceneObject& can = world.CreateObject("Can");
    SoundOnCollision& sound = can.AddComponent<SoundOnCollision>();
    SceneObject& finger = world.CreateObject("Finger");

    // The finger is moved away and 0.2 s pass before a test begins, so the first poke is a fresh
    // entry with no earlier sound close before it.
    void SetUp() override {
        SphereCollider& volume = can.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        sound.layerMask = LayerMask::Of(kSolidLayer);
        sound.collisionSounds = {SoundClip::Tone("clink", 880, 0.05f, 1)};
        finger.SetLayer(kSolidLayer);
        finger.AddComponent<SphereCollider>().SetRadius(0.2f);
        finger.AddComponent<RigidBody>().isKinematic = true;
        Away();
        Seconds(0.2f);
    }
    void Away() {
        finger.GetTransform().SetPosition({5, 0, 0});
        world.Frame(0.02f);
    }
    void Poke() {
        finger.GetTransform().SetPosition({0.5f, 0, 0});
        world.Frame(0.02f);
    }
    // The fixture adds no SoundSource; the can has one through SoundOnCollision. The number is a
    // running total, so a test with several cases takes the difference.
    int Played() const { return can.Get<SoundSource>()->OneShotsPlayed(); }
};

TEST_F(PokedCan, PokesCloserThanTheTimeBetweenSoundsMakeOneSound) {
    struct Case {
        int framesAway;  // of 0.02 s between leaving and poking again
        int sounds;
    };
    // One frame away puts the second poke 0.04 s after the first, too soon for another sound. Four
    // frames away make it 0.1 s, which is long enough.
    for (const Case c : {Case{1, 1}, Case{4, 2}}) {  // pokes 0.04 s and 0.1 s apart
        SCOPED_TRACE(c.framesAway);
        const int before = Played();
        Poke();
        for (int i = 0; i < c.framesAway; ++i)
            Away();
        Poke();
        EXPECT_EQ(Played() - before, c.sounds);
        Away();
        // The pause keeps the last sound of this case from silencing the first poke of the next
        // one.
        Seconds(0.2f);
    }
}

TEST_F(PokedCan, OnlyListedLayersAndOnlyWithClipsSound) {
    finger.SetLayer(kSolidLayer + 1);
    Poke();
    // The finger has to leave before the next poke, which would otherwise not be a new entry.
    Away();
    EXPECT_EQ(Played(), 0);
    finger.SetLayer(kSolidLayer);
    // The layer is listed again, so the missing clips are now the only reason for silence.
    sound.collisionSounds.clear();
    Poke();
    EXPECT_EQ(Played(), 0);
}

TEST_F(NoiseWorld, TheEmittersOwnSpeedMustReachTheThreshold) {
    struct Case {
        float threshold;
        float speed;  // of the boot, walking into the puddle
        int sounds;
    };
    // The boot's speed is compared with the threshold: 2 passes 1, 0.5 does not, and a threshold
    // of 0 lets the same slow boot sound. That third case also proves that the slow boot does
    // reach the puddle.
    const Case cases[] = {{1, 2, 1}, {1, 0.5f, 0}, {0, 0.5f, 1}};
    SceneObject& puddle = world.CreateObject("Puddle");
    puddle.SetLayer(kSolidLayer);
    BoxCollider& water = puddle.AddComponent<BoxCollider>();
    water.isTrigger = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threshold << " at " << c.speed);
        SceneObject& boot = world.CreateObject("Boot");
        boot.GetTransform().SetPosition({-1, 0, 0});
        boot.AddComponent<SphereCollider>().SetRadius(0.2f);
        boot.AddComponent<RigidBody>().isKinematic = true;
        SoundOnCollision& sound = boot.AddComponent<SoundOnCollision>();
        sound.layerMask = LayerMask::Of(kSolidLayer);
        sound.velocityThreshold = c.threshold;
        sound.collisionSounds = {SoundClip::Tone("splash", 200, 0.1f, 1)};
        for (int i = 0; i < 50; ++i) {
            // No velocity is set on the boot, so its speed exists only as distance per frame. At
            // speed 2 it moves 0.04 m a frame and ends at x = 1, through the puddle; at 0.5 it
            // ends at x = -0.5.
            boot.GetTransform().Translate({c.speed * 0.02f, 0, 0});
            world.Frame(0.02f);
        }
        EXPECT_EQ(boot.Get<SoundSource>()->OneShotsPlayed(), c.sounds);
        world.DestroyNow(boot);
    }
}

TEST_F(NoiseWorld, AContactSoundsEvenAtRestWithoutAThreshold) {
    SceneObject& floor = world.CreateObject("Floor");
    floor.SetLayer(kSolidLayer);
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {10, 1, 10};
    SceneObject& ball = world.CreateObject("Ball");
    // The floor's top is at height 0 and the ball's radius is 0.25, so it starts out touching and
    // never falls. It therefore has no speed to speak of when the contact begins.
    ball.GetTransform().SetPosition({0, 0.25f, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    ball.AddComponent<RigidBody>();
    SoundOnCollision& sound = ball.AddComponent<SoundOnCollision>();
    sound.layerMask = LayerMask::Of(kSolidLayer);
    sound.collisionSounds = {SoundClip::Tone("thud", 80, 0.1f, 1)};
    Seconds(1);
    // The contact lasts for the whole second but sounds once, when it begins.
    EXPECT_EQ(ball.Get<SoundSource>()->OneShotsPlayed(), 1);
}

}  // namespace
}  // namespace gw
