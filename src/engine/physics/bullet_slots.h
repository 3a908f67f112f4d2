#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/box_collider.h"
#include "platform/capsule_collider.h"
#include "platform/collider.h"
#include "platform/math.h"
#include "platform/mesh_collider.h"
#include "platform/rigid_body.h"
#include "platform/sphere_collider.h"

// What the Bullet backend keeps of each collider and body, and the small conversions all its parts share.
namespace gw::bullet {

constexpr btScalar kGravity = 9.81f;
constexpr float kMinExtent = 1e-4f;  // no shape collapses to nothing
constexpr float kMaxExtent = 1e5f;
constexpr float kMinMass = 1e-3f;
constexpr float kMaxMass = 1e9f;
constexpr int kSlotBits = 24;  // at most 16 million colliders at once
constexpr uint64_t kSlotMask = (uint64_t(1) << kSlotBits) - 1;
// A body slower than this for two seconds goes to sleep.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;

// getUserIndex2 of a Bullet collision object says what it is; getUserIndex is its slot.
constexpr int kAloneCollider = 1;
constexpr int kBodyObject = 2;

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline float Extent(float v) {
    return v > kMinExtent ? std::min(v, kMaxExtent) : kMinExtent;  // NaN too becomes the least
}
inline float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}
inline int Group(int layer) {
    return int(1u << unsigned(layer));
}
inline btScalar Square(btScalar v) {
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

// What a collider's component and transform say now, before it is compared with what the slot holds.
struct ColliderReading {
    bool trigger = false;
    int layer = 0;
    ShapeSize size;
    Vec3 offset{0};
    Vec3 position{0};
    Quat rotation = Identity();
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
    bool leafStale = false;                   // moved since its bounds were last put in the tree
    std::unique_ptr<btCollisionShape> shape;  // null for a mesh without triangles
    std::unique_ptr<btCollisionObject> object;
    MeshKey meshKey;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
};

// A rigid body's fields as the backend uses them.
struct BodyFields {
    bool kinematic = false;
    bool gravity = true;
    bool freezeRotation = false;
    float mass = 1;
    int layer = 0;
    bool operator==(const BodyFields&) const = default;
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

// A sphere against a sphere, capsule or box, exactly; meshes go through Bullet's own tests.
inline bool SphereTouches(const btVector3& center, btScalar radius, const QueryShape& q,
                          const btTransform& pose) {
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

}  // namespace gw::bullet
