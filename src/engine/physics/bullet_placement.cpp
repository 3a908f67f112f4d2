/*
 * Decides how switched-on colliders and bodies stand in the Bullet world. A collider is either a
 * child of its object's body or a static object of its own, and the two sides find each other
 * through the entry in `objects`. The Join methods read the component, register the slot there and
 * place it; the Leave methods take it out again. When a body's children change, RebuildBody renews
 * its compound shape, child links and mass. Index 0 means no body or no collider.
 */
#include "engine/physics/bullet_backend.h"

#include <algorithm>

#include "platform/world.h"

namespace gw::bullet {

// Only JoinBody sets the entry's body here and LeaveBody clears it, so a switched-off body takes
// no colliders.
bool Backend::JoinsBody(const ColliderSlot& c) const {
    if (c.trigger || c.kind == Collider::Shape::Mesh || c.shape == nullptr) return false;
    auto it = objects.find(&c.owner->GetObject());
    return it != objects.end() && it->second.body != 0;
}

void Backend::Place(uint32_t index) {
    ColliderSlot& c = *colliders[index];
    if (c.shape == nullptr) return;
    if (JoinsBody(c)) {
        const uint32_t body = objects.at(&c.owner->GetObject()).body;
        auto& children = bodies[body]->children;
        // Sorted by creation order, not slot number: between children of orders 3 and 8, a
        // collider of order 5 goes in the middle whatever its slot.
        auto at = std::lower_bound(children.begin(), children.end(), index, [&](uint32_t x, uint32_t y) {
            return colliders[x]->order < colliders[y]->order;
        });
        children.insert(at, index);
        c.body = body;
        RebuildBody(body);
        return;
    }
    AddAlone(c);
}

void Backend::Unplace(uint32_t index) {
    ColliderSlot& c = *colliders[index];
    // Goes by where the collider was put, not by JoinsBody, whose answer may have changed since
    // with the trigger flag or the shape.
    if (c.body != 0) {
        const uint32_t body = c.body;
        std::erase(bodies[body]->children, index);
        c.body = 0;
        RebuildBody(body);
    } else {
        RemoveAlone(c);
    }
}

void Backend::AddAlone(ColliderSlot& c) {
    if (c.inWorld || c.shape == nullptr) return;
    // Shape, flags and pose are set before the object is added, because Bullet computes its first
    // bounds and pairs from them.
    c.object->setCollisionShape(c.shape.get());
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    c.object->setWorldTransform(c.pose);
    dynamics.addCollisionObject(c.object.get(), Group(c.layer), -1);
    // Never integrated; bounds are updated when it moves.
    c.object->forceActivationState(ISLAND_SLEEPING);
    c.inWorld = true;
}

void Backend::RemoveAlone(ColliderSlot& c) {
    if (!c.inWorld) return;
    dynamics.removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void Backend::RebuildBody(uint32_t index) {
    BodySlot& b = *bodies[index];
    btCompoundShape& compound = *b.compound;
    // Bullet fills a removed child's place with the last one; removing from the end moves nothing.
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // Children {4, 9, 2} give firstChild 4 and the links 4 to 9, 9 to 2 and 2 to 0, so a body's
    // colliders can be walked without its slot.
    firstChild[index] = b.children.empty() ? 0 : b.children.front();
    for (size_t i = 0; i < b.children.size(); ++i) {
        const ColliderSlot& c = *colliders[b.children[i]];
        // The collider and the body share one scene object, so the child needs its scaled offset
        // but no rotation of its own.
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c.offset)), c.shape.get());
        shapes[b.children[i]].next = i + 1 < b.children.size() ? b.children[i + 1] : 0;
    }
    // Comes after the children, since the inertia is worked out from the compound.
    ApplyMass(b);
    if (b.inWorld) dynamics.updateSingleAabb(b.body.get());
}

void Backend::ApplyMass(BodySlot& b) {
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        // An empty compound has no extent to take inertia from. A ball's 2/5 * m * r * r with r =
        // 0.5 is 0.1 * m, so mass 10 gives 1 on each axis.
        if (b.compound->getNumChildShapes() > 0) {
            b.compound->calculateLocalInertia(b.mass, inertia);
        } else {
            inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // a ball of half a metre
        }
        body.setMassProps(b.mass, inertia);
    }
    // setMassProps(0) also marks a body static. Writing back the flags taken before it leaves a
    // kinematic body kinematic only.
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setAngularFactor(b.freezeRotation ? 0 : 1);
    const bool gravity = b.gravity && !b.kinematic;
    // Without this flag addRigidBody would give a dynamic body the world's gravity again, undoing
    // the zero set below.
    body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                          : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity ? dynamics.getGravity() : btVector3(0, 0, 0));
}

void Backend::AddBody(BodySlot& b) {
    if (b.inWorld) return;
    dynamics.addRigidBody(b.body.get(), Group(b.layer), -1);
    const int state = b.body->getActivationState();
    if (b.kinematic) {
        if (state != ISLAND_SLEEPING) b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (state == DISABLE_DEACTIVATION) {
        // A body that was kinematic before would otherwise never be allowed to fall asleep.
        b.body->forceActivationState(ACTIVE_TAG);
    }
    b.inWorld = true;
}

void Backend::RemoveBody(BodySlot& b) {
    if (!b.inWorld) return;
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Leaves the slot untouched, so the reading can be compared with it before Apply writes it.
ColliderReading Backend::ReadingOf(const ColliderSlot& c) {
    const Collider& collider = *c.owner;
    const Transform& t = collider.GetTransform();
    const Vec3 scale = t.LossyScale();
    ColliderReading reading;
    reading.trigger = collider.isTrigger;
    reading.layer = collider.GetObject().Layer();
    reading.size = SizeOf(collider, scale);
    // Scaled axis by axis: center (0, 1, 0) under scale (1, 2, 1) lies 2 units up the object's own
    // y axis.
    const Vec3 offset = collider.center * scale;
    reading.offset = Finite(offset) ? offset : Vec3(0);
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    // A transform gone to infinity or NaN leaves the shape where it was.
    const bool finite = Finite(position) && Finite(rotation);
    reading.position = finite ? position : c.position;
    reading.rotation = finite ? rotation : c.rotation;
    return reading;
}

void Backend::Apply(ColliderSlot& c, const ColliderReading& reading) {
    c.trigger = reading.trigger;
    c.layer = reading.layer;
    c.size = reading.size;
    c.offset = reading.offset;
    c.position = reading.position;
    c.rotation = reading.rotation;
    c.pose = PoseOf(c);
}

void Backend::JoinCollider(uint32_t index) {
    ColliderSlot& c = *colliders[index];
    ReadCollider(c);
    // The built mesh survives LeaveCollider, so switching on again with the same vectors reuses
    // it.
    if (c.kind == Collider::Shape::Mesh && (c.meshShape == nullptr || c.meshKey != KeyOf(*c.owner)))
        BuildMesh(c);
    c.shape = MakeShape(c);
    // Track drops a slot that is not enabled or has no shape, so both are set before it runs.
    c.enabled = true;
    Publish(index);
    Track(index);
    auto& list = objects[&c.owner->GetObject()].colliders;
    list.insert(
        std::lower_bound(list.begin(), list.end(), index,
                         [&](uint32_t x, uint32_t y) { return colliders[x]->order < colliders[y]->order; }),
        index);
    Place(index);
}

void Backend::LeaveCollider(uint32_t index) {
    ColliderSlot& c = *colliders[index];
    Unplace(index);
    c.enabled = false;
    Untrack(index);
    const SceneObject* object = &c.owner->GetObject();
    ObjectEntry& entry = objects[object];
    std::erase(entry.colliders, index);
    // The map is keyed by address, so an entry goes as soon as neither a collider nor a body needs
    // it.
    if (entry.colliders.empty() && entry.body == 0) objects.erase(object);
    OwedExits(index);
}

// A mass of zero, below zero or NaN becomes kMinMass, and 2e9 becomes 1e9. A dynamic body thus
// never has mass 0, which Bullet takes as static.
BodyFields Backend::FieldsOf(const RigidBody& rb) {
    return {.kinematic = rb.isKinematic,
            .gravity = rb.useGravity,
            .freezeRotation = rb.freezeRotation,
            .mass = rb.mass > kMinMass ? std::min(rb.mass, kMaxMass) : kMinMass,
            .layer = rb.GetObject().Layer()};
}

// The values are listed in the order BodyFields declares them; the result compares with a
// component's fields by ==.
BodyFields Backend::FieldsOf(const BodySlot& b) {
    return {b.kinematic, b.gravity, b.freezeRotation, b.mass, b.layer};
}

void Backend::ReadBody(BodySlot& b) {
    const BodyFields fields = FieldsOf(*b.owner);
    b.kinematic = fields.kinematic;
    b.gravity = fields.gravity;
    b.freezeRotation = fields.freezeRotation;
    b.mass = fields.mass;
    b.layer = fields.layer;
}

void Backend::JoinBody(uint32_t index) {
    BodySlot& b = *bodies[index];
    ReadBody(b);
    const Transform& t = b.owner->GetTransform();
    if (Finite(t.Position()) && Finite(t.Rotation())) {
        b.position = t.Position();
        b.rotation = t.Rotation();
    }
    const btTransform pose(ToBt(b.rotation), ToBt(b.position));
    b.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the change since this transform; an old one
    // would turn the placement into a burst of speed.
    b.body->setInterpolationWorldTransform(pose);
    b.enabled = true;
    ObjectEntry& entry = objects[&b.owner->GetObject()];
    // Set before the loop, because JoinsBody looks the body up here and would refuse every
    // collider without it.
    entry.body = index;
    // The entry's list is in creation order, so appending keeps the children sorted as Place
    // expects.
    for (uint32_t c : entry.colliders) {
        ColliderSlot& slot = *colliders[c];
        if (!JoinsBody(slot)) continue;
        RemoveAlone(slot);
        slot.body = index;
        b.children.push_back(c);
    }
    // One rebuild after the loop serves all children, and the body enters the world with its shape
    // and mass complete.
    RebuildBody(index);
    AddBody(b);
}

void Backend::LeaveBody(uint32_t index) {
    BodySlot& b = *bodies[index];
    RemoveBody(b);
    const SceneObject* object = &b.owner->GetObject();
    ObjectEntry& entry = objects[object];
    entry.body = 0;
    // These colliders are still switched on, so they go back into the world as static objects.
    for (uint32_t c : b.children) {
        colliders[c]->body = 0;
        AddAlone(*colliders[c]);
    }
    b.children.clear();
    // With no children left this empties the compound, which would otherwise keep pointers to
    // shapes the colliders own.
    RebuildBody(index);
    b.enabled = false;
    if (entry.colliders.empty()) objects.erase(object);
}

}  // namespace gw::bullet
