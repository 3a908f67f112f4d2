#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace gw {
class WorkerPool;
}

namespace gw::bullet {

// Bullet's world, with the two per-object loops of a step that a crowd of kinematic NPCs makes long
// spread over the worker pool: working out every awake object's bounds, and every kinematic body's
// velocity from its move. Each object's answer is its own, so they come out as Bullet's would; what
// changes the broadphase stays on this thread, in Bullet's order.
class StepWorld final : public btDiscreteDynamicsWorld {
  public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config, WorkerPool* workers);

    void updateAabbs() override;

  protected:
    void saveKinematicState(btScalar timeStep) override;

  private:
    struct Bounds {
        btVector3 min, max;
        btBroadphaseProxy* proxy;
        const void* leaf;  // the proxy's node in the broadphase's tree, when it has one
        bool update;       // awake, or every object's bounds asked for
        bool sane;         // a size Bullet takes
    };

    WorkerPool* workers_;         // may be null: every object on this thread
    bool tree_;                   // the broadphase is Bullet's tree
    std::vector<Bounds> bounds_;  // by object, this step's
};

}  // namespace gw::bullet
