#pragma once

#include <vector>

#include "platform/collider.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/type_info.h"

namespace gw {

// Keeps its objects active only while the player's body is inside its trigger volume: they start off,
// even with the player inside, until an entry comes.
class EnableWhenPlayerNear : public Component {
  public:
    static void Describe(TypeBuilder<EnableWhenPlayerNear>& t);

    void OnCreate() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

  protected:
    std::vector<Ref<SceneObject>> objectsToEnable;

  private:
    void SetObjectsActive(bool active);
};

}  // namespace gw
