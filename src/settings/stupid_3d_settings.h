#pragma once

#include "platform/component.h"
#include "platform/first_person_controller.h"
#include "platform/narrative_flowchart.h"
#include "platform/ref.h"
#include "platform/type_info.h"
#include "settings/settings_variables.h"

namespace gw {

// Applies the mouse (look) sensitivity a flowchart holds in its float "mouseSlider" to the player's
// controller.
class Stupid3DSettings : public Component {
  public:
    static void Describe(TypeBuilder<Stupid3DSettings>& t);

    Ref<FirstPersonController> playerThing;

    void ChangeMouseSensitivity();

  private:
    Ref<NarrativeFlowchart> settingsBrain;
    SettingsVariables variables_;
};

}  // namespace gw
