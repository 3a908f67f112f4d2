#include "sceneflow/load_scene_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/ad_bridge.h"
#include "platform/math.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void LoadSceneManager::Describe(TypeBuilder<LoadSceneManager>& t) {
    t.Field("loadingScreenFadeTime", &LoadSceneManager::loadingScreenFadeTime);
    t.Op("LoadScene", &LoadSceneManager::LoadScene,
         {Arg("sceneName"), Arg("loadMode", int(LoadMode::AdditiveWithLoadScreen))});
    t.Op("ShowPause", &LoadSceneManager::ShowPause);
}

Ref<LoadSceneManager> LoadSceneManager::Instance(const World& world) {
    return world.Instances().Get<LoadSceneManager>();
}

void LoadSceneManager::OnCreate() {
    // A duplicate comes with every return to the scene that holds the loader: it goes with its
    // object and loading screen, or each return would keep one more of them across loads.
    if (!GetWorld().Instances().Claim<LoadSceneManager>(*this)) {
        GetWorld().Destroy(GetObject());
        return;
    }
    loadingScreenGroup = GetInChildren<UIGroup>(true);  // a screen kept switched off counts too
    if (!loadingScreenGroup) {
        GetWorld().GetLog().Error("There is no Canvas Group in the children of " + Name() + "! " + Name() +
                                  " is unable to perform loading screen operations!");
    }
    SetLoadingScreen(false, false, true);
    // Without a loading screen it still loads scenes, so it still has to outlive them.
    if (Scenes* scenes = GetWorld().GetService<Scenes>()) scenes->KeepAcrossLoads(GetObject());
}

void LoadSceneManager::SetLoadingScreen(bool newEnabled, bool fade, bool snapAlpha) {
    StopRoutine(currentLoadingScreenFade);
    if (snapAlpha) {
        if (UIGroup* group = loadingScreenGroup.Get()) group->SetAlpha(newEnabled ? 1.0f : 0.0f);
    }
    if (fade) currentLoadingScreenFade = StartRoutine(FadeLoadingScreen(newEnabled));
}

Routine LoadSceneManager::FadeLoadingScreen(bool fadeIn) {
    UIGroup* group = loadingScreenGroup.Get();
    if (group == nullptr) co_return;
    const float startAlpha = group->Alpha();
    const float endAlpha = fadeIn ? 1.0f : 0.0f;
    // A fade time of 0 or less (or not a number) ends at the next frame instead of never.
    const float fadeSpeed =
        loadingScreenFadeTime > 0 ? 1 / loadingScreenFadeTime : std::numeric_limits<float>::infinity();
    float progress = 0;
    while (progress < 1) {
        group->SetAlpha(Lerp(startAlpha, endAlpha, std::clamp(progress, 0.0f, 1.0f)));
        progress = std::isinf(fadeSpeed) ? 1 : progress + fadeSpeed * GetWorld().GetTime().realDelta;
        co_await Wait::NextFrame();
        group = loadingScreenGroup.Get();
        if (group == nullptr) co_return;
    }
    group->SetAlpha(endAlpha);
}

void LoadSceneManager::LoadScene(std::string sceneName, LoadMode loadMode) {
    Scenes* scenes = GetWorld().GetService<Scenes>();
    if (scenes == nullptr) return;
    // A load started now would record the scene still on its way in or out as the one to unload,
    // and scenes that load each other would pile up: the request waits for the running load.
    if (loadInProgress) {
        if (waitingRequest) {
            GetWorld().GetLog().Warning("LoadSceneManager: the waiting load of '" +
                                        waitingRequest->sceneName + "' gives way to '" + sceneName + "'");
        }
        waitingRequest = Request{std::move(sceneName), loadMode};
        return;
    }
    // The active copy's handle, not its build index: a scene reloaded through the loader is briefly
    // there twice, and only the old copy goes.
    previousScene = scenes->ActiveSceneHandle();
    switch (loadMode) {
        case LoadMode::Single:
            scenes->LoadScene(sceneName);
            return;
        case LoadMode::AdditiveWithLoadScreen:
            SetLoadingScreen(true, true, false);
            break;
        case LoadMode::AdditiveWithoutLoadScreen:
            break;
        default:
            return;
    }
    loadingOperation = scenes->LoadSceneAsync(sceneName);
    loadInProgress = true;
    StartRoutine(UnloadPreviousScene());
}

Routine LoadSceneManager::UnloadPreviousScene() {
    // A refused load is done without ever progressing: it ends the wait too.
    while (loadingOperation && loadingOperation->Progress() < 1 && !loadingOperation->IsDone())
        co_await Wait::NextFrame();
    // The previous scene stays when the new one did not come: the player keeps a scene to stand in.
    const bool arrived = loadingOperation && !loadingOperation->Failed();
    Scenes* scenes = GetWorld().GetService<Scenes>();
    if (arrived && scenes != nullptr) unloadOperation = scenes->UnloadSceneAsync(previousScene);
    SetLoadingScreen(false, true, false);
    while (unloadOperation && !unloadOperation->IsDone())
        co_await Wait::NextFrame();
    unloadOperation.reset();
    loadInProgress = false;
    if (std::optional<Request> request = std::exchange(waitingRequest, std::nullopt))
        LoadScene(std::move(request->sceneName), request->loadMode);
}

void LoadSceneManager::ShowPause() {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowPause();
}

}  // namespace gw
