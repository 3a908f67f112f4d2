#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/audio/sound_mixer.h"
#include "engine/physics/bullet_physics.h"
#include "platform/ad_bridge.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/capsule_collider.h"
#include "platform/first_person_controller.h"
#include "platform/rigid_body.h"
#include "platform/world.h"
#include "support/input_feed.h"

namespace gw {

// Counts the calls an action list makes to it.
class CallCounter : public Component {
  public:
    static void Describe(TypeBuilder<CallCounter>& t) { t.Op("Count", &CallCounter::Count); }
    void Count() { ++count; }
    int count = 0;
};

// A world with physics, animation, sound and the advert bridge, a player (tagged "Player", with a
// controller and a camera one unit ahead of its feet, looking down +z), the log captured and input fed.
struct InteractionWorld : ::testing::Test {
    World world;
    Physics& physics = world.AddService(std::make_unique<BulletPhysics>(world));
    AnimationSystem& animation = world.AddService(std::make_unique<AnimationSystem>(world));
    SoundMixer& mixer = world.AddService(std::make_unique<SoundMixer>(world));
    AdBridge& ads = world.AddService(std::make_unique<AdBridge>(world.GetLog()));
    InputFeed& input = InputFeed::AddTo(world);
    LogCapture log{world.GetLog()};
    SceneObject& player = MakePlayer();
    FirstPersonController& controller = *player.Get<FirstPersonController>();
    Transform& camera = player.GetTransform().Find("Camera")->GetObject().GetTransform();

    SceneObject& MakePlayer() {
        SceneObject& body = world.CreateObject("Player");
        body.SetTag("Player");
        body.GetTransform().SetPosition({0, 1, 0});
        body.AddComponent<RigidBody>().useGravity = false;
        body.AddComponent<CapsuleCollider>();
        SceneObject& eye = world.CreateObject("Camera", &body.GetTransform());
        eye.GetTransform().SetLocalPosition({0, 0.5f, 0});
        eye.AddComponent<Camera>();
        body.AddComponent<FirstPersonController>();
        return body;
    }
    SceneObject& Body(const std::string& name, const std::string& tag) {
        SceneObject& body = world.CreateObject(name);
        body.SetTag(tag);
        body.GetTransform().SetPosition({50, 0, 50});  // out of everyone's way: tests call the hooks
        body.AddComponent<BoxCollider>().isTrigger = true;
        return body;
    }
    CallCounter& Counter(const std::string& name = "Counter") {
        return world.CreateObject(name).AddComponent<CallCounter>();
    }
    // Down in one frame, up in the next.
    void Press(Key key) {
        input.Next([key](TouchInput& in) { in.PressKey(key); });
        world.Frame(kDt);
        input.Next([key](TouchInput& in) { in.ReleaseKey(key); });
        world.Frame(kDt);
    }
    float Now() const { return world.GetTime().now; }
    void RunTo(float t) {
        while (Now() < t - 1e-4f)
            world.Frame(kDt);
    }

    // The first seed from 1 on whose draws from [low, high] begin with `wanted`.
    static uint32_t SeedDrawing(std::vector<int> wanted, int low, int high) {
        for (uint32_t seed = 1;; ++seed) {
            Random random(seed);
            bool match = true;
            for (int digit : wanted)
                match = match && random.Range(low, high + 1) == digit;
            if (match) return seed;
        }
    }

    static constexpr float kDt = 0.25f;  // exact in binary: the clock lands on whole seconds
};

}  // namespace gw
