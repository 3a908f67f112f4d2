#include "engine/physics/bullet_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/core/worker_pool.h"

namespace gw::bullet {

namespace {
constexpr int kGrain = 64;            // objects a worker takes at least: a few cache misses each
constexpr int kAhead = 8;             // objects whose broadphase entry is fetched before its turn
constexpr btScalar kSaneSize = 1e12;  // Bullet's bound on a moving object's squared diagonal
}  // namespace

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config, WorkerPool* workers)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
      workers_(workers),
      tree_(dynamic_cast<btDbvtBroadphase*>(broadphase) != nullptr) {}

// Bullet's own loop, but for where the bounds come from: the same bounds, worked out on the workers,
// then handed to the broadphase one object after another, in the world's order. That half is bound by
// memory, so it fetches the next objects' broadphase entries ahead. An object whose bounds are absurdly
// large goes through Bullet's single update, which reports it and switches it off.
void StepWorld::updateAabbs() {
    const int count = m_collisionObjects.size();
    bounds_.resize(size_t(count));
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    const bool continuous = getDispatchInfo().m_useContinuous;
    ForEachOn(workers_, count, kGrain, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            btCollisionObject& o = *m_collisionObjects[i];
            Bounds& b = bounds_[size_t(i)];
            b.update = m_forceUpdateAllAabbs || o.isActive();
            if (!b.update) continue;
            b.proxy = o.getBroadphaseHandle();
            b.leaf = tree_ ? static_cast<const btDbvtProxy*>(b.proxy)->leaf : nullptr;
            const btCollisionShape& shape = *o.getCollisionShape();
            shape.getAabb(o.getWorldTransform(), b.min, b.max);
            b.min -= threshold;
            b.max += threshold;
            if (continuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                !o.isStaticOrKinematicObject()) {
                btVector3 min, max;
                shape.getAabb(o.getInterpolationWorldTransform(), min, max);
                b.min.setMin(min - threshold);
                b.max.setMax(max + threshold);
            }
            b.sane = o.isStaticObject() || (b.max - b.min).length2() < kSaneSize;
        }
    });
    btBroadphaseInterface& broadphase = *getBroadphase();
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count && bounds_[size_t(i + kAhead)].update) {
            __builtin_prefetch(bounds_[size_t(i + kAhead)].proxy);
            __builtin_prefetch(bounds_[size_t(i + kAhead)].leaf);
        }
        const Bounds& b = bounds_[size_t(i)];
        if (!b.update) continue;
        if (b.sane) {
            broadphase.setAabb(b.proxy, b.min, b.max, m_dispatcher1);
        } else {
            updateSingleAabb(m_collisionObjects[i]);
        }
    }
}

// Each kinematic body's velocity follows from its own move alone.
void StepWorld::saveKinematicState(btScalar timeStep) {
    ForEachOn(workers_, m_collisionObjects.size(), kGrain, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (body != nullptr && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    });
}

}  // namespace gw::bullet
