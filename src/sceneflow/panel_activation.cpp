/*
 * Scene data reaches the two operations through the names registered here. The panel reference is
 * resolved on each call, and an empty one makes the call do nothing.
 */
#include "sceneflow/panel_activation.h"

namespace gw {

void PanelActivation::Describe(TypeBuilder<PanelActivation>& t) {
    t.Field("panel", &PanelActivation::panel);
    t.Op("ActivatePanel", &PanelActivation::ActivatePanel);
    t.Op("DeactivatePanel", &PanelActivation::DeactivatePanel);
}

void PanelActivation::ActivatePanel() {
    if (SceneObject* target = panel.Get()) target->SetActive(true);
}

void PanelActivation::DeactivatePanel() {
    if (SceneObject* target = panel.Get()) target->SetActive(false);
}

}  // namespace gw
