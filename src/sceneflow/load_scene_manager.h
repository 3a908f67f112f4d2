#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scenes.h"
#include "platform/type_info.h"
#include "platform/ui_group.h"

namespace gw {

class World;

// The one scene loader of a run: survives every scene load and fades its loading screen (real time, so
// it runs while the game is paused) around additive loads.
class LoadSceneManager : public Component {
  public:
    static void Describe(TypeBuilder<LoadSceneManager>& t);

    enum class LoadMode { AdditiveWithLoadScreen = 0, AdditiveWithoutLoadScreen = 1, Single = 2 };
    friend constexpr auto EnumNames(LoadMode) {
        return std::array<std::string_view, 3>{"AdditiveWithLoadScreen", "AdditiveWithoutLoadScreen",
                                               "Single"};
    }

    // The single instance of this world; empty until the first loader is created.
    static Ref<LoadSceneManager> Instance(const World& world);

    float loadingScreenFadeTime = 2;  // real seconds a loading-screen fade takes

    void LoadScene(std::string sceneName, LoadMode loadMode = LoadMode::AdditiveWithLoadScreen);
    void ShowPause();

    void OnCreate() override;

  protected:
    void SetLoadingScreen(bool newEnabled, bool fade = true, bool snapAlpha = false);
    Routine FadeLoadingScreen(bool fadeIn);
    Routine UnloadPreviousScene();

    int previousScene = 0;  // handle of the scene copy that was active when the last load began
    std::shared_ptr<const SceneOperation> loadingOperation;
    std::shared_ptr<const SceneOperation> unloadOperation;  // the previous scene's, until it is gone
    bool loadInProgress = false;  // from an additive load's start until its previous scene is gone
    struct Request {
        std::string sceneName;
        LoadMode loadMode;
    };
    std::optional<Request> waitingRequest;  // the latest request made during a load
    RoutineHandle currentLoadingScreenFade;
    Ref<UIGroup> loadingScreenGroup;
};

}  // namespace gw
