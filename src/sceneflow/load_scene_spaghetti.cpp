/*
 * Passes a scene name on to the world's LoadSceneManager, or loads the scene directly when there
 * is none.
 */
#include "sceneflow/load_scene_spaghetti.h"

#include <fmt/format.h>

#include "platform/scenes.h"
#include "platform/world.h"
#include "sceneflow/load_scene_manager.h"

namespace gw {

void LoadSceneSpaghetti::Describe(TypeBuilder<LoadSceneSpaghetti>& t) {
    t.Op("Vantrelle", &LoadSceneSpaghetti::Vantrelle, {Arg("levelToLoad")});
}

void LoadSceneSpaghetti::Vantrelle(std::string levelToLoad) {
    // Fetched on each call, since a loader may be created after this component.
    LoadSceneManager* loader = LoadSceneManager::Instance(GetWorld()).Get();
    if (loader == nullptr) {
        GetWorld().GetLog().Warning(fmt::format(
            "LoadSceneSpaghetti on '{}': there is no LoadSceneManager, so '{}' replaces the scenes without "
            "a loading screen",
            Name(), levelToLoad));
        // If the Scenes service is absent too, the warning is the only effect.
        if (Scenes* scenes = GetWorld().GetService<Scenes>()) scenes->LoadScene(levelToLoad);
        return;
    }
    loader->LoadScene(levelToLoad, LoadSceneManager::LoadMode::AdditiveWithLoadScreen);
}

}  // namespace gw
