/*
 * Finds the dialog input by object name once, on the first frame, then resolves the kept reference
 * every frame before polling the key.
 */
#include "sceneflow/test_onlick.h"

#include <fmt/format.h>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void testOnlick::Describe(TypeBuilder<testOnlick>& /*t*/) {}

void testOnlick::OnFirstFrame() {
    SceneObject* speaker = GetWorld().Find("Grumlo Say Dialog");
    // An object without the component gives the same null as a missing object, so one warning
    // covers both.
    dialog = speaker != nullptr ? speaker->Get<DialogInput>() : nullptr;
    if (!dialog) {
        GetWorld().GetLog().Warning(
            fmt::format("testOnlick on '{}': no object named \"Grumlo Say Dialog\" with a dialog input, so "
                        "Space does nothing",
                        Name()));
    }
}

void testOnlick::OnFrame() {
    DialogInput* input = dialog.Get();
    if (input == nullptr || !GetWorld().GetInput().GetKeyDown(Key::Space)) return;
    GetWorld().GetLog().Info("---------------------------");
    input->Clicked();
}

}  // namespace gw
