#include "engine/navigation/crowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/worker_pool.h"

namespace gw {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxPath = 256;
// Agents per range of a phase at least, so that a range is worth its claim on the shared counter: the
// phases that search the mesh or sample velocities take microseconds an agent, the others a few
// arithmetic lines. The threads wait spinning, so claims are cheap: 64 beat 256 at 1,000 and 3,000 NPCs.
constexpr int kSearchGrain = 16;
constexpr int kArithmeticGrain = 64;
constexpr int kMaxWalls = 8;         // segments a local boundary holds
constexpr int kGridQueryItems = 32;  // neighbour candidates looked at per agent
constexpr int kCollisionPasses = 4;  // overlaps left after these are resolved next step
static_assert(kCollisionPasses % 2 == 0, "an even count, so that the last pass writes the set read after");
constexpr float kCollisionResolve = 0.7f;  // of the overlap pushed apart per pass, so that pushes settle
constexpr int kTopologyPeriod = 30;        // steps between an agent's corridor rechecks, spread by index
constexpr float kBoundaryRefresh = 0.25f;  // of the query range moved before the walls are fetched again

void Flat(float* v) {
    v[1] = 0;
}

}  // namespace

// What one thread needs for itself: Detour's queries keep their search state inside.
struct Crowd::Worker {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtObstacleAvoidanceQuery* avoidance = dtAllocObstacleAvoidanceQuery();
    std::array<dtPolyRef, kMaxPath> path{};

    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() {
        dtFreeObstacleAvoidanceQuery(avoidance);
        dtFreeNavMeshQuery(query);
    }
    bool Init(const dtNavMesh& mesh) {
        return query != nullptr && avoidance != nullptr && dtStatusSucceed(query->init(&mesh, kQueryNodes)) &&
               avoidance->init(CrowdAgent::kMaxNeighbours, kMaxWalls);
    }
};

Crowd::Crowd(int capacity, float gridRadius, const dtNavMesh& mesh, WorkerPool* workers)
    : workers_(workers),
      agents_(std::make_unique<CrowdAgent[]>(size_t(capacity))),
      capacity_(capacity),
      grid_(gridRadius * 3, capacity * 4),
      footprints_(size_t(capacity)),
      discs_{std::vector<Disc>(size_t(capacity)), std::vector<Disc>(size_t(capacity))} {
    active_.reserve(size_t(capacity));
    const int threads = workers != nullptr ? workers->Threads() : 1;
    ok_ = capacity > 0 && capacity <= 0xffff;
    for (int i = 0; ok_ && i < threads; ++i) {
        scratch_.push_back(std::make_unique<Worker>());
        ok_ = scratch_.back()->Init(mesh);
    }
    for (int i = 0; ok_ && i < capacity; ++i)
        ok_ = agents_[size_t(i)].corridor.init(kMaxPath);
    // The weights Detour's samples are usually scored with; the sampling pattern is the caller's choice.
    avoidance_ = {.velBias = 0.4f,
                  .weightDesVel = 2,
                  .weightCurVel = 0.75f,
                  .weightSide = 0.75f,
                  .weightToi = 2.5f,
                  .horizTime = 2.5f,
                  .gridSize = 33,
                  .adaptiveDivs = 7,
                  .adaptiveRings = 2,
                  .adaptiveDepth = 5};
}

Crowd::~Crowd() = default;

int Crowd::Add(const float* position, const CrowdAgentParams& params) {
    int index = 0;
    while (index < capacity_ && agents_[size_t(index)].active)
        ++index;
    if (index == capacity_) return -1;
    CrowdAgent& ag = agents_[size_t(index)];
    // Where it stands, on the mesh: a point off every polygon stays where it is, on none.
    dtPolyRef ref = 0;
    float nearest[3];
    dtVcopy(nearest, position);
    const float extents[3] = {params.radius * 2, params.height * 1.5f, params.radius * 2};
    scratch_[0]->query->findNearestPoly(position, extents, &filters_[size_t(params.filter)], &ref, nearest);
    ag.params = params;
    ag.corridor.reset(ref, nearest);
    ag.boundary.reset();
    dtVcopy(ag.npos, nearest);
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    ag.ncorners = 0;
    ag.nneis = 0;
    ag.targetState = CrowdTarget::None;
    ag.targetRef = 0;
    ag.active = true;
    return index;
}

void Crowd::Remove(int index) {
    if (index >= 0 && index < capacity_) agents_[size_t(index)].active = false;
}

bool Crowd::RequestMoveTarget(int index, dtPolyRef ref, const float* target) {
    if (ref == 0 || index < 0 || index >= capacity_) return false;
    CrowdAgent& ag = agents_[size_t(index)];
    ag.targetRef = ref;
    dtVcopy(ag.targetPos, target);
    ag.targetState = CrowdTarget::Requesting;
    return true;
}

void Crowd::ResetMoveTarget(int index) {
    CrowdAgent& ag = agents_[size_t(index)];
    ag.targetState = CrowdTarget::None;
    ag.targetRef = 0;
    ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
    ag.ncorners = 0;
}

template <class Visit>
void Crowd::EachAgent(int grain, Visit&& visit) {
    auto range = [&](int begin, int end, int worker) {
        for (int i = begin; i < end; ++i) {
            const int index = active_[size_t(i)];
            visit(agents_[size_t(index)], *scratch_[size_t(worker)], index);
        }
    };
    ForEachOn(workers_, int(active_.size()), grain, range);
}

void Crowd::Update(float delta) {
    // Every agent's footprint on the workers, read out of records far apart; then the grid, in index
    // order, from the compact footprints.
    ForEachOn(workers_, capacity_, kArithmeticGrain, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            const CrowdAgent& ag = agents_[size_t(i)];
            footprints_[size_t(i)] = {
                {ag.npos[0], ag.npos[1], ag.npos[2]}, ag.params.radius, ag.params.height, ag.active};
        }
    });
    active_.clear();
    grid_.Clear();
    for (int i = 0; i < capacity_; ++i) {
        const Footprint& f = footprints_[size_t(i)];
        if (!f.active) continue;
        active_.push_back(i);
        grid_.Add(uint16_t(i), f.pos[0] - f.radius, f.pos[2] - f.radius, f.pos[0] + f.radius,
                  f.pos[2] + f.radius);
    }
    grid_.Seal();
    // Paths, neighbours, walls and corners, from where everyone stood after the last step.
    EachAgent(kSearchGrain, [&](CrowdAgent& ag, Worker& worker, int index) {
        Plan(ag, worker, index);
        FindNeighbours(ag, index);
        Steer(ag, worker);
    });
    // Every desired velocity is known: avoid the others by them, and move.
    EachAgent(kSearchGrain, [&](CrowdAgent& ag, Worker& worker, int) { Avoid(ag, worker); });
    EachAgent(kArithmeticGrain, [&](CrowdAgent& ag, Worker&, int index) {
        Integrate(ag, delta);
        discs_[0][size_t(index)] = {{ag.npos[0], ag.npos[1], ag.npos[2]}, ag.params.radius};
    });
    // Each pass reads the positions the last one wrote and writes the other set, so that it reads
    // none that it writes. An agent's last push is all its move along the surface waits for.
    for (int pass = 0; pass < kCollisionPasses - 1; ++pass) {
        const Disc* from = discs_[size_t(pass % 2)].data();
        Disc* to = discs_[size_t(1 - pass % 2)].data();
        EachAgent(kArithmeticGrain, [&](CrowdAgent& ag, Worker&, int index) { Push(ag, index, from, to); });
    }
    EachAgent(kSearchGrain, [&](CrowdAgent& ag, Worker& worker, int index) {
        Push(ag, index, discs_[1].data(), discs_[0].data());
        dtVcopy(ag.npos, discs_[0][size_t(index)].pos);
        MoveAlongSurface(ag, worker);
    });
    ++steps_;
}

void Crowd::Plan(CrowdAgent& ag, Worker& worker, int index) {
    const dtQueryFilter& filter = filters_[size_t(ag.params.filter)];
    if (ag.targetState == CrowdTarget::Requesting) {
        int count = 0;
        const dtStatus status =
            worker.query->findPath(ag.corridor.getFirstPoly(), ag.targetRef, ag.npos, ag.targetPos, &filter,
                                   worker.path.data(), &count, kMaxPath);
        if (dtStatusFailed(status) || count == 0) {
            ag.targetState = CrowdTarget::Failed;
            ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
        } else {
            // Short of the target: it walks to the nearest point of the last polygon it can reach.
            float end[3];
            dtVcopy(end, ag.targetPos);
            if (worker.path[size_t(count) - 1] != ag.targetRef)
                worker.query->closestPointOnPoly(worker.path[size_t(count) - 1], ag.targetPos, end, nullptr);
            ag.corridor.setCorridor(end, worker.path.data(), count);
            ag.boundary.reset();
            ag.targetState = CrowdTarget::Valid;
        }
    } else if (ag.targetState == CrowdTarget::Valid &&
               uint64_t(index) % kTopologyPeriod == steps_ % kTopologyPeriod) {
        ag.corridor.optimizePathTopology(worker.query, &filter);
    }

    const float range = ag.params.collisionQueryRange;
    if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(range * kBoundaryRefresh)) {
        ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, range, worker.query, &filter);
    }
}

void Crowd::FindNeighbours(CrowdAgent& ag, int index) {
    uint16_t ids[kGridQueryItems];
    const float range = ag.params.collisionQueryRange;
    const int found = grid_.Query(ag.npos[0] - range, ag.npos[2] - range, ag.npos[0] + range,
                                  ag.npos[2] + range, ids, kGridQueryItems);
    float dists[CrowdAgent::kMaxNeighbours];
    ag.nneis = 0;
    for (int k = 0; k < found; ++k) {
        const int other = ids[k];
        if (other == index) continue;
        const Footprint& nei = footprints_[size_t(other)];
        float diff[3];
        dtVsub(diff, ag.npos, nei.pos);
        if (std::fabs(diff[1]) >= (ag.params.height + nei.height) / 2) continue;
        Flat(diff);
        const float dist = dtVlenSqr(diff);
        if (dist > dtSqr(range)) continue;
        // Kept nearest first; a tie goes to the lower index, whatever order the grid gave.
        int at = ag.nneis;
        while (at > 0 && (dists[at - 1] > dist || (dists[at - 1] == dist && ag.neis[at - 1] > other)))
            --at;
        if (at >= CrowdAgent::kMaxNeighbours) continue;
        const int last = std::min(ag.nneis, CrowdAgent::kMaxNeighbours - 1);
        for (int j = last; j > at; --j) {
            dists[j] = dists[j - 1];
            ag.neis[j] = ag.neis[j - 1];
        }
        dists[at] = dist;
        ag.neis[at] = other;
        ag.nneis = std::min(ag.nneis + 1, CrowdAgent::kMaxNeighbours);
    }
}

void Crowd::Steer(CrowdAgent& ag, Worker& worker) {
    dtVset(ag.dvel, 0, 0, 0);
    ag.ncorners = 0;
    if (ag.targetState != CrowdTarget::Valid) return;
    const dtQueryFilter& filter = filters_[size_t(ag.params.filter)];
    ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                          CrowdAgent::kMaxCorners, worker.query, &filter);
    if (ag.ncorners > 0) {
        // A straight line to a later corner may cut the corridor short; the corners change only if it did.
        const int count = ag.corridor.getPathCount();
        std::copy_n(ag.corridor.getPath(), count, worker.path.begin());
        ag.corridor.optimizePathVisibility(&ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3],
                                           ag.params.pathOptimizationRange, worker.query, &filter);
        if (ag.corridor.getPathCount() != count ||
            !std::equal(worker.path.begin(), worker.path.begin() + count, ag.corridor.getPath()))
            ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                                  CrowdAgent::kMaxCorners, worker.query, &filter);
    }
    if (ag.ncorners == 0) return;

    // Toward the first corner, bent toward the second so that it turns before it gets there.
    float dir[3];
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    if (ag.ncorners > 1) {
        float next[3];
        dtVsub(next, &ag.cornerVerts[3], ag.npos);
        const float first = dtVlen(dir), second = dtVlen(next);
        if (second > 1e-3f) dtVmad(dir, dir, next, -first * 0.5f / second);
    }
    Flat(dir);
    if (dtVlenSqr(dir) < 1e-8f) return;
    dtVnormalize(dir);

    // Slower within two radii of the path's end.
    float speed = ag.params.maxSpeed;
    const int last = ag.ncorners - 1;
    if ((ag.cornerFlags[last] & DT_STRAIGHTPATH_END) != 0) {
        const float slowDown = ag.params.radius * 2;
        speed *= std::min(dtVdist2D(ag.npos, &ag.cornerVerts[last * 3]) / slowDown, 1.0f);
    }
    dtVscale(ag.dvel, dir, speed);
    Separate(ag);
}

void Crowd::Separate(CrowdAgent& ag) const {
    if (ag.params.separationWeight <= 0 || ag.nneis == 0) return;
    const float range = ag.params.collisionQueryRange;
    float push[3] = {0, 0, 0};
    float weights = 0;
    for (int k = 0; k < ag.nneis; ++k) {
        const Footprint& nei = footprints_[size_t(ag.neis[k])];
        float diff[3];
        dtVsub(diff, ag.npos, nei.pos);
        Flat(diff);
        const float distSqr = dtVlenSqr(diff);
        if (distSqr < 1e-5f || distSqr > dtSqr(range)) continue;
        const float dist = std::sqrt(distSqr);
        const float weight = ag.params.separationWeight * (1 - dtSqr(dist / range));
        dtVmad(push, push, diff, weight / dist);
        weights += 1;
    }
    if (weights <= 1e-4f || ag.params.maxSpeed <= 0) return;
    // The push slows down with the agent, so that it never outweighs the way on: an agent nearing its
    // end beside a neighbour still gets there.
    const float speedSqr = dtVlenSqr(ag.dvel);
    dtVmad(ag.dvel, ag.dvel, push, std::sqrt(speedSqr) / ag.params.maxSpeed / weights);
    // Pushed aside, not faster than it wanted to go.
    const float pushedSqr = dtVlenSqr(ag.dvel);
    if (pushedSqr > speedSqr && pushedSqr > 0) dtVscale(ag.dvel, ag.dvel, std::sqrt(speedSqr / pushedSqr));
}

void Crowd::Avoid(CrowdAgent& ag, Worker& worker) const {
    if (ag.nneis == 0 && ag.boundary.getSegmentCount() == 0) {
        dtVcopy(ag.nvel, ag.dvel);
        return;
    }
    dtObstacleAvoidanceQuery& query = *worker.avoidance;
    query.reset();
    for (int k = 0; k < ag.nneis; ++k) {
        const CrowdAgent& nei = agents_[size_t(ag.neis[k])];
        query.addCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
    }
    for (int k = 0; k < ag.boundary.getSegmentCount(); ++k) {
        const float* s = ag.boundary.getSegment(k);
        if (dtTriArea2D(ag.npos, s, s + 3) < 0) continue;  // its back faces the agent
        query.addSegment(s, s + 3);
    }
    query.sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.params.maxSpeed, ag.vel, ag.dvel, ag.nvel,
                                 &avoidance_);
}

void Crowd::Integrate(CrowdAgent& ag, float delta) const {
    // Toward the wanted velocity, no faster than the acceleration allows.
    float change[3];
    dtVsub(change, ag.nvel, ag.vel);
    const float length = dtVlen(change);
    const float most = ag.params.maxAcceleration * delta;
    if (length > most) dtVscale(change, change, most / length);
    dtVadd(ag.vel, ag.vel, change);
    if (dtVlen(ag.vel) > 1e-4f) {
        dtVmad(ag.npos, ag.npos, ag.vel, delta);
    } else {
        dtVset(ag.vel, 0, 0, 0);
    }
}

void Crowd::Push(const CrowdAgent& ag, int index, const Disc* from, Disc* to) const {
    const Disc& self = from[index];
    float disp[3] = {0, 0, 0};
    float weights = 0;
    for (int k = 0; k < ag.nneis; ++k) {
        const Disc& nei = from[ag.neis[k]];
        float diff[3];
        dtVsub(diff, self.pos, nei.pos);
        Flat(diff);
        const float reach = self.radius + nei.radius;
        const float distSqr = dtVlenSqr(diff);
        if (distSqr > dtSqr(reach)) continue;
        const float dist = std::sqrt(distSqr);
        float pen = reach - dist;
        if (dist < 1e-4f) {
            // On top of each other: apart sideways to where it wants to go, the lower index to the left.
            if (dtVlenSqr(ag.dvel) > 1e-6f) {
                dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
            } else {
                dtVset(diff, 1, 0, 0);
            }
            if (index > ag.neis[k]) dtVscale(diff, diff, -1);
            dtVnormalize(diff);
            pen *= 0.5f * kCollisionResolve;
        } else {
            pen *= 0.5f * kCollisionResolve / dist;
        }
        dtVmad(disp, disp, diff, pen);
        weights += 1;
    }
    if (weights > 1e-4f) dtVscale(disp, disp, 1 / weights);
    to[index].radius = self.radius;
    dtVadd(to[index].pos, self.pos, disp);
}

void Crowd::MoveAlongSurface(CrowdAgent& ag, Worker& worker) {
    const dtQueryFilter& filter = filters_[size_t(ag.params.filter)];
    ag.corridor.movePosition(ag.npos, worker.query, &filter);
    dtVcopy(ag.npos, ag.corridor.getPos());
    // Without a target, the corridor is the polygon it stands on.
    if (ag.targetState != CrowdTarget::Valid) ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
}

}  // namespace gw
