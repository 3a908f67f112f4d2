#pragma once

namespace gw {

// An engine backend that takes part in the frame (physics, navigation, sound, scenes, trace).
// Each moment runs after the world's own work of that phase, services in the order added.
class WorldService {
  public:
    virtual ~WorldService() = default;

    virtual void BeginFrame() {}                 // clocks are set: sample input
    virtual void PhysicsStep(float /*step*/) {}  // after the physics-step hooks of each step
    virtual void MoveAgents(float /*delta*/) {}  // navigation agents
    virtual void Animate(float /*delta*/) {}     // animation controllers, sound mixing
    virtual void Record() {}                     // trace; drawing in a window
    virtual void EndFrame() {}                   // after pending destructions: scene loads and unloads
};

}  // namespace gw
