#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/physics/bullet_slots.h"
#include "engine/physics/bullet_world.h"
#include "platform/physics.h"
#include "platform/slot_table.h"

namespace gw {
class World;
class WorkerPool;
}

namespace gw::bullet {

// The state behind BulletPhysics and the steps on it. Its parts live in one file each: the slots
// (bullet_backend.cpp), the Bullet shapes (bullet_shapes.cpp), where colliders and bodies sit in
// Bullet's world (bullet_placement.cpp), each physics step (bullet_step.cpp), contacts and their
// notifications (bullet_contacts.cpp), and the queries with the trees they walk (bullet_queries.cpp).
struct Backend {
    // Bullet runs narrowphase only for solid pairs with a dynamic body in them; triggers are ours.
    struct Dispatcher final : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* config, Backend& impl)
            : btCollisionDispatcher(config), impl(impl) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            if (testing) return true;  // some algorithms ask before making their manifold
            return btCollisionDispatcher::needsCollision(a, b) && impl.SolidContact(*a, *b);
        }
        Backend& impl;
        bool testing = false;  // while the backend runs an overlap test of its own
    };
    // Colliders of one object never pair; layers do not filter pairs (yet), only queries. A pair is
    // tracked only where something can come of it: a trigger in it (the trigger tests), or a dynamic
    // body (contacts). Kinematic and static colliders among themselves neither touch nor notify, and a
    // crowd of kinematic NPCs on a static ground would otherwise keep a pair each.
    struct PairFilter final : btOverlapFilterCallback {
        explicit PairFilter(Backend& impl) : impl(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto& o0 = *static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto& o1 = *static_cast<const btCollisionObject*>(p1->m_clientObject);
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0 &&
                   (Moves(o0) || Moves(o1) || impl.IsAloneTrigger(o0) || impl.IsAloneTrigger(o1)) &&
                   impl.OwnerObject(*p0) != impl.OwnerObject(*p1);
        }
        static bool Moves(const btCollisionObject& o) { return IsBody(o) && !o.isStaticOrKinematicObject(); }
        Backend& impl;
    };

    Backend(World& world, WorkerPool* workers);
    ~Backend();  // reports what was never freed
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // --- handles ----------------------------------------------------------------------------

    ColliderSlot* Live(ColliderHandle h);  // null, with an error line, when not live
    BodySlot* Live(BodyHandle h);
    ColliderHandle CreateCollider(Collider& collider);
    void FreeCollider(ColliderHandle h);
    BodyHandle CreateBody(RigidBody& rb);
    void FreeBody(BodyHandle h);

    // --- what a collision object belongs to --------------------------------------------------

    static uint32_t SlotOf(const btCollisionObject& o) { return uint32_t(o.getUserIndex()); }
    static bool IsBody(const btCollisionObject& o) { return o.getUserIndex2() == kBodyObject; }
    static uint32_t SlotOf(const btDbvtNode* leaf) {
        return uint32_t(reinterpret_cast<uintptr_t>(leaf->data));
    }

    const SceneObject* OwnerObject(const btBroadphaseProxy& proxy) const {
        const auto& o = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (IsBody(o)) return &bodies[SlotOf(o)]->owner->GetObject();
        return &colliders[SlotOf(o)]->owner->GetObject();
    }

    uint32_t AttachedBody(uint32_t collider) const;
    uint32_t AttachedBody(const btCollisionObject& o) const {
        return IsBody(o) ? SlotOf(o) : AttachedBody(SlotOf(o));
    }

    bool SolidContact(const btCollisionObject& a, const btCollisionObject& b) const {
        if (!a.hasContactResponse() || !b.hasContactResponse()) return false;
        const bool dynamicA = IsBody(a) && !a.isStaticOrKinematicObject();
        const bool dynamicB = IsBody(b) && !b.isStaticOrKinematicObject();
        return (dynamicA || dynamicB) && AttachedBody(a) != AttachedBody(b);
    }

    // The collider a contact point or ray hit names: a compound's child by index, else the object's own.
    uint32_t ColliderAt(const btCollisionObject& o, int child) const {
        if (!IsBody(o)) return SlotOf(o);
        const BodySlot& b = *bodies[SlotOf(o)];
        return child >= 0 && size_t(child) < b.children.size() ? b.children[size_t(child)] : 0;
    }

    ShapeView View(uint32_t collider) const {
        const ColliderSlot& c = *colliders[collider];
        const btCollisionObject* object = c.body != 0 ? bodies[c.body]->body.get() : c.object.get();
        return {shapes[collider], poses[collider], c.shape.get(), object};
    }

    // --- shapes -----------------------------------------------------------------------------

    static ShapeSize SizeOf(const Collider& collider, Vec3 scale);
    static MeshKey KeyOf(const Collider& collider);
    void BuildMesh(ColliderSlot& c);
    static std::unique_ptr<btCollisionShape> MakeShape(ColliderSlot& c);

    // --- placing colliders: alone in the world, or a child of their object's body -------------

    bool JoinsBody(const ColliderSlot& c) const;
    void Place(uint32_t index);
    void Unplace(uint32_t index);
    void AddAlone(ColliderSlot& c);
    void RemoveAlone(ColliderSlot& c);
    static btTransform PoseOf(const ColliderSlot& c) {
        const Vec3 center = c.offset == Vec3(0) ? c.position : c.position + Rotate(c.rotation, c.offset);
        return btTransform(ToBt(c.rotation), ToBt(center));
    }
    void RebuildBody(uint32_t index);
    void ApplyMass(BodySlot& b);
    void AddBody(BodySlot& b);
    void RemoveBody(BodySlot& b);

    // --- switching on and off ---------------------------------------------------------------

    static ColliderReading ReadingOf(const ColliderSlot& c);
    static void Apply(ColliderSlot& c, const ColliderReading& reading);
    void ReadCollider(ColliderSlot& c) { Apply(c, ReadingOf(c)); }
    void JoinCollider(uint32_t index);
    void LeaveCollider(uint32_t index);
    static BodyFields FieldsOf(const RigidBody& rb);
    static BodyFields FieldsOf(const BodySlot& b);
    void ReadBody(BodySlot& b);
    void JoinBody(uint32_t index);
    void LeaveBody(uint32_t index);

    // --- each step --------------------------------------------------------------------------

    void SyncBody(uint32_t index);
    void SyncCollider(uint32_t index);
    // What a slot does with a move and nothing else, on a worker: it touches only its own slot and Bullet
    // object. Anything more is left to the main thread.
    enum class Followed : uint8_t { Unchanged, Moved, Deferred };
    Followed FollowBody(uint32_t index);
    Followed FollowCollider(uint32_t index);
    bool MoveBody(BodySlot& b);  // true when it moved
    template <class Visit>
    void EachSlot(uint32_t end, Visit&& visit);
    void SyncAll();
    void WriteBack();
    void SyncCarried();
    void Step(float step);

    // --- contacts and overlaps --------------------------------------------------------------

    Pair MakePair(uint32_t x, uint32_t y) const {
        const uint64_t ox = colliders[x]->order, oy = colliders[y]->order;
        return ox < oy ? Pair{ox, oy, x, y} : Pair{oy, ox, y, x};
    }
    void FindContacts();
    static void SortUnique(std::vector<Pair>& pairs);
    bool IsAloneTrigger(const btCollisionObject& o) const {
        return !IsBody(o) && colliders[SlotOf(o)]->trigger;
    }
    void FindTriggerPairs();
    void TestAgainst(uint32_t trigger, const btCollisionObject& other);
    void TestPair(uint32_t x, uint32_t y);
    bool Touch(const ShapeView& a, const ShapeView& b);

    // --- notifications ----------------------------------------------------------------------

    Pair* FindTriggerPair(const Pair& p) {
        auto it = std::lower_bound(triggerPairs.begin(), triggerPairs.end(), p);
        return it != triggerPairs.end() && it->SameAs(p) ? &*it : nullptr;
    }
    bool Alive(const Pair& p) const {
        return colliders.IsLive(p.a) && colliders.IsLive(p.b) && colliders[p.a]->order == p.first &&
               colliders[p.b]->order == p.second;
    }
    void Tell(const Pair& p, int side, void (Component::*hook)(Collider&));
    void Deliver();
    void OwedExits(uint32_t index);

    // --- queries ----------------------------------------------------------------------------

    void Track(uint32_t index);
    void Untrack(uint32_t index);
    void Refresh(LayerMask mask);
    void Publish(uint32_t index);
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);
    void OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out);

    World& world;
    WorkerPool* workers;  // may be null: every slot on this thread
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld dynamics{&dispatcher, &broadphase, &solver, &config, workers};
    PairFilter filter{*this};
    btSphereShape querySphere{1};
    btCollisionObject queryObject;
    // Per layer, the bounds of every switched-on collider: queries walk only the layers they ask for.
    btDbvt layerTrees[32];
    btAlignedObjectArray<const btDbvtNode*> nodeStack;  // kept, so that tree walks allocate nothing
    std::array<std::vector<uint32_t>, 32> staleLeaves;  // per layer, colliders whose leaves lag behind

    // Held by pointer: a slot stays put while notifications add colliders.
    SlotTable<std::unique_ptr<ColliderSlot>, ColliderTag> colliders;
    SlotTable<std::unique_ptr<BodySlot>, BodyTag> bodies;
    std::vector<QueryShape> shapes;  // by collider slot, with the next two
    std::vector<btTransform> poses;
    std::vector<Collider*> owners;
    std::vector<uint32_t> firstChild;  // by body slot: its first collider, 0 for none
    uint64_t createdColliders = 0;
    std::unordered_map<const SceneObject*, ObjectEntry> objects;

    std::vector<Pair> triggerPairs, contactPairs;                  // as of the last step, sorted
    std::vector<Pair> current, touching, near, scratch;            // reused each step
    std::vector<Event> events, enters, collisions;                 // this step's, while they are delivered
    std::vector<uint64_t> found;                                   // an overlap's answer as sort keys
    std::vector<uint32_t> moved, carriedBodies, carriedColliders;  // this step's, reused
    std::vector<Followed> followed;                                // by slot, this sync's
    std::vector<const Transform*> carriers;
};

}  // namespace gw::bullet
