// The crowd that walks navigation agents: Detour's path corridors, local walls, neighbour grid and
// obstacle avoidance, stepped in phases over the agents on the engine's workers. Each phase reads what
// the phases before it wrote and writes only its own agent's state, so a step comes out the same on any
// number of threads.

#pragma once

#include <DetourLocalBoundary.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/navigation/neighbour_grid.h"

namespace gw {

class WorkerPool;

struct CrowdAgentParams {
    float radius = 0.5f;
    float height = 2;
    float maxAcceleration = 8;
    float maxSpeed = 3.5f;
    float collisionQueryRange = 4;     // neighbours and walls this near are steered around
    float pathOptimizationRange = 15;  // how far ahead the corridor looks for a shortcut
    float separationWeight = 2;
    int filter = 0;  // which of the crowd's query filters the agent walks by
};

enum class CrowdTarget { None, Requesting, Valid, Failed };

struct CrowdAgent {
    static constexpr int kMaxCorners = 4;
    static constexpr int kMaxNeighbours = 6;

    bool active = false;
    CrowdAgentParams params;
    dtPathCorridor corridor;
    dtLocalBoundary boundary;
    float npos[3] = {};  // where it stands
    float vel[3] = {};   // its velocity
    float dvel[3] = {};  // the velocity it would like: along its path, away from its neighbours
    float nvel[3] = {};  // the desired velocity after avoiding others
    int ncorners = 0;
    float cornerVerts[kMaxCorners * 3] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerPolys[kMaxCorners] = {};
    int nneis = 0;
    int neis[kMaxNeighbours] = {};  // crowd indices, nearest first
    CrowdTarget targetState = CrowdTarget::None;
    dtPolyRef targetRef = 0;
    float targetPos[3] = {};
};

class Crowd {
  public:
    static constexpr int kFilters = 16;

    // Room for `capacity` agents (at most 65535) of radius up to `gridRadius` on `mesh`; `workers` may be
    // null. Ok() is false when Detour found no memory.
    Crowd(int capacity, float gridRadius, const dtNavMesh& mesh, WorkerPool* workers);
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    bool Ok() const { return ok_; }
    dtQueryFilter& Filter(int i) { return filters_[size_t(i)]; }
    dtObstacleAvoidanceParams& Avoidance() { return avoidance_; }

    int Add(const float* position, const CrowdAgentParams& params);  // its index, -1 when full
    void Remove(int index);
    const CrowdAgent& Agent(int index) const { return agents_[size_t(index)]; }
    CrowdAgent& Agent(int index) { return agents_[size_t(index)]; }
    // The path to `target` on polygon `ref` is planned in the next step.
    bool RequestMoveTarget(int index, dtPolyRef ref, const float* target);
    void ResetMoveTarget(int index);

    void Update(float delta);

  private:
    struct Worker;
    // An agent's place and size as the step began, kept together for its neighbours to read: an agent
    // looks at dozens of others, and its own record is hundreds of bytes.
    struct Footprint {
        float pos[3];
        float radius, height;
        bool active;
    };
    // Where a collision pass leaves an agent: each pass reads one set and writes the other.
    struct Disc {
        float pos[3];
        float radius;
    };

    template <class Visit>
    void EachAgent(int grain, Visit&& visit);
    void Plan(CrowdAgent& ag, Worker& worker, int index);
    void FindNeighbours(CrowdAgent& ag, int index);
    void Steer(CrowdAgent& ag, Worker& worker);
    void Separate(CrowdAgent& ag) const;
    void Avoid(CrowdAgent& ag, Worker& worker) const;
    void Integrate(CrowdAgent& ag, float delta) const;
    void Push(const CrowdAgent& ag, int index, const Disc* from, Disc* to) const;
    void MoveAlongSurface(CrowdAgent& ag, Worker& worker);

    bool ok_ = false;
    WorkerPool* workers_;
    std::unique_ptr<CrowdAgent[]> agents_;
    int capacity_;
    std::vector<int> active_;  // this step's agents, in index order
    std::vector<std::unique_ptr<Worker>> scratch_;
    std::array<dtQueryFilter, kFilters> filters_;
    dtObstacleAvoidanceParams avoidance_{};
    NeighbourGrid grid_;
    std::vector<Footprint> footprints_;  // by agent index, with the next two
    std::array<std::vector<Disc>, 2> discs_;
    uint64_t steps_ = 0;
};

}  // namespace gw
