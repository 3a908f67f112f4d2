#pragma once

#include <vector>

#include "platform/collider.h"
#include "platform/component.h"
#include "platform/first_person_controller.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/type_info.h"

namespace gw {

// Switches objects, colliders and components off while the player crouches, polled every updateTick
// seconds of scaled time from before the first frame on.
class DisableObjectsWhenCrouching : public Component {
  public:
    static void Describe(TypeBuilder<DisableObjectsWhenCrouching>& t);

    void OnFirstFrame() override;

  protected:
    Ref<FirstPersonController> controller;
    std::vector<Ref<SceneObject>> objectsToDisableWhileCrouched;
    std::vector<Ref<Collider>> collidersToDisableWhileCrouched;
    std::vector<Ref<Component>> behavioursToDisableWhileCrouched;
    float updateTick = 0.1f;

  private:
    Routine UpdateObjects();
};

}  // namespace gw
