/*
 * Steps one scene twice, once in Bullet's own btDiscreteDynamicsWorld and once in StepWorld, and
 * requires exactly equal results, with no tolerance. Crowd builds and moves the scene for either
 * world type, so the stepping class is the only difference. After 60 steps the test compares the
 * manifold count, then each body's broadphase bounds, velocities and position. Both crowds are
 * built afresh for a pool of 1 thread and one of 4.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/worker_pool.h"
#include "engine/physics/bullet_world.h"

namespace gw::bullet {
namespace {

// A Bullet world of walking kinematic NPCs and falling balls, built the same way whichever world class
// steps it.
template <class WorldType>
struct Crowd {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<WorldType> world;
    btBoxShape ground{btVector3(60, 1, 60)};
    btCapsuleShape capsule{0.4f, 1.0f};
    btSphereShape ball{0.5f};
    btCompoundShape npcShape;
    // Order matters to Step: index 0 is the ground, 1 to 600 are the NPCs and 601 to 620 the
    // balls.
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    template <class... Extra>
    explicit Crowd(Extra... extra) {
        world = std::make_unique<WorldType>(&dispatcher, &broadphase, &solver, &config, extra...);
        // Bullet now refreshes the bounds of active bodies only, which is why the NPCs below must
        // not fall asleep.
        world->setForceUpdateAllAabbs(false);
        // The capsule is 1.0 + 2 * 0.4 = 1.8 tall, so raising it by 0.9 puts the NPC's origin at
        // its feet, level with the ground's top at y = 0.
        npcShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0)), &capsule);
        Add(0, &ground, btVector3(0, -1, 0));
        for (int i = 0; i < 600; ++i) {
            btRigidBody& npc =
                Add(0, &npcShape, btVector3(float(i % 25) * 2 - 25, 0, float(i / 25) * 2 - 25));
            npc.setCollisionFlags(npc.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            npc.setActivationState(DISABLE_DEACTIVATION);
        }
        for (int i = 0; i < 20; ++i)
            Add(1, &ball, btVector3(float(i) * 2.1f - 20, 3 + float(i % 3), 0.5f));
    }
    btRigidBody& Add(float mass, btCollisionShape* shape, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        return *bodies.back();
    }
    // The kinematic NPCs walk and turn, each its own way; the balls fall among them.
    void Step(int n) {
        for (size_t i = 1; i <= 600; ++i) {
            btRigidBody& npc = *bodies[i];
            btTransform t = npc.getWorldTransform();
            const float phase = float(n) * 0.05f + float(i);
            // The direction has length 1, so an NPC moves 0.03 a step; over 0.02 seconds Bullet
            // derives a speed of 1.5 from the change of transform.
            t.setOrigin(t.getOrigin() + btVector3(std::sin(phase), 0, std::cos(phase)) * 0.03f);
            t.setRotation(btQuaternion(btVector3(0, 1, 0), phase));
            npc.setWorldTransform(t);
        }
        // With zero substeps Bullet takes one step of exactly the time given and carries no
        // remainder over.
        world->stepSimulation(0.02f, 0);
    }
    // The world holds raw pointers, so the bodies must leave it before the vector frees them.
    ~Crowd() {
        for (auto& body : bodies)
            world->removeRigidBody(body.get());
    }
};

void ExpectSame(const btVector3& a, const btVector3& b) {
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(a[k], b[k]);
}

TEST(StepWorldTest, BoundsAndKinematicVelocitiesComeOutAsBulletsOwnOnAnyThreadCount) {
    for (int threads : {1, 4}) {
        // Declared before the crowd that uses it, so the pool outlives that world.
        WorkerPool workers(threads);
        Crowd<btDiscreteDynamicsWorld> bullet;
        Crowd<StepWorld> ours(&workers);
        for (int n = 0; n < 60; ++n) {
            bullet.Step(n);
            ours.Step(n);
        }
        EXPECT_EQ(bullet.dispatcher.getNumManifolds(), ours.dispatcher.getNumManifolds());
        for (size_t i = 0; i < bullet.bodies.size(); ++i) {
            SCOPED_TRACE(i);
            const btRigidBody& a = *bullet.bodies[i];
            const btRigidBody& b = *ours.bodies[i];
            ExpectSame(a.getBroadphaseHandle()->m_aabbMin, b.getBroadphaseHandle()->m_aabbMin);
            ExpectSame(a.getBroadphaseHandle()->m_aabbMax, b.getBroadphaseHandle()->m_aabbMax);
            ExpectSame(a.getLinearVelocity(), b.getLinearVelocity());
            ExpectSame(a.getAngularVelocity(), b.getAngularVelocity());
            ExpectSame(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin());
        }
    }
}

}  // namespace
}  // namespace gw::bullet
