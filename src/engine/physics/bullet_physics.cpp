#include "engine/physics/bullet_physics.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/slot_table.h"
#include "platform/world.h"

namespace gw {

namespace {

constexpr btScalar kGravity = 9.81f;
constexpr float kMinExtent = 1e-4f;  // no shape collapses to nothing
constexpr float kMaxExtent = 1e5f;
constexpr float kMinMass = 1e-3f;
constexpr float kMaxMass = 1e9f;
constexpr float kMaxRayLength = 1e6f;
constexpr float kFirstRayPass = 16;
constexpr btScalar kQueryMargin =
    0.1f;                      // query bounds are this much fatter, so that small moves cost nothing
constexpr int kSlotBits = 24;  // at most 16 million colliders at once
constexpr uint64_t kSlotMask = (uint64_t(1) << kSlotBits) - 1;
// A body slower than this for two seconds goes to sleep.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;

// getUserIndex2 of a Bullet collision object says what it is; getUserIndex is its slot.
constexpr int kAloneCollider = 1;
constexpr int kBodyObject = 2;

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
float Extent(float v) {
    return v > kMinExtent ? std::min(v, kMaxExtent) : kMinExtent;  // NaN too becomes the least
}
float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}
int Group(int layer) {
    return int(1u << unsigned(layer));
}
btScalar Square(btScalar v) {
    return v * v;
}

// A collider in world units: box half extents; sphere radius in x; capsule radius in x and half the
// length of its axis segment in y; a mesh's scale.
struct ShapeSize {
    Vec3 extent{0};
    bool operator==(const ShapeSize&) const = default;
};

// Which vectors a mesh collider's fields hold: a change of either rebuilds the mesh.
struct MeshKey {
    const Vec3* vertices = nullptr;
    size_t vertexCount = 0;
    const int* triangles = nullptr;
    size_t indexCount = 0;
    bool operator==(const MeshKey&) const = default;
};

struct ColliderSlot {
    Collider* owner = nullptr;
    std::string name;    // for the leak report
    uint64_t order = 0;  // creation order, unique for the slot's life
    Collider::Shape kind = Collider::Shape::Box;
    bool enabled = false;
    bool trigger = false;
    int layer = 0;
    ShapeSize size;
    Vec3 offset{0};  // center, scaled, in the object's rotated frame
    Vec3 position{0};
    Quat rotation = Identity();                     // the object's pose as last read
    btTransform pose = btTransform::getIdentity();  // the shape's world pose
    uint32_t body = 0;                              // the body whose compound holds it; 0 when alone
    bool inWorld = false;
    btDbvtNode* leaf = nullptr;  // in the query tree of leafLayer
    int leafLayer = 0;
    std::unique_ptr<btCollisionShape> shape;  // null for a mesh without triangles
    std::unique_ptr<btCollisionObject> object;
    MeshKey meshKey;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
};

struct BodySlot {
    RigidBody* owner = nullptr;
    std::string name;
    bool enabled = false;
    bool inWorld = false;
    bool kinematic = false;
    bool gravity = true;
    bool freezeRotation = false;
    float mass = 1;
    int layer = 0;
    // The pose the transform and the body last agreed on; a transform that differs was moved by game code.
    Vec3 position{0};
    Quat rotation = Identity();
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<uint32_t> children;  // collider slots in creation order: child i of the compound
};

// What lives on one scene object: its switched-on colliders in creation order and its body.
struct ObjectEntry {
    uint32_t body = 0;
    std::vector<uint32_t> colliders;
};

// Two colliders, the earlier-created first. `told` marks the sides whose objects heard of the enter.
struct Pair {
    uint64_t first = 0, second = 0;
    uint32_t a = 0, b = 0;
    uint8_t told = 0;
    bool operator<(const Pair& o) const { return first != o.first ? first < o.first : second < o.second; }
    bool SameAs(const Pair& o) const { return first == o.first && second == o.second; }
    bool Has(uint32_t slot) const { return a == slot || b == slot; }
};

struct Event {
    enum Kind : uint8_t { Exit, Enter, Collision };
    Kind kind;
    Pair pair;
    uint8_t pending;  // sides still to be told: bit 0 for a's object, bit 1 for b's
};

// What queries and overlap tests read of a collider, in one cache line; its pose and its component are
// kept in arrays beside it.
struct alignas(64) QueryShape {
    btVector3 center{0, 0, 0};  // the shape's centre in the world
    btVector3 axis{0, 0, 0};    // a capsule's, from its centre to the centre of an end sphere
    btVector3 extent{0, 0, 0};  // as ShapeSize
    uint64_t order = 0;
    uint32_t next = 0;  // the next collider of the same body, 0 after the last
    Collider::Shape kind = Collider::Shape::Box;
    bool trigger = false;
};

// A collider's shape where it is now, for the overlap tests.
struct ShapeView {
    const QueryShape& query;
    const btTransform& pose;
    const btCollisionShape* shape;
    const btCollisionObject* object;
};

// Keeps only whether two shapes touch: a contact at zero distance or closer.
struct TouchResult final : btManifoldResult {
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0) touching = true;
    }
    bool touching = false;
};

// A sphere against a sphere, capsule or box, exactly; meshes go through Bullet's own tests.
bool SphereTouches(const btVector3& center, btScalar radius, const QueryShape& q, const btTransform& pose) {
    switch (q.kind) {
        case Collider::Shape::Sphere:
            return (center - q.center).length2() <= Square(radius + q.extent.x());
        case Collider::Shape::Capsule: {
            const btVector3 start = q.center - q.axis;
            const btVector3 segment = q.axis * 2;
            const btScalar lengthSq = segment.length2();
            const btScalar t =
                lengthSq > 0 ? std::clamp((center - start).dot(segment) / lengthSq, btScalar(0), btScalar(1))
                             : 0;
            return (center - (start + segment * t)).length2() <= Square(radius + q.extent.x());
        }
        case Collider::Shape::Box: {
            const btVector3 local = pose.invXform(center);
            btVector3 nearest = local;
            nearest.setMax(-q.extent);
            nearest.setMin(q.extent);
            return (local - nearest).length2() <= radius * radius;
        }
        case Collider::Shape::Mesh:
            break;
    }
    return false;
}

// Squared distance from a point to a box given by its corners; 0 inside.
btScalar DistanceSq(const btVector3& point, const btDbvtVolume& box) {
    btVector3 nearest = point;
    nearest.setMax(box.Mins());
    nearest.setMin(box.Maxs());
    return (point - nearest).length2();
}

}  // namespace

struct BulletPhysics::Impl {
    // Bullet runs narrowphase only for solid pairs with a dynamic body in them; triggers are ours.
    struct Dispatcher final : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* config, Impl& impl)
            : btCollisionDispatcher(config), impl(impl) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            if (testing) return true;  // some algorithms ask before making their manifold
            return btCollisionDispatcher::needsCollision(a, b) && impl.SolidContact(*a, *b);
        }
        Impl& impl;
        bool testing = false;  // while the backend runs an overlap test of its own
    };
    // Colliders of one object never pair; layers do not filter pairs (yet), only queries.
    struct PairFilter final : btOverlapFilterCallback {
        explicit PairFilter(Impl& impl) : impl(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0 &&
                   impl.OwnerObject(*p0) != impl.OwnerObject(*p1);
        }
        Impl& impl;
    };

    explicit Impl(World& world) : world(world) {
        dynamics.setGravity(btVector3(0, -kGravity, 0));
        dynamics.setForceUpdateAllAabbs(false);  // what does not move keeps its bounds; moves update them
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        queryObject.setCollisionShape(&querySphere);
    }

    ~Impl() {
        colliders.ForEachLive([&](ColliderHandle, const std::unique_ptr<ColliderSlot>& c) {
            world.GetLog().Warning(fmt::format("physics: the collider of '{}' was never freed", c->name));
            if (c->inWorld) dynamics.removeCollisionObject(c->object.get());
        });
        bodies.ForEachLive([&](BodyHandle, const std::unique_ptr<BodySlot>& b) {
            world.GetLog().Warning(fmt::format("physics: the rigid body of '{}' was never freed", b->name));
            if (b->inWorld) dynamics.removeRigidBody(b->body.get());
        });
    }

    // --- handles ----------------------------------------------------------------------------

    ColliderSlot* Live(ColliderHandle h) {
        if (const auto* c = colliders.Find(h)) return c->get();
        world.GetLog().Error(
            fmt::format("physics: collider handle {}.{} is not live", h.index, h.generation));
        return nullptr;
    }
    BodySlot* Live(BodyHandle h) {
        if (const auto* b = bodies.Find(h)) return b->get();
        world.GetLog().Error(
            fmt::format("physics: rigid body handle {}.{} is not live", h.index, h.generation));
        return nullptr;
    }

    ColliderHandle CreateCollider(Collider& collider) {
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
        shapes[index] = QueryShape{};
        owners[index] = &collider;
        return handle;
    }

    void FreeCollider(ColliderHandle h) {
        ColliderSlot* c = Live(h);
        if (c == nullptr) return;
        if (c->enabled) LeaveCollider(h.index);
        colliders.Remove(h);
        shapes[h.index] = QueryShape{};
        owners[h.index] = nullptr;
    }

    BodyHandle CreateBody(RigidBody& rb) {
        const BodyHandle handle = bodies.Add(std::make_unique<BodySlot>());
        const uint32_t index = handle.index;
        BodySlot& b = *bodies[index];
        b.owner = &rb;
        b.name = rb.GetObject().Path();
        b.compound = std::make_unique<btCompoundShape>();
        b.body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1, nullptr, b.compound.get()));
        if (firstChild.size() < bodies.End()) firstChild.resize(bodies.End());
        firstChild[index] = 0;
        b.body->setUserIndex(int(index));
        b.body->setUserIndex2(kBodyObject);
        b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        const Vec3 velocity = rb.Velocity();  // kept while it had no handle
        if (Finite(velocity)) b.body->setLinearVelocity(ToBt(velocity));
        if (rb.IsSleeping()) b.body->forceActivationState(ISLAND_SLEEPING);
        return handle;
    }

    void FreeBody(BodyHandle h) {
        BodySlot* b = Live(h);
        if (b == nullptr) return;
        if (b->enabled) LeaveBody(h.index);
        bodies.Remove(h);
    }

    // --- what a collision object belongs to --------------------------------------------------

    static uint32_t SlotOf(const btCollisionObject& o) { return uint32_t(o.getUserIndex()); }
    static bool IsBody(const btCollisionObject& o) { return o.getUserIndex2() == kBodyObject; }

    const SceneObject* OwnerObject(const btBroadphaseProxy& proxy) const {
        const auto& o = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (IsBody(o)) return &bodies[SlotOf(o)]->owner->GetObject();
        return &colliders[SlotOf(o)]->owner->GetObject();
    }

    // The body a collider moves with: its object's, else the nearest ancestor's (children of a body
    // never push it or trigger on it).
    uint32_t AttachedBody(uint32_t collider) const {
        const ColliderSlot& c = *colliders[collider];
        if (c.body != 0) return c.body;
        for (const Transform* t = &c.owner->GetTransform(); t != nullptr; t = t->Parent()) {
            auto it = objects.find(&t->GetObject());
            if (it != objects.end() && it->second.body != 0) return it->second.body;
        }
        return 0;
    }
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

    // Keeps the collider's bounds in the query tree of its layer.
    void Track(uint32_t index) {
        ColliderSlot& c = *colliders[index];
        if (!c.enabled || c.shape == nullptr) {
            Untrack(index);
            return;
        }
        btVector3 lo, hi;
        c.shape->getAabb(c.pose, lo, hi);
        btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
        if (c.leaf != nullptr && c.leafLayer == c.layer) {
            layerTrees[c.layer].update(c.leaf, bounds, kQueryMargin);
            return;
        }
        Untrack(index);
        bounds.Expand(btVector3(kQueryMargin, kQueryMargin, kQueryMargin));
        c.leaf = layerTrees[c.layer].insert(bounds, reinterpret_cast<void*>(uintptr_t(index)));
        c.leafLayer = c.layer;
    }

    void Untrack(uint32_t index) {
        ColliderSlot& c = *colliders[index];
        if (c.leaf == nullptr) return;
        layerTrees[c.leafLayer].remove(c.leaf);
        c.leaf = nullptr;
    }

    static uint32_t SlotOf(const btDbvtNode* leaf) {
        return uint32_t(reinterpret_cast<uintptr_t>(leaf->data));
    }

    // Copies what queries read; called whenever it changes.
    void Publish(uint32_t index) {
        const ColliderSlot& c = *colliders[index];
        QueryShape& q = shapes[index];
        q.center = c.pose.getOrigin();
        q.axis = c.kind == Collider::Shape::Capsule ? c.pose.getBasis().getColumn(1) * c.size.extent.y
                                                    : btVector3(0, 0, 0);
        q.extent = ToBt(c.size.extent);
        q.order = c.order;
        q.kind = c.kind;
        q.trigger = c.trigger;
        poses[index] = c.pose;
    }

    // --- shapes -----------------------------------------------------------------------------

    // The collider's fields and its object's scale in world units.
    static ShapeSize SizeOf(const Collider& collider, Vec3 scale) {
        switch (collider.ShapeKind()) {
            case Collider::Shape::Box: {
                const Vec3 half = 0.5f * static_cast<const BoxCollider&>(collider).size * scale;
                return {{Extent(std::abs(half.x)), Extent(std::abs(half.y)), Extent(std::abs(half.z))}};
            }
            case Collider::Shape::Sphere: {
                const float largest = std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
                return {{Extent(static_cast<const SphereCollider&>(collider).Radius() * largest), 0, 0}};
            }
            case Collider::Shape::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(collider);
                const float radius = Extent(capsule.radius * MaxAbs(scale.x, scale.z));
                const float height = capsule.height * std::abs(scale.y);
                const float halfSegment =
                    height > 2 * radius ? std::min(0.5f * height - radius, kMaxExtent) : 0;
                return {{radius, halfSegment, 0}};
            }
            case Collider::Shape::Mesh:
                break;
        }
        auto signedExtent = [](float v) { return v < 0 ? -Extent(-v) : Extent(v); };
        return {{signedExtent(scale.x), signedExtent(scale.y), signedExtent(scale.z)}};
    }

    static MeshKey KeyOf(const Collider& collider) {
        if (collider.ShapeKind() != Collider::Shape::Mesh) return {};
        const auto& mesh = static_cast<const MeshCollider&>(collider);
        return {mesh.vertices.data(), mesh.vertices.size(), mesh.triangles.data(), mesh.triangles.size()};
    }

    // Copies the mesh, leaving out triangles that name missing or unusable vertices.
    void BuildMesh(ColliderSlot& c) {
        const auto& mesh = static_cast<const MeshCollider&>(*c.owner);
        c.meshKey = KeyOf(mesh);
        c.meshShape.reset();
        c.meshData.reset();
        c.meshVertices.clear();
        c.meshIndices.clear();
        for (Vec3 v : mesh.vertices) {
            c.meshVertices.insert(c.meshVertices.end(), {v.x, v.y, v.z});
        }
        size_t dropped = 0;
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            bool usable = true;
            for (size_t k = 0; k < 3; ++k) {
                const int i = mesh.triangles[t + k];
                usable =
                    usable && i >= 0 && size_t(i) < mesh.vertices.size() && Finite(mesh.vertices[size_t(i)]);
            }
            if (!usable) {
                ++dropped;
                continue;
            }
            c.meshIndices.insert(c.meshIndices.end(), mesh.triangles.begin() + long(t),
                                 mesh.triangles.begin() + long(t) + 3);
        }
        if (dropped > 0) {
            world.GetLog().Warning(fmt::format(
                "MeshCollider on '{}': {} triangles name vertices the mesh does not have; they are left out",
                c.owner->GetObject().Path(), dropped));
        }
        if (c.meshIndices.empty()) return;
        c.meshData = std::make_unique<btTriangleIndexVertexArray>(
            int(c.meshIndices.size() / 3), c.meshIndices.data(), int(3 * sizeof(int)),
            int(c.meshVertices.size() / 3), c.meshVertices.data(), int(3 * sizeof(btScalar)));
        c.meshShape = std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true);
    }

    static std::unique_ptr<btCollisionShape> MakeShape(ColliderSlot& c) {
        const Vec3 e = c.size.extent;
        switch (c.kind) {
            case Collider::Shape::Box:
                return std::make_unique<btBoxShape>(ToBt(e));
            case Collider::Shape::Sphere:
                return std::make_unique<btSphereShape>(e.x);
            case Collider::Shape::Capsule:
                return std::make_unique<btCapsuleShape>(e.x, 2 * e.y);  // Bullet's height is the axis segment
            case Collider::Shape::Mesh:
                if (c.meshShape == nullptr) return nullptr;
                return std::make_unique<btScaledBvhTriangleMeshShape>(c.meshShape.get(), ToBt(e));
        }
        return nullptr;
    }

    // --- placing colliders: alone in the world, or a child of their object's body -------------

    bool JoinsBody(const ColliderSlot& c) const {
        if (c.trigger || c.kind == Collider::Shape::Mesh || c.shape == nullptr) return false;
        auto it = objects.find(&c.owner->GetObject());
        return it != objects.end() && it->second.body != 0;
    }

    void Place(uint32_t index) {
        ColliderSlot& c = *colliders[index];
        if (c.shape == nullptr) return;
        if (JoinsBody(c)) {
            const uint32_t body = objects.at(&c.owner->GetObject()).body;
            auto& children = bodies[body]->children;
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

    void Unplace(uint32_t index) {
        ColliderSlot& c = *colliders[index];
        if (c.body != 0) {
            const uint32_t body = c.body;
            std::erase(bodies[body]->children, index);
            c.body = 0;
            RebuildBody(body);
        } else {
            RemoveAlone(c);
        }
    }

    void AddAlone(ColliderSlot& c) {
        if (c.inWorld || c.shape == nullptr) return;
        c.object->setCollisionShape(c.shape.get());
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        c.object->setWorldTransform(c.pose);
        dynamics.addCollisionObject(c.object.get(), Group(c.layer), -1);
        // Never integrated; bounds are updated when it moves.
        c.object->forceActivationState(ISLAND_SLEEPING);
        c.inWorld = true;
    }

    void RemoveAlone(ColliderSlot& c) {
        if (!c.inWorld) return;
        dynamics.removeCollisionObject(c.object.get());
        c.inWorld = false;
    }

    static btTransform PoseOf(const ColliderSlot& c) {
        const Vec3 center = c.offset == Vec3(0) ? c.position : c.position + Rotate(c.rotation, c.offset);
        return btTransform(ToBt(c.rotation), ToBt(center));
    }

    void RebuildBody(uint32_t index) {
        BodySlot& b = *bodies[index];
        btCompoundShape& compound = *b.compound;
        while (compound.getNumChildShapes() > 0)
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        firstChild[index] = b.children.empty() ? 0 : b.children.front();
        for (size_t i = 0; i < b.children.size(); ++i) {
            const ColliderSlot& c = *colliders[b.children[i]];
            compound.addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c.offset)), c.shape.get());
            shapes[b.children[i]].next = i + 1 < b.children.size() ? b.children[i + 1] : 0;
        }
        ApplyMass(b);
        if (b.inWorld) dynamics.updateSingleAabb(b.body.get());
    }

    void ApplyMass(BodySlot& b) {
        btRigidBody& body = *b.body;
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        } else {
            btVector3 inertia(0, 0, 0);
            if (b.compound->getNumChildShapes() > 0) {
                b.compound->calculateLocalInertia(b.mass, inertia);
            } else {
                inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // a ball of half a metre
            }
            body.setMassProps(b.mass, inertia);
        }
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();
        body.setAngularFactor(b.freezeRotation ? 0 : 1);
        const bool gravity = b.gravity && !b.kinematic;
        body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(gravity ? dynamics.getGravity() : btVector3(0, 0, 0));
    }

    void AddBody(BodySlot& b) {
        if (b.inWorld) return;
        dynamics.addRigidBody(b.body.get(), Group(b.layer), -1);
        const int state = b.body->getActivationState();
        if (b.kinematic) {
            if (state != ISLAND_SLEEPING) b.body->forceActivationState(DISABLE_DEACTIVATION);
        } else if (state == DISABLE_DEACTIVATION) {
            b.body->forceActivationState(ACTIVE_TAG);
        }
        b.inWorld = true;
    }

    void RemoveBody(BodySlot& b) {
        if (!b.inWorld) return;
        dynamics.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    // --- switching on and off ---------------------------------------------------------------

    void ReadCollider(ColliderSlot& c) {
        const Collider& collider = *c.owner;
        const Transform& t = collider.GetTransform();
        const Vec3 scale = t.LossyScale();
        c.trigger = collider.isTrigger;
        c.layer = collider.GetObject().Layer();
        c.size = SizeOf(collider, scale);
        const Vec3 offset = collider.center * scale;
        c.offset = Finite(offset) ? offset : Vec3(0);
        const Vec3 position = t.Position();
        const Quat rotation = t.Rotation();
        if (Finite(position) && Finite(rotation)) {
            c.position = position;
            c.rotation = rotation;
        }
        c.pose = PoseOf(c);
    }

    void JoinCollider(uint32_t index) {
        ColliderSlot& c = *colliders[index];
        ReadCollider(c);
        if (c.kind == Collider::Shape::Mesh && (c.meshShape == nullptr || c.meshKey != KeyOf(*c.owner)))
            BuildMesh(c);
        c.shape = MakeShape(c);
        c.enabled = true;
        Publish(index);
        Track(index);
        auto& list = objects[&c.owner->GetObject()].colliders;
        list.insert(std::lower_bound(
                        list.begin(), list.end(), index,
                        [&](uint32_t x, uint32_t y) { return colliders[x]->order < colliders[y]->order; }),
                    index);
        Place(index);
    }

    void LeaveCollider(uint32_t index) {
        ColliderSlot& c = *colliders[index];
        Unplace(index);
        c.enabled = false;
        Untrack(index);
        const SceneObject* object = &c.owner->GetObject();
        ObjectEntry& entry = objects[object];
        std::erase(entry.colliders, index);
        if (entry.colliders.empty() && entry.body == 0) objects.erase(object);
        OwedExits(index);
    }

    void ReadBody(BodySlot& b) {
        const RigidBody& rb = *b.owner;
        b.kinematic = rb.isKinematic;
        b.gravity = rb.useGravity;
        b.freezeRotation = rb.freezeRotation;
        b.mass = rb.mass > kMinMass ? std::min(rb.mass, kMaxMass) : kMinMass;
        b.layer = rb.GetObject().Layer();
    }

    void JoinBody(uint32_t index) {
        BodySlot& b = *bodies[index];
        ReadBody(b);
        const Transform& t = b.owner->GetTransform();
        if (Finite(t.Position()) && Finite(t.Rotation())) {
            b.position = t.Position();
            b.rotation = t.Rotation();
        }
        const btTransform pose(ToBt(b.rotation), ToBt(b.position));
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.enabled = true;
        ObjectEntry& entry = objects[&b.owner->GetObject()];
        entry.body = index;
        for (uint32_t c : entry.colliders) {
            ColliderSlot& slot = *colliders[c];
            if (!JoinsBody(slot)) continue;
            RemoveAlone(slot);
            slot.body = index;
            b.children.push_back(c);
        }
        RebuildBody(index);
        AddBody(b);
    }

    void LeaveBody(uint32_t index) {
        BodySlot& b = *bodies[index];
        RemoveBody(b);
        const SceneObject* object = &b.owner->GetObject();
        ObjectEntry& entry = objects[object];
        entry.body = 0;
        for (uint32_t c : b.children) {
            colliders[c]->body = 0;
            AddAlone(*colliders[c]);
        }
        b.children.clear();
        RebuildBody(index);
        b.enabled = false;
        if (entry.colliders.empty()) objects.erase(object);
    }

    // --- each step --------------------------------------------------------------------------

    void SyncBody(uint32_t index) {
        BodySlot& b = *bodies[index];
        const bool wasKinematic = b.kinematic;
        const bool gravity = b.gravity, freeze = b.freezeRotation;
        const float mass = b.mass;
        const int layer = b.layer;
        ReadBody(b);
        if (b.kinematic != wasKinematic) {
            RemoveBody(b);
            ApplyMass(b);
            if (!b.kinematic) b.body->forceActivationState(ACTIVE_TAG);
            AddBody(b);
        } else if (b.gravity != gravity || b.freezeRotation != freeze || b.mass != mass) {
            ApplyMass(b);
            if (!b.kinematic) b.body->activate(true);
        }
        if (b.layer != layer && b.inWorld)
            b.body->getBroadphaseHandle()->m_collisionFilterGroup = Group(b.layer);
        const Transform& t = b.owner->GetTransform();
        const Vec3 position = t.Position();
        const Quat rotation = t.Rotation();
        if ((position == b.position && rotation == b.rotation) || !Finite(position) || !Finite(rotation))
            return;
        // Moved by game code: a kinematic body's move (Bullet derives its velocity), a dynamic one's
        // teleport.
        b.position = position;
        b.rotation = rotation;
        b.body->setCenterOfMassTransform(btTransform(ToBt(rotation), ToBt(position)));
        if (b.kinematic) {
            if (b.body->getActivationState() == ISLAND_SLEEPING)
                b.body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            b.body->activate(true);
        }
        if (b.inWorld) dynamics.updateSingleAabb(b.body.get());
    }

    void SyncCollider(uint32_t index) {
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

    void SyncAll() {
        for (uint32_t i = 1; i < bodies.End(); ++i) {
            if (bodies.IsLive(i) && bodies[i]->enabled) SyncBody(i);
        }
        for (uint32_t i = 1; i < colliders.End(); ++i) {
            if (colliders.IsLive(i) && colliders[i]->enabled) SyncCollider(i);
        }
    }

    // Dynamic bodies hand their new poses to their transforms; true when any moved.
    bool WriteBack() {
        bool moved = false;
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
            moved = true;
        }
        return moved;
    }

    void Step(float step) {
        SyncAll();
        for (btDbvt& tree : layerTrees) {
            if (tree.m_root != nullptr) tree.optimizeIncremental(1);
        }
        dynamics.stepSimulation(step, 0);
        if (WriteBack()) SyncAll();  // colliders under or beside a moved body follow it
        FindContacts();
        FindTriggerPairs();
        Deliver();
    }

    // --- contacts and overlaps --------------------------------------------------------------

    Pair MakePair(uint32_t x, uint32_t y) const {
        const uint64_t ox = colliders[x]->order, oy = colliders[y]->order;
        return ox < oy ? Pair{ox, oy, x, y} : Pair{oy, ox, y, x};
    }

    // A pair is in contact from a touching point on until its manifold holds no point at all, so a
    // resting body does not start a new collision each time its contact breathes.
    void FindContacts() {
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

    static void SortUnique(std::vector<Pair>& pairs) {
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(
            std::unique(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
            pairs.end());
    }

    bool IsAloneTrigger(const btCollisionObject& o) const {
        return !IsBody(o) && colliders[SlotOf(o)]->trigger;
    }

    // Every pair of colliders with a trigger in it and a body on at least one side whose shapes touch,
    // from Bullet's pairs of overlapping bounds.
    void FindTriggerPairs() {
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

    void TestAgainst(uint32_t trigger, const btCollisionObject& other) {
        if (IsBody(other)) {
            for (uint32_t child : bodies[SlotOf(other)]->children)
                TestPair(trigger, child);
        } else {
            TestPair(trigger, SlotOf(other));
        }
    }

    void TestPair(uint32_t x, uint32_t y) {
        const uint32_t bodyX = AttachedBody(x), bodyY = AttachedBody(y);
        if (bodyX == bodyY) return;  // neither has a body, or both move as one
        if (Touch(View(x), View(y))) current.push_back(MakePair(x, y));
    }

    bool Touch(const ShapeView& a, const ShapeView& b) {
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

    // --- notifications ----------------------------------------------------------------------

    Pair* FindTriggerPair(const Pair& p) {
        auto it = std::lower_bound(triggerPairs.begin(), triggerPairs.end(), p);
        return it != triggerPairs.end() && it->SameAs(p) ? &*it : nullptr;
    }

    bool Alive(const Pair& p) const {
        return colliders.IsLive(p.a) && colliders.IsLive(p.b) && colliders[p.a]->order == p.first &&
               colliders[p.b]->order == p.second;
    }

    void Tell(const Pair& p, int side, void (Component::*hook)(Collider&)) {
        if (!Alive(p)) return;
        Collider& self = *colliders[side == 0 ? p.a : p.b]->owner;
        Collider& other = *colliders[side == 0 ? p.b : p.a]->owner;
        world.NotifyComponents(self.GetObject(), hook, other);
    }

    // Hooks may switch colliders off; a collider that leaves settles what it owes itself (OwedExits),
    // so each side is told at most once and never of an enter after its exit.
    void Deliver() {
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
    void OwedExits(uint32_t index) {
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

    // --- queries ----------------------------------------------------------------------------

    // The nearest solid collider along from -> to. Boxes are tested in their own space with Bullet's slab
    // test; other shapes through Bullet's ray test for one shape.
    struct RayQuery final : btDbvt::ICollide {
        using ICollide::Process;
        RayQuery(Impl& impl, const btVector3& from, const btVector3& to) : impl(impl), from(from), to(to) {
            btVector3 unit = to - from;
            length = unit.length();
            unit /= length;
            for (int i = 0; i < 3; ++i) {
                inverse[i] = unit[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit[i];
                signs[i] = inverse[i] < 0;
            }
        }
        void Process(const btDbvtNode* leaf) override {
            const uint32_t collider = SlotOf(leaf);
            const QueryShape& q = impl.shapes[collider];
            if (q.trigger) return;
            const btTransform& pose = impl.poses[collider];
            if (q.kind == Collider::Shape::Box) {
                btScalar param = fraction;
                btVector3 normal(0, 0, 0);
                const btVector3 localFrom = pose.invXform(from), localTo = pose.invXform(to);
                // A ray that starts inside the box has no entry face: it does not hit it.
                if (btRayAabb(localFrom, localTo, -q.extent, q.extent, param, normal) &&
                    !normal.fuzzyZero() && param < fraction) {
                    Hit(collider, param, pose.getBasis() * -normal);  // it gives the face's inward normal
                }
                return;
            }
            const ColliderSlot& c = *impl.colliders[collider];
            btCollisionObject* object = c.body != 0 ? impl.bodies[c.body]->body.get() : c.object.get();
            btCollisionWorld::ClosestRayResultCallback single(from, to);
            single.m_closestHitFraction = fraction;
            const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
            btCollisionWorld::rayTestSingle(fromT, toT, object, c.shape.get(), pose, single);
            if (single.hasHit() && single.m_closestHitFraction < fraction)
                Hit(collider, single.m_closestHitFraction, single.m_hitNormalWorld);
        }
        void Hit(uint32_t collider, btScalar at, const btVector3& normal) {
            fraction = at;
            hit = collider;
            hitNormal = normal;
        }
        Impl& impl;
        btVector3 from, to, inverse;
        unsigned signs[3];
        btScalar length;
        btScalar fraction = 1;
        uint32_t hit = 0;
        btVector3 hitNormal{0, 0, 0};
    };

    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
        if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0)) return std::nullopt;
        const Vec3 unit = Normalize(direction);
        if (SqrLength(unit) == 0) return std::nullopt;
        // An unbounded ray ends just outside the bounds of everything on its layers.
        btDbvtVolume everything = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
        bool any = false;
        for (int layer = 0; layer < 32; ++layer) {
            const btDbvtNode* root = layerTrees[layer].m_root;
            if (!mask.Contains(layer) || root == nullptr) continue;
            if (any) {
                Merge(everything, root->volume, everything);
            } else {
                everything = root->volume;
                any = true;
            }
        }
        if (!any) return std::nullopt;
        const float reach =
            Distance(origin, FromBt(everything.Center())) + Length(FromBt(everything.Extents())) + 1;
        const float length = std::min({maxDistance, reach, kMaxRayLength});
        // Short first and four times longer each pass: a near hit never walks the far part of the trees.
        for (float pass = std::min(length, kFirstRayPass);; pass = std::min(length, pass * 4)) {
            RayQuery query(*this, ToBt(origin), ToBt(origin + unit * pass));
            for (int layer = 0; layer < 32; ++layer) {
                const btDbvt& tree = layerTrees[layer];
                if (!mask.Contains(layer) || tree.m_root == nullptr) continue;
                tree.rayTestInternal(tree.m_root, query.from, query.to, query.inverse, query.signs,
                                     query.length, btVector3(0, 0, 0), btVector3(0, 0, 0), rayStack, query);
            }
            if (query.hit != 0) {
                const btVector3 point = query.from.lerp(query.to, query.fraction);
                return RaycastHit{FromBt(point), Normalize(FromBt(query.hitNormal)), query.fraction * pass,
                                  owners[query.hit]};
            }
            if (pass >= length) return std::nullopt;
        }
    }

    struct SphereQuery final : btDbvt::ICollide {
        using ICollide::Process;
        SphereQuery(Impl& impl, btVector3 center, btScalar radius)
            : impl(impl), center(center), radius(radius) {}
        void Process(const btDbvtNode* leaf) override {
            if (DistanceSq(center, leaf->volume) > radius * radius) return;  // in the corners of the bounds
            const uint32_t collider = SlotOf(leaf);
            const QueryShape& q = impl.shapes[collider];
            bool touches;
            if (q.kind == Collider::Shape::Mesh) {
                impl.querySphere.setUnscaledRadius(std::max(radius, btScalar(kMinExtent)));
                const btTransform at(btQuaternion::getIdentity(), center);
                impl.queryObject.setWorldTransform(at);
                QueryShape sphere;
                sphere.center = center;
                sphere.extent.setX(radius);
                sphere.kind = Collider::Shape::Sphere;
                touches = impl.Touch({sphere, at, &impl.querySphere, &impl.queryObject}, impl.View(collider));
            } else {
                touches = SphereTouches(center, radius, q, impl.poses[collider]);
            }
            // Creation order in the high bits, the slot in the low ones: sorting the keys sorts the answer.
            if (touches) impl.found.push_back(q.order << kSlotBits | collider);
        }
        Impl& impl;
        btVector3 center;
        btScalar radius;
    };

    void OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out) {
        out.clear();
        if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return;
        found.clear();
        SphereQuery query(*this, ToBt(center), radius);
        const btDbvtVolume bounds = btDbvtVolume::FromCR(query.center, radius);
        for (int layer = 0; layer < 32; ++layer) {
            const btDbvt& tree = layerTrees[layer];
            if (mask.Contains(layer) && tree.m_root != nullptr) tree.collideTV(tree.m_root, bounds, query);
        }
        std::sort(found.begin(), found.end());
        for (uint64_t key : found)
            out.push_back(owners[key & kSlotMask]);
    }

    World& world;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};
    btSphereShape querySphere{1};
    btCollisionObject queryObject;
    // Per layer, the bounds of every switched-on collider: queries walk only the layers they ask for.
    btDbvt layerTrees[32];
    btAlignedObjectArray<const btDbvtNode*> rayStack;  // kept, so that rays allocate nothing

    // Held by pointer: a slot stays put while notifications add colliders.
    SlotTable<std::unique_ptr<ColliderSlot>, ColliderTag> colliders;
    SlotTable<std::unique_ptr<BodySlot>, BodyTag> bodies;
    std::vector<QueryShape> shapes;  // by collider slot, with the next two
    std::vector<btTransform> poses;
    std::vector<Collider*> owners;
    std::vector<uint32_t> firstChild;  // by body slot: its first collider, 0 for none
    uint64_t createdColliders = 0;
    std::unordered_map<const SceneObject*, ObjectEntry> objects;

    std::vector<Pair> triggerPairs, contactPairs;        // as of the last step, sorted
    std::vector<Pair> current, touching, near, scratch;  // reused each step
    std::vector<Event> events, enters, collisions;       // this step's, while they are delivered
    std::vector<uint64_t> found;                         // an overlap's answer as sort keys
};

BulletPhysics::BulletPhysics(World& world) : impl_(std::make_unique<Impl>(world)) {}

BulletPhysics::~BulletPhysics() = default;

std::optional<RaycastHit> BulletPhysics::CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask) const {
    return impl_->Raycast(origin, direction, maxDistance, mask);
}

void BulletPhysics::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                  std::vector<Collider*>& out) const {
    impl_->OverlapSphere(center, radius, mask, out);
}

void BulletPhysics::PhysicsStep(float step) {
    impl_->Step(step);
}

ColliderHandle BulletPhysics::CreateCollider(Collider& collider) {
    return impl_->CreateCollider(collider);
}

void BulletPhysics::FreeCollider(ColliderHandle handle) {
    impl_->FreeCollider(handle);
}

void BulletPhysics::SetColliderEnabled(ColliderHandle handle, bool enabled) {
    ColliderSlot* c = impl_->Live(handle);
    if (c == nullptr || c->enabled == enabled) return;
    if (enabled) {
        impl_->JoinCollider(handle.index);
    } else {
        impl_->LeaveCollider(handle.index);
    }
}

BodyHandle BulletPhysics::CreateBody(RigidBody& body) {
    return impl_->CreateBody(body);
}

void BulletPhysics::FreeBody(BodyHandle handle) {
    impl_->FreeBody(handle);
}

void BulletPhysics::SetBodyEnabled(BodyHandle handle, bool enabled) {
    BodySlot* b = impl_->Live(handle);
    if (b == nullptr || b->enabled == enabled) return;
    if (enabled) {
        impl_->JoinBody(handle.index);
    } else {
        impl_->LeaveBody(handle.index);
    }
}

Vec3 BulletPhysics::BodyVelocity(BodyHandle handle) const {
    BodySlot* b = impl_->Live(handle);
    return b != nullptr ? FromBt(b->body->getLinearVelocity()) : Vec3(0);
}

void BulletPhysics::SetBodyVelocity(BodyHandle handle, Vec3 velocity) {
    BodySlot* b = impl_->Live(handle);
    if (b == nullptr || !Finite(velocity)) return;
    b->body->setLinearVelocity(ToBt(velocity));
    if (!b->kinematic) b->body->activate(true);
}

bool BulletPhysics::BodySleeping(BodyHandle handle) const {
    BodySlot* b = impl_->Live(handle);
    return b != nullptr && b->body->getActivationState() == ISLAND_SLEEPING;
}

void BulletPhysics::SetBodySleeping(BodyHandle handle, bool sleeping) {
    BodySlot* b = impl_->Live(handle);
    if (b == nullptr) return;
    btRigidBody& body = *b->body;
    if (sleeping) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(ISLAND_SLEEPING);
    } else if (body.getActivationState() == ISLAND_SLEEPING) {
        body.forceActivationState(b->kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
}

}  // namespace gw
