#include "engine/navigation/detour_navigation.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/worker_pool.h"
#include "engine/navigation/crowd.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "platform/slot_table.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace gw {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kMovedTolerance = 1e-3f;    // a transform farther than this from where we left it was moved
constexpr float kArrivalTolerance = 0.05f;  // the crowd slows down forever near the end; call it there
constexpr float kBrakeCreep = 0.25f;   // m/s kept while braking, so the last centimetres do not take forever
constexpr float kTurnMinSpeed = 0.1f;  // slower than this, a velocity has no useful direction
constexpr float kDestinationReach[3] = {2, 4, 2};  // how far from a destination the mesh may be
constexpr int kQueryNodes = 2048;
constexpr int kMaxStraightPath = 256;
constexpr int kFirstCrowdCapacity = 64;
constexpr float kCrowdGridRadius = 2;
constexpr size_t kFollowAhead = 8;  // agents whose slot and transform are fetched before their turn
constexpr int kSlotGrain = 64;      // agents per worker at least, for the few arithmetic lines each takes

struct DetourFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

Vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

struct DetourNavigation::Impl {
    struct Slot {
        bool enabled = false;
        bool walking = false;  // a destination not reached yet
        int crowdIndex = -1;   // -1 while switched off or off the mesh
        Ref<Transform> body;
        const Transform* bodyKey = nullptr;  // what `body` was made with, never followed: counts its users
        NavAgentParams params;
        Vec3 destination{0};
        Vec3 lastPosition{0};    // the transform as it was last seen or written
        float restDistance = 0;  // the path left when the walk ended
        // Worked out on the workers, where transforms are only read; written on the main thread.
        bool displaced = false;  // moved by something else since it was last seen
        bool place = false;      // its transform takes `position`
        bool turn = false;       // and `rotation`
        Vec3 position{0};
        Quat rotation = Identity();
        // Where the destination last met the mesh: a path refreshed toward the same place, on the same
        // areas and mesh, looks nothing up again.
        Vec3 lookedUp{kInfinity};
        int lookedUpMask = 0;
        uint64_t lookedUpMesh = 0;
        dtPolyRef nearestRef = 0;
        Vec3 nearest{0};
    };

    Impl(World& w, WorkerPool* pool) : world(w), workers(pool) {}

    World& world;
    WorkerPool* workers;
    NavMeshSettings meshSettings;
    int failedBuilds = 0;
    NavAreaFlags areas;
    // Declared in this order so that the crowd and query go before the mesh they point into.
    NavMeshPtr mesh;
    uint64_t meshesInstalled = 0;
    std::unique_ptr<dtNavMeshQuery, DetourFree> query;
    std::unique_ptr<Crowd> crowd;
    int crowdCapacity = kFirstCrowdCapacity;
    uint64_t crowdsMade = 0;
    std::array<int, Crowd::kFilters> filterMasks{};
    int filterCount = 0;
    bool warnedFilters = false;
    // Per set of query flags in use, a number per polygon: polygons that reach one another over those
    // flags share one (0 for polygons the flags leave out). Found when first asked for, per mesh.
    std::vector<std::pair<uint16_t, std::vector<uint32_t>>> islands;
    SlotTable<Slot, NavAgentTag> slots;
    std::array<dtPolyRef, kMaxStraightPath> pathPolys{};
    struct Walker {
        Slot* slot;
        Transform* body;  // looked up once a frame
    };
    std::vector<Walker> live;        // this frame's switched-on agents, in slot order
    std::vector<Walker> inCrowd;     // those of them in the crowd
    std::vector<Transform*> bodies;  // by slot, this frame's: null for a free or switched-off one
    // How many agents move each body. One body under two agents takes their poses in slot order, so
    // then their transforms are written one after another.
    std::unordered_map<const Transform*, int> bodyUsers;
    int sharedBodies = 0;

    // Calls visit(slot, body) for every agent of the list, on the workers when there are some.
    template <class Visit>
    void ForEachOf(const std::vector<Walker>& list, Visit&& visit) {
        auto range = [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i)
                visit(*list[size_t(i)].slot, *list[size_t(i)].body);
        };
        ForEachOn(workers, int(list.size()), kSlotGrain, range);
    }

    Slot* Find(NavAgentHandle handle) { return const_cast<Slot*>(std::as_const(*this).Find(handle)); }
    const Slot* Find(NavAgentHandle handle) const {
        if (const Slot* slot = slots.Find(handle)) return slot;
        world.GetLog().Error(
            fmt::format("navigation: agent handle {}:{} is not live", handle.index, handle.generation));
        return nullptr;
    }

    // --- the mesh -------------------------------------------------------------------------------

    void Install(BuiltNavMesh built, const NavMeshSettings& settings, std::string_view where) {
        if (!built.error.empty()) {
            world.GetLog().Error(
                fmt::format("{}{}navigation mesh: {}", where, where.empty() ? "" : ": ", built.error));
            ++failedBuilds;
        }
        if (built.areas.shared) {
            world.GetLog().Warning("navigation mesh: more than 16 areas, so some share a query flag");
        }
        crowd.reset();
        query.reset();
        mesh = std::move(built.mesh);
        ++meshesInstalled;
        areas = built.areas;
        islands.clear();
        meshSettings = settings;
        slots.ForEachLive([](NavAgentHandle, Slot& slot) { slot.crowdIndex = -1; });
        if (!mesh) return;
        query.reset(dtAllocNavMeshQuery());
        if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
            query.reset();
            return;
        }
        MakeCrowd();
    }

    // --- the crowd ------------------------------------------------------------------------------

    void MakeCrowd() {
        // The radius also sizes the neighbour grid's cells (three times it): cells of a few metres
        // take the fewest lookups in a crowd.
        crowd = std::make_unique<Crowd>(crowdCapacity, std::max(meshSettings.agentRadius, kCrowdGridRadius),
                                        *mesh, workers);
        if (!crowd->Ok()) {
            crowd.reset();
            return;
        }
        // Medium-quality sampling: the better ones cost a crowd of a thousand a millisecond or two more
        // a frame for little visible difference.
        dtObstacleAvoidanceParams& avoidance = crowd->Avoidance();
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        for (int i = 0; i < filterCount; ++i)
            crowd->Filter(i).setIncludeFlags(areas.FromMask(filterMasks[size_t(i)]));
        slots.ForEachLive([](NavAgentHandle, Slot& slot) { slot.crowdIndex = -1; });
        const uint64_t made = ++crowdsMade;
        slots.ForEachLive([&](NavAgentHandle, Slot& slot) {
            // Once a larger crowd took over, it has placed everyone.
            if (crowdsMade == made && slot.enabled) Place(slot);
        });
    }

    int FilterFor(int areaMask) {
        for (int i = 0; i < filterCount; ++i) {
            if (filterMasks[size_t(i)] == areaMask) return i;
        }
        // The last filter stays free for every area until some agent needs it: the agents beyond the
        // crowd's filters walk there.
        const int room = areaMask == kAllAreas ? Crowd::kFilters : Crowd::kFilters - 1;
        if (filterCount >= room) {
            if (!std::exchange(warnedFilters, true)) {
                world.GetLog().Warning(fmt::format(
                    "navigation: more than {} area masks besides every area; agents with the others walk on "
                    "every area",
                    Crowd::kFilters - 1));
            }
            return FilterFor(kAllAreas);
        }
        filterMasks[size_t(filterCount)] = areaMask;
        if (crowd) crowd->Filter(filterCount).setIncludeFlags(areas.FromMask(areaMask));
        return filterCount++;
    }

    dtQueryFilter FilterOf(int areaMask) const {
        dtQueryFilter filter;
        filter.setIncludeFlags(areas.FromMask(areaMask));
        return filter;
    }

    CrowdAgentParams CrowdParams(const NavAgentParams& agent) {
        CrowdAgentParams p;
        p.radius = agent.radius;
        p.height = agent.height;
        p.maxAcceleration = agent.acceleration;
        p.maxSpeed = agent.speed;
        p.collisionQueryRange = p.radius * 8;  // neighbours and walls this near are steered around
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.filter = FilterFor(agent.areaMask);
        return p;
    }

    // The mesh point an agent standing at `position` is on: within its radius across and half its
    // height up or down.
    std::optional<Vec3> Landing(const NavAgentParams& agent, Vec3 position) const {
        if (!query) return std::nullopt;
        const float extents[3] = {agent.radius, agent.height * 0.5f, agent.radius};
        const dtQueryFilter filter = FilterOf(agent.areaMask);
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(&position.x, extents, &filter, &ref, nearest)) ||
            ref == 0) {
            return std::nullopt;
        }
        const Vec3 found = ToVec(nearest);
        const Vec2 across(found.x - position.x, found.z - position.z);
        if (Length(across) > agent.radius) return std::nullopt;
        return found;
    }

    std::optional<Vec3> Nearest(Vec3 point, float maxDistance, int areaMask) const {
        if (!query || !(maxDistance >= 0)) return std::nullopt;
        const dtQueryFilter filter = FilterOf(areaMask);
        if (filter.getIncludeFlags() == 0) return std::nullopt;
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh.get())->getTile(0);
        // No farther than the mesh's far corner, so that an unbounded distance stays a usable box.
        const float farthest =
            dtVdist(&point.x, tile->header->bmin) + dtVdist(tile->header->bmin, tile->header->bmax);
        const float reach = std::min(maxDistance, farthest);
        const float extents[3] = {reach, reach, reach};
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, nearest)) || ref == 0)
            return std::nullopt;
        // The query box reaches farther than the distance in its corners.
        if (Distance(point, ToVec(nearest)) > maxDistance) return std::nullopt;
        return ToVec(nearest);
    }

    // The island number of every polygon of the single-tile mesh under these query flags.
    const std::vector<uint32_t>& IslandsOf(uint16_t includeFlags) {
        for (const auto& [flags, numbers] : islands) {
            if (flags == includeFlags) return numbers;
        }
        const dtNavMesh& navMesh = *mesh;
        const dtMeshTile& tile = *navMesh.getTile(0);
        std::vector<uint32_t> numbers(size_t(tile.header->polyCount), 0);
        std::vector<int> open;
        uint32_t next = 0;
        for (int first = 0; first < tile.header->polyCount; ++first) {
            if (numbers[size_t(first)] != 0 || (tile.polys[first].flags & includeFlags) == 0) continue;
            numbers[size_t(first)] = ++next;
            open.assign(1, first);
            while (!open.empty()) {
                const dtPoly& poly = tile.polys[open.back()];
                open.pop_back();
                for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
                    const auto neighbour = int(navMesh.decodePolyIdPoly(tile.links[k].ref));
                    if (numbers[size_t(neighbour)] != 0 || (tile.polys[neighbour].flags & includeFlags) == 0)
                        continue;
                    numbers[size_t(neighbour)] = next;
                    open.push_back(neighbour);
                }
            }
        }
        islands.emplace_back(includeFlags, std::move(numbers));
        return islands.back().second;
    }

    bool SameIsland(dtPolyRef a, dtPolyRef b, uint16_t includeFlags) {
        const std::vector<uint32_t>& numbers = IslandsOf(includeFlags);
        const uint32_t ia = mesh->decodePolyIdPoly(a), ib = mesh->decodePolyIdPoly(b);
        return a != 0 && b != 0 && ia < numbers.size() && ib < numbers.size() && numbers[ia] != 0 &&
               numbers[ia] == numbers[ib];
    }

    void Leave(Slot& slot) {
        if (slot.crowdIndex >= 0 && crowd) crowd->Remove(slot.crowdIndex);
        slot.crowdIndex = -1;
    }

    // Puts the agent into the crowd where its transform stands, or leaves it out when that is off the mesh.
    void Place(Slot& slot) {
        Leave(slot);
        const Transform* body = slot.body.Get();
        if (body == nullptr || !slot.enabled || !crowd) return;
        const Vec3 position = body->Position();
        slot.lastPosition = position;
        const std::optional<Vec3> landing = Landing(slot.params, position);
        if (!landing) return;
        const int index = crowd->Add(&landing->x, CrowdParams(slot.params));
        if (index < 0) {
            // Full: a crowd twice the size, into which every agent (this one too) is placed again.
            crowdCapacity *= 2;
            MakeCrowd();
            return;
        }
        slot.crowdIndex = index;
        if (slot.walking) RequestMove(slot);
    }

    NavPathStatus RequestMove(Slot& slot) {
        if (slot.crowdIndex < 0) return NavPathStatus::None;
        const dtQueryFilter filter = FilterOf(slot.params.areaMask);
        const float* destination = &slot.destination.x;
        if (slot.lookedUp != slot.destination || slot.lookedUpMask != slot.params.areaMask ||
            slot.lookedUpMesh != meshesInstalled) {
            query->findNearestPoly(destination, kDestinationReach, &filter, &slot.nearestRef,
                                   &slot.nearest.x);
            slot.lookedUp = slot.destination;
            slot.lookedUpMask = slot.params.areaMask;
            slot.lookedUpMesh = meshesInstalled;
        }
        dtPolyRef ref = slot.nearestRef;
        float target[3] = {slot.nearest.x, slot.nearest.y, slot.nearest.z};
        NavPathStatus status = NavPathStatus::Reached;
        if (ref != 0) {
            // On an island: the crowd's planner walks it as near as it can get.
            const dtPolyRef from = crowd->Agent(slot.crowdIndex).corridor.getFirstPoly();
            if (!SameIsland(from, ref, filter.getIncludeFlags())) status = NavPathStatus::Partial;
        } else {
            // On an area the agent may not walk: it goes as near as its own areas reach.
            const dtQueryFilter any = FilterOf(kAllAreas);
            query->findNearestPoly(destination, kDestinationReach, &any, &ref, target);
            const CrowdAgent& ag = crowd->Agent(slot.crowdIndex);
            int count = 0;
            if (ref != 0) {
                query->findPath(ag.corridor.getFirstPoly(), ref, ag.npos, destination, &filter,
                                pathPolys.data(), &count, kMaxStraightPath);
            }
            ref = count > 0 ? pathPolys[size_t(count) - 1] : 0;
            if (ref != 0) query->closestPointOnPoly(ref, destination, target, nullptr);
            status = NavPathStatus::Partial;
        }
        if (ref == 0 || !crowd->RequestMoveTarget(slot.crowdIndex, ref, target)) {
            slot.walking = false;
            return NavPathStatus::None;
        }
        slot.walking = true;
        return status;
    }

    // The path length still ahead when the path's end is among the next corners.
    static std::optional<float> NearEnd(const CrowdAgent& ag) {
        if (ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) == 0)
            return std::nullopt;
        float left = 0;
        const float* from = ag.npos;
        for (int i = 0; i < ag.ncorners; ++i) {
            left += dtVdist(from, &ag.cornerVerts[i * 3]);
            from = &ag.cornerVerts[i * 3];
        }
        return left;
    }

    float PathLeft(const CrowdAgent& ag) const {
        if (std::optional<float> near = NearEnd(ag)) return *near;
        std::array<float, kMaxStraightPath * 3> straightPath;
        int count = 0;
        if (dtStatusFailed(query->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                                   ag.corridor.getPathCount(), straightPath.data(), nullptr,
                                                   nullptr, &count, kMaxStraightPath))) {
            return kInfinity;
        }
        float left = 0;
        const float* from = ag.npos;
        for (int i = 0; i < count; ++i) {
            left += dtVdist(from, &straightPath[size_t(i) * 3]);
            from = &straightPath[size_t(i) * 3];
        }
        return left;
    }

    // The crowd only slows down within two radii of the end, far too late for a fast agent with little
    // acceleration: it would overshoot by v^2 / 2a. Cap the speed so that it can stop in time; within
    // those two radii the crowd scales the cap down by distance / (2 radii) itself, so the cap is raised
    // by as much, or the two slow-downs together would have it crawl the last centimetres.
    void Brake(const Slot& slot) {
        CrowdAgent& ag = crowd->Agent(slot.crowdIndex);
        float speed = slot.params.speed;
        if (slot.walking && ag.targetState == CrowdTarget::Valid) {
            if (const std::optional<float> left = NearEnd(ag)) {
                const float braking = std::max(*left - slot.params.stoppingDistance, 0.0f);
                // Planned at half the agent's deceleration, so the velocity (which lags the cap by a
                // frame) can follow the curve down.
                const float stoppable = std::sqrt(slot.params.acceleration * braking) + kBrakeCreep;
                const float crowdSlowDown = std::min(*left / (2 * ag.params.radius), 1.0f);
                speed = std::min(speed, stoppable / std::max(crowdSlowDown, kArrivalTolerance));
            }
        }
        ag.params.maxSpeed = speed;
    }

    // Where the crowd's step leaves the agent, and whether its walk has ended there. Reads its transform
    // and writes only its own slot and crowd agent, so agents settle on any thread; a body under another
    // object is settled on the main thread, after its parent has taken its own pose.
    void Settle(Slot& slot, const Transform& transform, float delta) {
        CrowdAgent& ag = crowd->Agent(slot.crowdIndex);
        slot.position = ToVec(ag.npos);
        slot.place = Distance(slot.position, transform.Position()) > 1e-5f;
        const float angularSpeed = slot.params.angularSpeed;
        const Vec3 flat(ag.vel[0], 0, ag.vel[2]);
        slot.turn = angularSpeed > 0 && Length(flat) > kTurnMinSpeed;
        if (slot.turn)
            slot.rotation = RotateTowards(transform.Rotation(), LookRotation(flat), angularSpeed * delta);

        if (!slot.walking) return;
        if (ag.targetState == CrowdTarget::Failed) {
            slot.walking = false;
            slot.restDistance = kInfinity;
        } else if (ag.targetState == CrowdTarget::Valid) {
            const std::optional<float> left = NearEnd(ag);
            if (left && *left <= std::max(slot.params.stoppingDistance, kArrivalTolerance)) {
                crowd->ResetMoveTarget(slot.crowdIndex);
                // Braked down to a walking pace by now: it stops there rather than coasting on.
                dtVset(ag.vel, 0, 0, 0);
                dtVset(ag.nvel, 0, 0, 0);
                dtVset(ag.dvel, 0, 0, 0);
                slot.walking = false;
                slot.restDistance = *left;
            }
        }
    }

    static void Follow(Slot& slot, Transform& transform) {
        if (slot.place) transform.SetPosition(slot.position);
        slot.lastPosition = transform.Position();
        if (slot.turn) transform.SetRotation(slot.rotation);
    }
};

DetourNavigation::DetourNavigation(World& world, WorkerPool* workers)
    : impl_(std::make_unique<Impl>(world, workers)) {}

DetourNavigation::~DetourNavigation() {
    const size_t leaked = impl_->slots.LiveCount();
    if (leaked > 0) {
        impl_->world.GetLog().Error(fmt::format("navigation: {} agent handle{} never freed", leaked,
                                                leaked == 1 ? " was" : "s were"));
    }
}

bool DetourNavigation::Build(std::span<const LevelShape> shapes, const NavMeshSettings& settings,
                             std::string_view where) {
    NavMeshBuilder builder(settings);
    builder.Add(shapes);
    impl_->Install(builder.Build(), settings, where);
    return impl_->mesh != nullptr;
}

int DetourNavigation::FailedBuilds() const {
    return impl_->failedBuilds;
}

std::optional<Vec3> DetourNavigation::SamplePosition(Vec3 point, float maxDistance, int areaMask) const {
    return impl_->Nearest(point, maxDistance, areaMask);
}

bool DetourNavigation::HasMesh() const {
    return impl_->mesh != nullptr;
}

NavAgentHandle DetourNavigation::CreateAgent(Transform& body, const NavAgentParams& params) {
    Impl::Slot slot;
    slot.body = Ref<Transform>(body);
    slot.bodyKey = &body;
    if (++impl_->bodyUsers[&body] == 2) ++impl_->sharedBodies;
    slot.params = params;
    slot.lastPosition = body.Position();
    return impl_->slots.Add(std::move(slot));
}

void DetourNavigation::FreeAgent(NavAgentHandle handle) {
    if (Impl::Slot* slot = impl_->Find(handle)) {
        impl_->Leave(*slot);
        const auto users = impl_->bodyUsers.find(slot->bodyKey);
        if (--users->second == 1) --impl_->sharedBodies;
        if (users->second == 0) impl_->bodyUsers.erase(users);
        impl_->slots.Remove(handle);
    }
}

void DetourNavigation::SetAgentParams(NavAgentHandle handle, const NavAgentParams& params) {
    Impl::Slot* slot = impl_->Find(handle);
    if (slot == nullptr) return;
    slot->params = params;
    if (slot->crowdIndex < 0) return;
    impl_->crowd->Agent(slot->crowdIndex).params = impl_->CrowdParams(params);
}

void DetourNavigation::SetAgentEnabled(NavAgentHandle handle, bool enabled) {
    Impl::Slot* slot = impl_->Find(handle);
    if (slot == nullptr) return;
    slot->enabled = enabled;
    if (enabled) {
        impl_->Place(*slot);
    } else {
        // Like a stopped engine agent: switching off drops the walk under way.
        impl_->Leave(*slot);
        slot->walking = false;
    }
}

NavPathStatus DetourNavigation::SetAgentDestination(NavAgentHandle handle, Vec3 destination) {
    Impl::Slot* slot = impl_->Find(handle);
    if (slot == nullptr) return NavPathStatus::None;
    slot->destination = destination;
    slot->walking = slot->enabled;  // off the mesh, the walk starts once the agent is placed
    return slot->crowdIndex >= 0 ? impl_->RequestMove(*slot) : NavPathStatus::None;
}

bool DetourNavigation::WarpAgent(NavAgentHandle handle, Vec3 position, std::optional<float> maxDistance) {
    Impl::Slot* slot = impl_->Find(handle);
    if (slot == nullptr || !slot->enabled) return false;
    Transform* body = slot->body.Get();
    if (body == nullptr) return false;
    const std::optional<Vec3> landing = maxDistance
                                            ? impl_->Nearest(position, *maxDistance, slot->params.areaMask)
                                            : impl_->Landing(slot->params, position);
    if (!landing) return false;
    body->SetPosition(*landing);
    slot->walking = false;
    slot->restDistance = 0;
    impl_->Place(*slot);
    return slot->crowdIndex >= 0;
}

Vec3 DetourNavigation::AgentVelocity(NavAgentHandle handle) const {
    const Impl::Slot* slot = impl_->Find(handle);
    if (slot == nullptr || slot->crowdIndex < 0) return Vec3(0);
    return ToVec(impl_->crowd->Agent(slot->crowdIndex).vel);
}

float DetourNavigation::AgentRemainingDistance(NavAgentHandle handle) const {
    const Impl::Slot* slot = impl_->Find(handle);
    if (slot == nullptr || slot->crowdIndex < 0) return kInfinity;
    if (!slot->walking) return slot->restDistance;
    const CrowdAgent& ag = impl_->crowd->Agent(slot->crowdIndex);
    return ag.targetState == CrowdTarget::Valid ? impl_->PathLeft(ag) : kInfinity;
}

bool DetourNavigation::AgentHasPath(NavAgentHandle handle) const {
    const Impl::Slot* slot = impl_->Find(handle);
    return slot != nullptr && slot->walking && slot->crowdIndex >= 0 &&
           impl_->crowd->Agent(slot->crowdIndex).targetState == CrowdTarget::Valid;
}

bool DetourNavigation::AgentOnMesh(NavAgentHandle handle) const {
    const Impl::Slot* slot = impl_->Find(handle);
    return slot != nullptr && slot->crowdIndex >= 0;
}

void DetourNavigation::MoveAgents(float delta) {
    Impl& impl = *impl_;
    if (!impl.crowd) return;
    // Every agent's body looked up on the workers, with whether something else (a teleport, a scene
    // script) moved it; the list of them follows in slot order, and a moved one is placed again there.
    impl.bodies.resize(impl.slots.End());
    std::atomic<bool> parented{false};
    ForEachOn(impl.workers, int(impl.slots.End()), kSlotGrain, [&](int begin, int end, int) {
        for (uint32_t i = uint32_t(begin); i < uint32_t(end); ++i) {
            Impl::Slot* slot = impl.slots.IsLive(i) && impl.slots[i].enabled ? &impl.slots[i] : nullptr;
            Transform* body = slot != nullptr ? slot->body.Get() : nullptr;
            impl.bodies[i] = body;
            if (body == nullptr) continue;
            slot->displaced = Distance(body->Position(), slot->lastPosition) > kMovedTolerance;
            if (body->Parent() != nullptr) parented.store(true, std::memory_order_relaxed);
        }
    });
    impl.live.clear();
    for (uint32_t i = 0; i < impl.slots.End(); ++i) {
        if (impl.bodies[i] != nullptr) impl.live.push_back({&impl.slots[i], impl.bodies[i]});
    }
    for (const Impl::Walker& walker : impl.live) {
        if (walker.slot->displaced) impl.Place(*walker.slot);
    }
    if (delta <= 0) return;
    impl.inCrowd.clear();
    for (const Impl::Walker& walker : impl.live) {
        if (walker.slot->crowdIndex >= 0) impl.inCrowd.push_back(walker);
    }
    impl.ForEachOf(impl.inCrowd, [&](Impl::Slot& slot, const Transform&) { impl.Brake(slot); });
    impl.crowd->Update(delta);
    // Each agent with a body of its own at the root settles and takes its pose wherever it runs: it
    // reads and writes only its own slot, crowd agent and transform.
    if (!parented.load() && impl.sharedBodies == 0) {
        impl.ForEachOf(impl.inCrowd, [&](Impl::Slot& slot, Transform& body) {
            impl.Settle(slot, body, delta);
            Impl::Follow(slot, body);
        });
        return;
    }
    impl.ForEachOf(impl.inCrowd, [&](Impl::Slot& slot, const Transform& body) {
        if (body.Parent() == nullptr) impl.Settle(slot, body, delta);
    });
    // Else the transforms are written here alone, in slot order, a body under another after its parent
    // took its pose: fetch the next ones' ahead.
    for (size_t i = 0; i < impl.inCrowd.size(); ++i) {
        if (i + kFollowAhead < impl.inCrowd.size()) {
            __builtin_prefetch(impl.inCrowd[i + kFollowAhead].slot);
            __builtin_prefetch(impl.inCrowd[i + kFollowAhead].body);
        }
        const auto& [slot, body] = impl.inCrowd[i];
        if (body->Parent() != nullptr) impl.Settle(*slot, *body, delta);
        Impl::Follow(*slot, *body);
    }
}

std::vector<std::array<Vec3, 3>> DetourNavigation::Triangles() const {
    std::vector<std::array<Vec3, 3>> triangles;
    const dtNavMesh* mesh = impl_->mesh.get();
    if (mesh == nullptr) return triangles;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (tile == nullptr || tile->header == nullptr) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int i = 0; i < detail.triCount; ++i) {
                const unsigned char* corner = &tile->detailTris[(detail.triBase + unsigned(i)) * 4];
                std::array<Vec3, 3> triangle;
                for (int k = 0; k < 3; ++k) {
                    const float* v =
                        corner[k] < poly.vertCount
                            ? &tile->verts[poly.verts[corner[k]] * 3]
                            : &tile->detailVerts[(detail.vertBase + corner[k] - poly.vertCount) * 3];
                    triangle[size_t(k)] = ToVec(v);
                }
                triangles.push_back(triangle);
            }
        }
    }
    return triangles;
}

}  // namespace gw
