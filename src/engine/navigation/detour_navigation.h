// Navigation: Recast builds the walkable mesh from the level the scene system sends (nav_mesh_builder),
// and our crowd (crowd.h, on Detour's building blocks) walks the NavAgent components on it (this backend).

#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/files/scene_contents.h"
#include "platform/nav_mesh.h"

namespace gw {

class World;
class WorkerPool;

// The navigation backend: a Detour mesh built with Recast from the level it is given (the scene system
// sends the loaded scenes' static geometry whenever they change) and the crowd that walks the agents.
// Agents join the crowd while switched on and on the mesh; after a rebuild they join the new one.
class DetourNavigation final : public NavMesh {
  public:
    // The crowd's work goes wide on `workers` (null: all of it on the calling thread), which must outlive
    // this; the agents move the same on any number of threads.
    explicit DetourNavigation(World& world, WorkerPool* workers = nullptr);
    ~DetourNavigation() override;
    DetourNavigation(const DetourNavigation&) = delete;
    DetourNavigation& operator=(const DetourNavigation&) = delete;

    // Replaces the level with these shapes. False when nothing walkable came out; a failed build is also
    // logged as an error (after `where`, the FILE:LINE:COL of the level's geometry if given) and counted.
    bool Build(std::span<const LevelShape> shapes, const NavMeshSettings& settings,
               std::string_view where = {});
    int FailedBuilds() const;

    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance, int areaMask) const override;
    bool HasMesh() const override;
    // The walkable surface as triangles (the detail mesh of every polygon), for maps and debugging.
    std::vector<std::array<Vec3, 3>> Triangles() const;

    NavAgentHandle CreateAgent(Transform& body, const NavAgentParams& params) override;
    void FreeAgent(NavAgentHandle handle) override;
    void SetAgentParams(NavAgentHandle handle, const NavAgentParams& params) override;
    void SetAgentEnabled(NavAgentHandle handle, bool enabled) override;
    NavPathStatus SetAgentDestination(NavAgentHandle handle, Vec3 destination) override;
    bool WarpAgent(NavAgentHandle handle, Vec3 position, std::optional<float> maxDistance) override;
    Vec3 AgentVelocity(NavAgentHandle handle) const override;
    float AgentRemainingDistance(NavAgentHandle handle) const override;
    bool AgentHasPath(NavAgentHandle handle) const override;
    bool AgentOnMesh(NavAgentHandle handle) const override;

    void MoveAgents(float delta) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gw
