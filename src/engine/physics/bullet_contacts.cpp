#include "engine/physics/bullet_backend.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <iterator>

#include "platform/world.h"

namespace gw::bullet {

namespace {

// Keeps only whether two shapes touch: a contact at zero distance or closer.
struct TouchResult final : btManifoldResult {
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0) touching = true;
    }
    bool touching = false;
};

}  // namespace

// A pair is in contact from a touching point on until its manifold holds no point at all, so a
// resting body does not start a new collision each time its contact breathes.
void Backend::FindContacts() {
    touching.clear();
    near.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < m.getNumContacts(); ++p) {
            const btManifoldPoint& point = m.getContactPoint(p);
            const uint32_t a = ColliderAt(*m.getBody0(), point.m_index0);
            const uint32_t b = ColliderAt(*m.getBody1(), point.m_index1);
            if (a == 0 || b == 0 || a == b) continue;
            (point.getDistance() <= 0 ? touching : near).push_back(MakePair(a, b));
        }
    }
    SortUnique(touching);
    SortUnique(near);
    scratch.clear();
    std::set_intersection(near.begin(), near.end(), contactPairs.begin(), contactPairs.end(),
                          std::back_inserter(scratch));
    current.clear();
    std::set_union(touching.begin(), touching.end(), scratch.begin(), scratch.end(),
                   std::back_inserter(current));
    scratch.clear();
    std::set_difference(current.begin(), current.end(), contactPairs.begin(), contactPairs.end(),
                        std::back_inserter(scratch));
    collisions.clear();
    for (const Pair& p : scratch)
        collisions.push_back({Event::Collision, p, 3});
    contactPairs.swap(current);
}

void Backend::SortUnique(std::vector<Pair>& pairs) {
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(
        std::unique(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
        pairs.end());
}

// Every pair of colliders with a trigger in it and a body on at least one side whose shapes touch,
// from Bullet's pairs of overlapping bounds.
void Backend::FindTriggerPairs() {
    current.clear();
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto& o0 = *static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto& o1 = *static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (IsAloneTrigger(o0)) {
            TestAgainst(SlotOf(o0), o1);
        } else if (IsAloneTrigger(o1)) {
            TestAgainst(SlotOf(o1), o0);
        }
    }
    std::sort(current.begin(), current.end());
    // Exits first, then enters, each in pair order; then the collisions found before.
    events.clear();
    enters.clear();
    size_t i = 0, j = 0;
    while (i < triggerPairs.size() || j < current.size()) {
        if (j == current.size() || (i < triggerPairs.size() && triggerPairs[i] < current[j])) {
            events.push_back({Event::Exit, triggerPairs[i], triggerPairs[i].told});
            ++i;
        } else if (i == triggerPairs.size() || current[j] < triggerPairs[i]) {
            enters.push_back({Event::Enter, current[j], 3});
            ++j;
        } else {
            current[j].told = triggerPairs[i].told;
            ++i;
            ++j;
        }
    }
    events.insert(events.end(), enters.begin(), enters.end());
    events.insert(events.end(), collisions.begin(), collisions.end());
    triggerPairs.swap(current);
}

void Backend::TestAgainst(uint32_t trigger, const btCollisionObject& other) {
    if (IsBody(other)) {
        for (uint32_t child : bodies[SlotOf(other)]->children)
            TestPair(trigger, child);
    } else {
        TestPair(trigger, SlotOf(other));
    }
}

void Backend::TestPair(uint32_t x, uint32_t y) {
    const uint32_t bodyX = AttachedBody(x), bodyY = AttachedBody(y);
    if (bodyX == bodyY) return;  // neither has a body, or both move as one
    if (Touch(View(x), View(y))) current.push_back(MakePair(x, y));
}

bool Backend::Touch(const ShapeView& a, const ShapeView& b) {
    const Collider::Shape ka = a.query.kind, kb = b.query.kind;
    if (ka == Collider::Shape::Sphere && kb != Collider::Shape::Mesh)
        return SphereTouches(a.query.center, a.query.extent.x(), b.query, b.pose);
    if (kb == Collider::Shape::Sphere && ka != Collider::Shape::Mesh)
        return SphereTouches(b.query.center, b.query.extent.x(), a.query, a.pose);
    btCollisionObjectWrapper wa(nullptr, a.shape, a.object, a.pose, -1, -1);
    btCollisionObjectWrapper wb(nullptr, b.shape, b.object, b.pose, -1, -1);
    dispatcher.testing = true;
    btCollisionAlgorithm* algorithm =
        dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    TouchResult result(&wa, &wb);
    if (algorithm != nullptr) {
        algorithm->processCollision(&wa, &wb, dynamics.getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    }
    dispatcher.testing = false;
    return result.touching;
}

void Backend::Tell(const Pair& p, int side, void (Component::*hook)(Collider&)) {
    if (!Alive(p)) return;
    Collider& self = *colliders[side == 0 ? p.a : p.b]->owner;
    Collider& other = *colliders[side == 0 ? p.b : p.a]->owner;
    world.NotifyComponents(self.GetObject(), hook, other);
}

// Hooks may switch colliders off; a collider that leaves settles what it owes itself (OwedExits),
// so each side is told at most once and never of an enter after its exit.
void Backend::Deliver() {
    for (size_t i = 0; i < events.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            Event& e = events[i];
            const uint8_t bit = uint8_t(1u << side);
            if ((e.pending & bit) == 0) continue;
            e.pending &= uint8_t(~bit);
            switch (e.kind) {
                case Event::Exit:
                    Tell(e.pair, side, &Component::OnTriggerExited);
                    break;
                case Event::Enter:
                    if (Pair* held = FindTriggerPair(e.pair)) {
                        held->told |= bit;
                        Tell(e.pair, side, &Component::OnTriggerEntered);
                    }
                    break;
                case Event::Collision:
                    if (Alive(e.pair) && colliders[e.pair.a]->enabled && colliders[e.pair.b]->enabled)
                        Tell(e.pair, side, &Component::OnCollisionStarted);
                    break;
            }
        }
    }
    events.clear();
}

// A collider that leaves the world owes an exit to each side told of its enter, at once, while it
// still exists: also for exits of this step not yet delivered.
void Backend::OwedExits(uint32_t index) {
    std::vector<Event> owed;
    for (Event& e : events) {
        if (e.pending == 0 || !e.pair.Has(index)) continue;
        if (e.kind == Event::Exit) owed.push_back(e);
        e.pending = 0;
    }
    for (const Pair& p : triggerPairs) {
        if (p.Has(index) && p.told != 0) owed.push_back({Event::Exit, p, p.told});
    }
    std::erase_if(triggerPairs, [&](const Pair& p) { return p.Has(index); });
    std::erase_if(contactPairs, [&](const Pair& p) { return p.Has(index); });
    for (const Event& e : owed) {
        for (int side = 0; side < 2; ++side) {
            if ((e.pending >> side & 1u) != 0) Tell(e.pair, side, &Component::OnTriggerExited);
        }
    }
}

}  // namespace gw::bullet
