#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/audio/sound_mixer.h"
#include "engine/navigation/detour_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "navigation/ai_navigation.h"
#include "perception/line_of_sight.h"
#include "platform/animator.h"
#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/rigid_body.h"
#include "platform/sound_source.h"
#include "platform/world.h"

namespace gw {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kWallLayer = 7;

// A navigator that counts how often its special behaviour was stopped and started.
class CountingNavigator : public AINavigation {
  public:
    static void Describe(TypeBuilder<CountingNavigator>& t) { t.Inherit<AINavigation>(); }
    int starts = 0;
    int stops = 0;
    void StartSpecialBehaviour() override {
        ++starts;
        AINavigation::StartSpecialBehaviour();
    }
    void StopSpecialBehaviour() override {
        ++stops;
        AINavigation::StopSpecialBehaviour();
    }
    using AINavigation::currentState;
    using AINavigation::navTarget;
};

// A 40 m by 40 m floor with real physics, navigation and sound, the player standing on it, and the
// log captured.
struct NpcWorld : ::testing::Test {
    World world;
    Physics& physics = world.AddService(std::make_unique<BulletPhysics>(world));
    DetourNavigation& nav = world.AddService(std::make_unique<DetourNavigation>(world));
    AnimationSystem& animation = world.AddService(std::make_unique<AnimationSystem>(world));
    SoundMixer& mixer = world.AddService(std::make_unique<SoundMixer>(world));
    LogCapture log{world.GetLog()};
    SceneObject& player = Body("Player", {0, 1, -30}, "Player");

    void SetUp() override {
        LevelShape floor;
        floor.position = {0, -0.5f, 0};
        floor.size = {40, 1, 40};
        const LevelShape level[] = {floor};
        ASSERT_TRUE(nav.Build(level, {}));
    }

    // A kinematic capsule on the player's layer, moved by its transform.
    SceneObject& Body(const std::string& name, Vec3 position, const std::string& tag = "") {
        SceneObject& object = world.CreateObject(name);
        object.SetTag(tag);
        object.SetLayer(kPlayerLayer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<CapsuleCollider>();
        object.AddComponent<RigidBody>().isKinematic = true;
        return object;
    }
    SceneObject& Wall(Vec3 position, Vec3 size) {
        SceneObject& wall = world.CreateObject("Wall");
        wall.SetLayer(kWallLayer);
        wall.GetTransform().SetPosition(position);
        wall.AddComponent<BoxCollider>().size = size;
        return wall;
    }

    // An NPC facing +z with an animator, a loop source, a counting navigator and a perception that sees
    // all round within `viewRadius` (0: only what the test adds by hand); `B` is added last and
    // `configure` sets its fields before it is created.
    template <class B, class F>
    B& Npc(Vec3 position, float viewRadius, F configure) {
        SceneObject& object = world.CreateObject("Grumlo");
        object.GetTransform().SetPosition(position);
        World::CreationBatch batch(world);
        Animator& animator = object.AddComponent<Animator>();
        animator.floatParameters = {"HorizontalSpeed"};
        animator.boolParameters = {"Scared", "Call"};
        animator.triggerParameters = {"Aggro", "Mace"};
        object.AddComponent<SoundSource>().loop = true;
        object.AddComponent<RigidBody>().isKinematic = true;  // walked by its agent, not by gravity
        object.AddComponent<CountingNavigator>();
        LineOfSight& sight = object.AddComponent<LineOfSight>();
        sight.viewRadius = viewRadius;
        sight.viewAngle = 360;
        sight.targetMask = LayerMask::Of(kPlayerLayer);
        B& behaviour = object.AddComponent<B>();
        configure(behaviour);
        return behaviour;
    }

    static CountingNavigator& NavigatorOf(const Component& npc) { return *npc.Get<CountingNavigator>(); }
    static LineOfSight& SightOf(const Component& npc) { return *npc.Get<LineOfSight>(); }
    static Animator& AnimatorOf(const Component& npc) { return *npc.Get<Animator>(); }
    // A sighting made by hand: the perception lists `target` alone and raises its list.
    static void Sight(const Component& npc, SceneObject& target) {
        LineOfSight& sight = SightOf(npc);
        sight.visibleTargets.clear();
        sight.AddTarget(target.GetTransform());
    }

    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            world.Frame(dt);
    }
};

}  // namespace gw
