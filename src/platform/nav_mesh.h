#pragma once

#include <cstdint>
#include <optional>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/world_service.h"

namespace gw {

class NavAgent;

// An agent's slot in the navigation backend. Zero is null; the generation changes when a slot is reused,
// so a stale handle is refused rather than reaching another agent.
using NavAgentHandle = Handle<struct NavAgentTag>;

// The navigation mesh of the loaded scenes and the agents walking on it: `world.GetService<NavMesh>()`.
// Areas are 0..31 (0 walkable, 1 not walkable, 2 jump, the rest the game's own); an area mask has one
// bit per area, -1 for all of them.
class NavMesh : public WorldService {
  public:
    static constexpr int kAllAreas = -1;

    // The mesh point nearest to `point` no farther than `maxDistance` (a true distance, metres) on an
    // area in `areaMask`; none when there is no such point.
    virtual std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance, int areaMask) = 0;
    virtual bool HasMesh() = 0;

    // The agent side, called by NavAgent: it holds one handle from CreateAgent to FreeAgent, and the
    // backend reads its settings at creation and at UpdateAgent. A handle that is not live is refused
    // with an error line; handles still live when the backend closes are reported.
    virtual NavAgentHandle CreateAgent(NavAgent& agent) = 0;
    virtual void FreeAgent(NavAgentHandle handle) = 0;
    virtual void UpdateAgent(NavAgentHandle handle) = 0;
    virtual void SetAgentEnabled(NavAgentHandle handle, bool enabled) = 0;
    // False when the agent is switched off, off the mesh, or no mesh lies near the destination.
    virtual bool SetAgentDestination(NavAgentHandle handle, Vec3 destination) = 0;
    // Teleports onto the mesh near `position`; false (nothing moves) when the mesh is not near it.
    virtual bool WarpAgent(NavAgentHandle handle, Vec3 position) = 0;
    virtual Vec3 AgentVelocity(NavAgentHandle handle) = 0;
    // Along the path; infinity while the path is being planned or the agent is off the mesh.
    virtual float AgentRemainingDistance(NavAgentHandle handle) = 0;
    virtual bool AgentHasPath(NavAgentHandle handle) = 0;
    virtual bool AgentOnMesh(NavAgentHandle handle) = 0;
};

}  // namespace gw
