#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/type_info.h"
#include "sceneflow/load_scene_spaghetti.h"

namespace gw {

// The kill scene's retry: loads again, through the scene loader, the level that was active before the
// kill scene. The name comes from the scene system's own record of the game's listed scenes, so no
// scene data or stored value can point the load anywhere else.
class RetryLevel : public Component {
  public:
    static void Describe(TypeBuilder<RetryLevel>& t);

    void Retry();

  protected:
    void OnCreate() override;

  private:
    Ref<LoadSceneSpaghetti> loader;
};

}  // namespace gw
