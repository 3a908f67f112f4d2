#include "engine/physics/bullet_backend.h"

#include <algorithm>

#include "engine/core/worker_pool.h"
#include "platform/world.h"

namespace gw::bullet {

namespace {
constexpr int kSyncGrain = 64;  // slots a worker reads at least: a few cache misses each
}  // namespace

void Backend::SyncBody(uint32_t index) {
    BodySlot& b = *bodies[index];
    const BodyFields was = FieldsOf(b);
    ReadBody(b);
    if (b.kinematic != was.kinematic) {
        RemoveBody(b);
        ApplyMass(b);
        if (!b.kinematic) b.body->forceActivationState(ACTIVE_TAG);
        AddBody(b);
    } else if (b.gravity != was.gravity || b.freezeRotation != was.freezeRotation || b.mass != was.mass) {
        ApplyMass(b);
        if (!b.kinematic) b.body->activate(true);
    }
    if (b.layer != was.layer && b.inWorld)
        b.body->getBroadphaseHandle()->m_collisionFilterGroup = Group(b.layer);
    MoveBody(b);
}

// Moved by game code: a kinematic body's move (Bullet derives its velocity), a dynamic one's teleport.
// Its bounds follow in the step, which updates those of every awake body.
bool Backend::MoveBody(BodySlot& b) {
    const Transform& t = b.owner->GetTransform();
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    if ((position == b.position && rotation == b.rotation) || !Finite(position) || !Finite(rotation))
        return false;
    b.position = position;
    b.rotation = rotation;
    b.body->setCenterOfMassTransform(btTransform(ToBt(rotation), ToBt(position)));
    if (b.kinematic) {
        if (b.body->getActivationState() == ISLAND_SLEEPING)
            b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->activate(true);
    }
    return true;
}

Backend::Followed Backend::FollowBody(uint32_t index) {
    BodySlot& b = *bodies[index];
    if (FieldsOf(*b.owner) != FieldsOf(b)) return Followed::Deferred;
    return MoveBody(b) ? Followed::Moved : Followed::Unchanged;
}

Backend::Followed Backend::FollowCollider(uint32_t index) {
    ColliderSlot& c = *colliders[index];
    const ColliderReading now = ReadingOf(c);
    const bool meshChanged = c.kind == Collider::Shape::Mesh && c.meshKey != KeyOf(*c.owner);
    if (now.trigger != c.trigger || now.layer != c.layer || !(now.size == c.size) || now.offset != c.offset ||
        meshChanged)
        return Followed::Deferred;
    if (now.position == c.position && now.rotation == c.rotation) return Followed::Unchanged;
    Apply(c, now);
    Publish(index);
    if (c.body == 0 && c.inWorld) c.object->setWorldTransform(c.pose);
    return Followed::Moved;
}

void Backend::SyncCollider(uint32_t index) {
    ColliderSlot& c = *colliders[index];
    const bool trigger = c.trigger;
    const int layer = c.layer;
    const ShapeSize size = c.size;
    const Vec3 offset = c.offset, position = c.position;
    const Quat rotation = c.rotation;
    ReadCollider(c);
    const bool meshChanged = c.kind == Collider::Shape::Mesh && c.meshKey != KeyOf(*c.owner);
    const bool resized = !(c.size == size);
    const bool moved = c.offset != offset || c.position != position || c.rotation != rotation;
    if (!resized && !moved && !meshChanged && c.trigger == trigger && c.layer == layer) return;
    if (c.trigger != trigger || meshChanged ||
        (resized && c.kind != Collider::Shape::Sphere && c.kind != Collider::Shape::Mesh)) {
        // Out and in again, so that Bullet keeps nothing of the old shape or flags.
        Unplace(index);
        if (meshChanged) BuildMesh(c);
        c.shape = MakeShape(c);
        Publish(index);
        Track(index);
        Place(index);
        return;
    }
    if (resized && c.shape != nullptr) {
        if (c.kind == Collider::Shape::Sphere) {
            static_cast<btSphereShape&>(*c.shape).setUnscaledRadius(c.size.extent.x);
        } else {
            c.shape->setLocalScaling(ToBt(c.size.extent));  // a mesh's scale
        }
    }
    Publish(index);
    Track(index);
    if (c.body != 0) {
        if (resized || c.offset != offset) RebuildBody(c.body);
        return;
    }
    if (!c.inWorld) return;
    if (c.layer != layer) c.object->getBroadphaseHandle()->m_collisionFilterGroup = Group(c.layer);
    if (moved) c.object->setWorldTransform(c.pose);
    dynamics.updateSingleAabb(c.object.get());
}

// Calls visit(index) for every live, switched-on slot below `end`, on the workers when there are some.
template <class Visit>
void Backend::EachSlot(uint32_t end, Visit&& visit) {
    auto range = [&](int begin, int stop, int) {
        for (int i = begin; i < stop; ++i)
            visit(uint32_t(i) + 1);
    };
    ForEachOn(workers, int(end) - 1, kSyncGrain, range);
}

// Reading every component and transform is most of a sync and touches nothing shared: it runs on the
// workers, with the moves that follow from it. What changes Bullet's world or the query trees' lists
// (a body or shape made anew, bounds, stale leaves) follows here, in slot order.
void Backend::SyncAll() {
    followed.assign(std::max(bodies.End(), colliders.End()), Followed::Unchanged);
    EachSlot(bodies.End(), [&](uint32_t i) {
        if (bodies.IsLive(i) && bodies[i]->enabled) followed[i] = FollowBody(i);
    });
    for (uint32_t i = 1; i < bodies.End(); ++i) {
        if (followed[i] == Followed::Deferred) SyncBody(i);  // a moved body needs nothing more
    }
    std::fill(followed.begin(), followed.end(), Followed::Unchanged);
    EachSlot(colliders.End(), [&](uint32_t i) {
        if (colliders.IsLive(i) && colliders[i]->enabled) followed[i] = FollowCollider(i);
    });
    for (uint32_t i = 1; i < colliders.End(); ++i) {
        if (followed[i] == Followed::Deferred) {
            SyncCollider(i);
        } else if (followed[i] == Followed::Moved) {
            Track(i);
            ColliderSlot& c = *colliders[i];
            if (c.body == 0 && c.inWorld) dynamics.updateSingleAabb(c.object.get());
        }
    }
}

// Dynamic bodies hand their new poses to their transforms, and list themselves in `moved`.
void Backend::WriteBack() {
    moved.clear();
    for (uint32_t i = 1; i < bodies.End(); ++i) {
        if (!bodies.IsLive(i)) continue;
        BodySlot& b = *bodies[i];
        if (!b.enabled || b.kinematic || !b.body->isActive()) continue;
        const btTransform& pose = b.body->getWorldTransform();
        Transform& t = b.owner->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.position = t.Position();
        b.rotation = t.Rotation();
        dynamics.updateSingleAabb(b.body.get());  // queries before the next step see where it is
        moved.push_back(i);
    }
}

// What the moved bodies carry follows them: the bodies and colliders of their objects and of those
// objects' descendants. Nothing else changed since the step's first sync, so nothing else is read.
void Backend::SyncCarried() {
    carriedBodies.clear();
    carriedColliders.clear();
    for (const uint32_t index : moved) {
        carriers.assign(1, &bodies[index]->owner->GetTransform());
        while (!carriers.empty()) {
            const Transform* t = carriers.back();
            carriers.pop_back();
            carriers.insert(carriers.end(), t->Children().begin(), t->Children().end());
            const auto it = objects.find(&t->GetObject());
            if (it == objects.end()) continue;
            if (it->second.body != 0) carriedBodies.push_back(it->second.body);
            carriedColliders.insert(carriedColliders.end(), it->second.colliders.begin(),
                                    it->second.colliders.end());
        }
    }
    // In slot order, as the full sync goes.
    for (std::vector<uint32_t>* list : {&carriedBodies, &carriedColliders}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    for (const uint32_t i : carriedBodies) {
        if (bodies.IsLive(i) && bodies[i]->enabled) SyncBody(i);
    }
    for (const uint32_t i : carriedColliders) {
        if (colliders.IsLive(i) && colliders[i]->enabled) SyncCollider(i);
    }
}

void Backend::Step(float step) {
    SyncAll();
    for (btDbvt& tree : layerTrees) {
        if (tree.m_root != nullptr) tree.optimizeIncremental(1);
    }
    dynamics.stepSimulation(step, 0);
    WriteBack();
    if (!moved.empty()) SyncCarried();
    FindContacts();
    FindTriggerPairs();
    Deliver();
}

}  // namespace gw::bullet
