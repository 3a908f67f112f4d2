#pragma once

#include <array>
#include <vector>

#include <memory>
#include <span>

#include "engine/files/scene_contents.h"
#include "platform/nav_mesh.h"

namespace gw {

class World;

// The navigation backend: a Detour mesh built with Recast from the static geometry of the loaded scenes
// (rebuilt whenever the scene system's contents change) and a DetourCrowd that walks the agents.
// Agents join the crowd while switched on and on the mesh; after a rebuild they join the new one.
class DetourNavigation final : public NavMesh {
  public:
    explicit DetourNavigation(World& world);
    ~DetourNavigation() override;
    DetourNavigation(const DetourNavigation&) = delete;
    DetourNavigation& operator=(const DetourNavigation&) = delete;

    // Builds from these shapes instead of the scenes' (until the scenes next change). False when
    // nothing walkable came out; a failed build is also logged.
    bool Build(std::span<const LevelShape> shapes, const NavMeshSettings& settings);

    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance, int areaMask) override;
    bool HasMesh() override;
    // The walkable surface as triangles (the detail mesh of every polygon), for maps and debugging.
    std::vector<std::array<Vec3, 3>> Triangles();

    NavAgentHandle CreateAgent(NavAgent& agent) override;
    void FreeAgent(NavAgentHandle handle) override;
    void UpdateAgent(NavAgentHandle handle) override;
    void SetAgentEnabled(NavAgentHandle handle, bool enabled) override;
    bool SetAgentDestination(NavAgentHandle handle, Vec3 destination) override;
    bool WarpAgent(NavAgentHandle handle, Vec3 position) override;
    Vec3 AgentVelocity(NavAgentHandle handle) override;
    float AgentRemainingDistance(NavAgentHandle handle) override;
    bool AgentHasPath(NavAgentHandle handle) override;
    bool AgentOnMesh(NavAgentHandle handle) override;

    void BeginFrame() override;
    void MoveAgents(float delta) override;
    void EndFrame() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gw
