/*
 * Copies the flowchart variable "mouseSlider" into the player's mouse sensitivity when
 * ChangeMouseSensitivity is called. Both references are resolved anew on each call, and variables_
 * remembers between calls which names it has warned about.
 */
#include "settings/stupid_3d_settings.h"

#include <fmt/format.h>

#include "platform/world.h"

namespace gw {

void Stupid3DSettings::Describe(TypeBuilder<Stupid3DSettings>& t) {
    t.Field("playerThing", &Stupid3DSettings::playerThing);
    t.Field("settingsBrain", &Stupid3DSettings::settingsBrain);
    t.Op("ChangeMouseSensitivity", &Stupid3DSettings::ChangeMouseSensitivity);
}

void Stupid3DSettings::ChangeMouseSensitivity() {
    FirstPersonController* player = playerThing.Get();
    const NarrativeFlowchart* brain = settingsBrain.Get();
    // When both are missing, the warning names only the player.
    if (player == nullptr || brain == nullptr) {
        GetWorld().GetLog().Warning(
            fmt::format("Stupid3DSettings on '{}' has no {} to set the sensitivity {}", GetObject().Path(),
                        player == nullptr ? "player" : "flowchart", player == nullptr ? "of" : "from"));
        return;
    }
    // When the read gives nothing, the player's previous sensitivity stays.
    if (const std::optional<float> sensitivity = variables_.Float(*this, *brain, "mouseSlider"))
        player->mouseSensitivity = *sensitivity;
}

}  // namespace gw
