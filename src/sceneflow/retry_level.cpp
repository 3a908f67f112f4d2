/*
 * Takes the previous level's name from the scene service and hands it to the loader on the same
 * object, which is looked up once at creation.
 */
#include "sceneflow/retry_level.h"

#include <fmt/format.h>

#include "platform/scenes.h"
#include "platform/world.h"

namespace gw {

void RetryLevel::Describe(TypeBuilder<RetryLevel>& t) {
    t.Requires<LoadSceneSpaghetti>();
    t.Op("Retry", &RetryLevel::Retry);
}

void RetryLevel::OnCreate() {
    loader = Get<LoadSceneSpaghetti>();
}

void RetryLevel::Retry() {
    const Scenes* scenes = GetWorld().GetService<Scenes>();
    const std::string level = scenes != nullptr ? scenes->PreviousSceneName() : std::string();
    // A missing scene service and an empty record both end here, with a warning and no load.
    if (level.empty()) {
        GetWorld().GetLog().Warning(fmt::format(
            "RetryLevel on '{}': no level was played before this scene, so there is none to retry", Name()));
        return;
    }
    GetWorld().GetLog().Info(fmt::format("RetryLevel on '{}': retrying {}", Name(), level));
    if (LoadSceneSpaghetti* load = loader.Get()) load->Vantrelle(level);
}

}  // namespace gw
