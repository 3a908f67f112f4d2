#include "engine/physics/bullet_backend.h"

#include <algorithm>
#include <utility>

#include "platform/world.h"

namespace gw::bullet {

namespace {

constexpr float kMaxRayLength = 1e6f;
constexpr float kFirstRayPass = 16;
constexpr btScalar kQueryMargin =
    0.1f;  // query bounds are this much fatter, so that small moves cost nothing

// Squared distance from a point to a box given by its corners; 0 inside.
btScalar DistanceSq(const btVector3& point, const btDbvtVolume& box) {
    btVector3 nearest = point;
    nearest.setMax(box.Mins());
    nearest.setMin(box.Maxs());
    return (point - nearest).length2();
}

// The nearest solid collider along from -> to. Boxes are tested in their own space with Bullet's slab
// test; other shapes through Bullet's ray test for one shape.
struct RayQuery final : btDbvt::ICollide {
    using ICollide::Process;
    RayQuery(Backend& impl, const btVector3& from, const btVector3& to) : impl(impl), from(from), to(to) {
        btVector3 unit = to - from;
        length = unit.length();
        unit /= length;
        for (int i = 0; i < 3; ++i) {
            inverse[i] = unit[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit[i];
            signs[i] = inverse[i] < 0;
        }
    }
    void Process(const btDbvtNode* leaf) override {
        const uint32_t collider = Backend::SlotOf(leaf);
        const QueryShape& q = impl.shapes[collider];
        if (q.trigger) return;
        const btTransform& pose = impl.poses[collider];
        if (q.kind == Collider::Shape::Box) {
            btScalar param = fraction;
            btVector3 normal(0, 0, 0);
            const btVector3 localFrom = pose.invXform(from), localTo = pose.invXform(to);
            // A ray that starts inside the box has no entry face: it does not hit it.
            if (btRayAabb(localFrom, localTo, -q.extent, q.extent, param, normal) && !normal.fuzzyZero() &&
                param < fraction) {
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
    Backend& impl;
    btVector3 from, to, inverse;
    unsigned signs[3];
    btScalar length;
    btScalar fraction = 1;
    uint32_t hit = 0;
    btVector3 hitNormal{0, 0, 0};
};

// Walks a layer's tree by the sphere itself rather than by its bounds, so that the branches in the
// corners of the bounds are never entered.
struct SphereQuery {
    SphereQuery(Backend& impl, btVector3 center, btScalar radius)
        : impl(impl), center(center), radius(radius) {}
    void Walk(const btDbvtNode* root, btAlignedObjectArray<const btDbvtNode*>& stack) {
        stack.resize(0);
        stack.push_back(root);
        while (stack.size() > 0) {
            const btDbvtNode* n = stack[stack.size() - 1];
            stack.pop_back();
            if (DistanceSq(center, n->volume) > radius * radius) continue;
            if (n->isinternal()) {
                stack.push_back(n->childs[0]);
                stack.push_back(n->childs[1]);
            } else {
                Test(n);
            }
        }
    }
    void Test(const btDbvtNode* leaf) {
        const uint32_t collider = Backend::SlotOf(leaf);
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
    Backend& impl;
    btVector3 center;
    btScalar radius;
};
}  // namespace

// Keeps the collider's bounds in the query tree of its layer.
void Backend::Track(uint32_t index) {
    ColliderSlot& c = *colliders[index];
    if (!c.enabled || c.shape == nullptr) {
        Untrack(index);
        return;
    }
    if (c.leaf != nullptr && c.leafLayer == c.layer) {
        // Its tree takes the new bounds when it is next asked: most layers that move (a crowd of NPCs)
        // are asked far less often than they move.
        if (!std::exchange(c.leafStale, true)) staleLeaves[size_t(c.layer)].push_back(index);
        return;
    }
    Untrack(index);
    btVector3 lo, hi;
    c.shape->getAabb(c.pose, lo, hi);
    btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    bounds.Expand(btVector3(kQueryMargin, kQueryMargin, kQueryMargin));
    c.leaf = layerTrees[c.layer].insert(bounds, reinterpret_cast<void*>(uintptr_t(index)));
    c.leafLayer = c.layer;
}

// The moves of a layer's colliders go into its tree before a query walks it, in the order they came.
void Backend::Refresh(LayerMask mask) {
    for (int layer = 0; layer < 32; ++layer) {
        std::vector<uint32_t>& stale = staleLeaves[size_t(layer)];
        if (!mask.Contains(layer) || stale.empty()) continue;
        for (const uint32_t index : stale) {
            // Left or freed since, or its slot taken by another: that one is listed again if it moved.
            if (!colliders.IsLive(index)) continue;
            ColliderSlot& c = *colliders[index];
            if (!c.leafStale || c.leaf == nullptr || c.leafLayer != layer) continue;
            c.leafStale = false;
            btVector3 lo, hi;
            c.shape->getAabb(c.pose, lo, hi);
            btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
            layerTrees[layer].update(c.leaf, bounds, kQueryMargin);
        }
        stale.clear();
    }
}

void Backend::Untrack(uint32_t index) {
    ColliderSlot& c = *colliders[index];
    c.leafStale = false;
    if (c.leaf == nullptr) return;
    layerTrees[c.leafLayer].remove(c.leaf);
    c.leaf = nullptr;
}

// Copies what queries read; called whenever it changes.
void Backend::Publish(uint32_t index) {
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

std::optional<RaycastHit> Backend::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0)) return std::nullopt;
    const Vec3 unit = Normalize(direction);
    if (SqrLength(unit) == 0) return std::nullopt;
    Refresh(mask);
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
            tree.rayTestInternal(tree.m_root, query.from, query.to, query.inverse, query.signs, query.length,
                                 btVector3(0, 0, 0), btVector3(0, 0, 0), nodeStack, query);
        }
        if (query.hit != 0) {
            const btVector3 point = query.from.lerp(query.to, query.fraction);
            return RaycastHit{FromBt(point), Normalize(FromBt(query.hitNormal)), query.fraction * pass,
                              owners[query.hit]};
        }
        if (pass >= length) return std::nullopt;
    }
}

void Backend::OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out) {
    out.clear();
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return;
    found.clear();
    Refresh(mask);
    SphereQuery query(*this, ToBt(center), radius);
    for (int layer = 0; layer < 32; ++layer) {
        const btDbvt& tree = layerTrees[layer];
        if (mask.Contains(layer) && tree.m_root != nullptr) query.Walk(tree.m_root, nodeStack);
    }
    std::sort(found.begin(), found.end());
    for (uint64_t key : found)
        out.push_back(owners[key & kSlotMask]);
}

}  // namespace gw::bullet
