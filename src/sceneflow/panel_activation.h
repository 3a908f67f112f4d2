#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/type_info.h"

namespace gw {

// Switches a panel on and off from buttons and menus.
class PanelActivation : public Component {
  public:
    static void Describe(TypeBuilder<PanelActivation>& t);

    Ref<SceneObject> panel;

    void ActivatePanel();
    void DeactivatePanel();
};

}  // namespace gw
