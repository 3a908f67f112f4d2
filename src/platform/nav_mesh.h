#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/world_service.h"

namespace gw {

class Transform;

// An agent's slot in the navigation backend. Zero is null; the generation changes when a slot is reused,
// so a stale handle is refused rather than reaching another agent.
using NavAgentHandle = Handle<struct NavAgentTag>;

// Everything the backend walks an agent with, sent whole whenever one of them changes: one parameter
// set per agent, as Detour's crowd keeps it. Units: metres, seconds, degrees.
struct NavAgentParams {
    float radius = 0.5f;
    float height = 2;
    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120;  // 0 leaves the rotation alone
    float stoppingDistance = 0;
    int areaMask = -1;  // a bit per area the agent may walk on

    bool operator==(const NavAgentParams&) const = default;
};

// How far a path to a destination goes, as Detour's statuses say it.
enum class NavPathStatus {
    None = 0,     // no path: the agent is switched off or off the mesh, or no mesh lies near the destination
    Partial = 1,  // the destination is on an area the agent may not walk or on an island it cannot reach:
                  // the agent walks to the nearest point it can reach
    Reached = 2,  // the path ends at the destination
};
constexpr auto EnumNames(NavPathStatus) {
    return std::array<std::string_view, 3>{"None", "Partial", "Reached"};
}

// The navigation mesh of the loaded scenes and the agents walking on it: `world.GetService<NavMesh>()`.
// Areas are 0..31 (0 walkable, 1 not walkable, 2 jump, the rest the game's own); an area mask has one
// bit per area, -1 for all of them.
class NavMesh : public WorldService {
  public:
    static constexpr int kAllAreas = -1;

    // The mesh point nearest to `point` no farther than `maxDistance` (a true distance, metres) on an
    // area in `areaMask`; none when there is no such point.
    virtual std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance, int areaMask) const = 0;
    virtual bool HasMesh() const = 0;

    // The agent side, called by NavAgent: it holds one handle from CreateAgent to FreeAgent and sends
    // its parameters at creation and whenever they change; the backend moves `body`. A handle that is
    // not live is refused with an error line; handles still live when the backend closes are reported.
    virtual NavAgentHandle CreateAgent(Transform& body, const NavAgentParams& params) = 0;
    virtual void FreeAgent(NavAgentHandle handle) = 0;
    virtual void SetAgentParams(NavAgentHandle handle, const NavAgentParams& params) = 0;
    virtual void SetAgentEnabled(NavAgentHandle handle, bool enabled) = 0;
    virtual NavPathStatus SetAgentDestination(NavAgentHandle handle, Vec3 destination) = 0;
    // Teleports onto the mesh near `position`: to the nearest mesh point no farther than `maxDistance`
    // (a true distance), or, without one, where an agent standing at `position` would be (within its
    // radius across and half its height up or down). False (nothing moves) when there is no such point.
    virtual bool WarpAgent(NavAgentHandle handle, Vec3 position, std::optional<float> maxDistance) = 0;
    virtual Vec3 AgentVelocity(NavAgentHandle handle) const = 0;
    // Along the path; infinity while the path is being planned or the agent is off the mesh.
    virtual float AgentRemainingDistance(NavAgentHandle handle) const = 0;
    virtual bool AgentHasPath(NavAgentHandle handle) const = 0;
    virtual bool AgentOnMesh(NavAgentHandle handle) const = 0;
};

}  // namespace gw
