/*
 * Ties the engine's colliders and rigid bodies to Bullet objects through slots, and sets up the
 * Bullet world they go into. Creating one fills its slot, stamps the slot's index into the Bullet
 * object and grows the arrays kept by slot, but adds nothing to the world. Freeing takes a slot
 * that is still enabled out first, then removes it. Filters and contact code get from a Bullet
 * object back to its slot through the stamped index, and index 0 stands for none.
 */
#include "engine/physics/bullet_backend.h"

#include <fmt/format.h>

#include "platform/world.h"

namespace gw::bullet {

namespace {
// A starting capacity, not a limit: a 513th pair makes its vector grow.
constexpr size_t kPairsReserved = 512;
}  // namespace

Backend::Backend(World& world, WorkerPool* workers) : world(world), workers(workers) {
    dynamics.setGravity(btVector3(0, -kGravity, 0));
    dynamics.setForceUpdateAllAabbs(false);  // what does not move keeps its bounds; moves update them
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    broadphase.setVelocityPrediction(1.0f);
    queryObject.setCollisionShape(&querySphere);
    // Room for a few hundred pairs from the start, so that a step does not allocate the first time a
    // crowd presses on the player or fills a trigger.
    for (std::vector<Pair>* pairs : {&triggerPairs, &contactPairs, &current, &touching, &near, &scratch})
        pairs->reserve(kPairsReserved);
    for (std::vector<Event>* list : {&events, &enters, &collisions})
        list->reserve(kPairsReserved);
}

Backend::~Backend() {
    // The slots are declared after dynamics and so destroyed before it; an object left in the
    // world would leave it pointing at freed memory.
    colliders.ForEachLive([&](ColliderHandle, const std::unique_ptr<ColliderSlot>& c) {
        world.GetLog().Warning(fmt::format("physics: the collider of '{}' was never freed", c->name));
        if (c->inWorld) dynamics.removeCollisionObject(c->object.get());
    });
    bodies.ForEachLive([&](BodyHandle, const std::unique_ptr<BodySlot>& b) {
        world.GetLog().Warning(fmt::format("physics: the rigid body of '{}' was never freed", b->name));
        if (b->inWorld) dynamics.removeRigidBody(b->body.get());
    });
}

// On null, FreeCollider and FreeBody return without changing anything, so a stale handle costs one
// error line.
ColliderSlot* Backend::Live(ColliderHandle h) {
    if (const auto* c = colliders.Find(h)) return c->get();
    world.GetLog().Error(fmt::format("physics: collider handle {}.{} is not live", h.index, h.generation));
    return nullptr;
}

BodySlot* Backend::Live(BodyHandle h) {
    if (const auto* b = bodies.Find(h)) return b->get();
    world.GetLog().Error(fmt::format("physics: rigid body handle {}.{} is not live", h.index, h.generation));
    return nullptr;
}

ColliderHandle Backend::CreateCollider(Collider& collider) {
    if (colliders.LiveCount() >= kSlotMask) {
        world.GetLog().Error(
            fmt::format("physics: no room for the collider of '{}'", collider.GetObject().Path()));
        return {};
    }
    const ColliderHandle handle = colliders.Add(std::make_unique<ColliderSlot>());
    const uint32_t index = handle.index;
    ColliderSlot& c = *colliders[index];
    c.owner = &collider;
    c.name = collider.GetObject().Path();
    // Never reused, unlike the slot index: Alive compares it to tell a pair's collider from a
    // later one in the same slot, and MakePair sorts by it.
    c.order = ++createdColliders;
    c.kind = collider.ShapeKind();
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(int(index));
    c.object->setUserIndex2(kAloneCollider);
    if (shapes.size() < colliders.End()) {
        shapes.resize(colliders.End());
        poses.resize(colliders.End());
        owners.resize(colliders.End());
    }
    // A reused slot does not grow the arrays, so its entry is reset here.
    shapes[index] = QueryShape{};
    owners[index] = &collider;
    return handle;
}

void Backend::FreeCollider(ColliderHandle h) {
    ColliderSlot* c = Live(h);
    if (c == nullptr) return;
    // Must come before Remove: exits still owed go through Tell, which skips a pair once either
    // slot is no longer live.
    if (c->enabled) LeaveCollider(h.index);
    colliders.Remove(h);
    shapes[h.index] = QueryShape{};
    owners[h.index] = nullptr;
}

BodyHandle Backend::CreateBody(RigidBody& rb) {
    const BodyHandle handle = bodies.Add(std::make_unique<BodySlot>());
    const uint32_t index = handle.index;
    BodySlot& b = *bodies[index];
    b.owner = &rb;
    b.name = rb.GetObject().Path();
    b.compound = std::make_unique<btCompoundShape>();
    b.body =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, b.compound.get()));
    if (firstChild.size() < bodies.End()) firstChild.resize(bodies.End());
    firstChild[index] = 0;
    b.body->setUserIndex(int(index));
    b.body->setUserIndex2(kBodyObject);
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    const Vec3 velocity = rb.Velocity();  // kept while it had no handle
    // With a velocity that is not finite, the body keeps Bullet's initial zero.
    if (Finite(velocity)) b.body->setLinearVelocity(ToBt(velocity));
    if (rb.IsSleeping()) b.body->forceActivationState(ISLAND_SLEEPING);
    return handle;
}

void Backend::FreeBody(BodyHandle h) {
    BodySlot* b = Live(h);
    if (b == nullptr) return;
    if (b->enabled) LeaveBody(h.index);
    bodies.Remove(h);
}

// The body a collider moves with: its object's, else the nearest ancestor's (children of a body
// never push it or trigger on it).
uint32_t Backend::AttachedBody(uint32_t collider) const {
    const ColliderSlot& c = *colliders[collider];
    if (c.body != 0) return c.body;
    // Starts at the collider's own object, so a body there wins over one further up; entries
    // without a body are passed over.
    for (const Transform* t = &c.owner->GetTransform(); t != nullptr; t = t->Parent()) {
        auto it = objects.find(&t->GetObject());
        if (it != objects.end() && it->second.body != 0) return it->second.body;
    }
    // Two colliders without a body both give 0, compare equal and so never count as touching.
    return 0;
}

}  // namespace gw::bullet
