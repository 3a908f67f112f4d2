#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene_object.h"
#include "platform/scenes.h"

namespace gw {

// A scene system whose loads progress only when a test says so, and which records what it is asked.
class FakeScenes final : public Scenes {
  public:
    class Operation final : public SceneOperation {
      public:
        // A failed load is done as well, with its progress back at 0, so code waiting for the end
        // is released in both cases.
        void Finish(bool failed = false) {
            progress_ = failed ? 0.0f : 1.0f;
            done_ = true;
            failed_ = failed;
        }
        // Changes the progress alone: even at 1 the operation is not done until Finish is called.
        void SetProgress(float progress) { progress_ = progress; }
    };

    bool LoadScene(std::string_view name) override {
        replaced.emplace_back(name);
        return true;
    }
    std::shared_ptr<const SceneOperation> LoadSceneAsync(std::string_view name) override {
        added.emplace_back(name);
        loads.push_back(std::make_shared<Operation>());
        return loads.back();
    }
    std::shared_ptr<const SceneOperation> UnloadSceneAsync(int sceneHandle) override {
        unloaded.push_back(sceneHandle);
        auto unload = std::make_shared<Operation>();
        unload->Finish();  // gone at once: only the loads are the tests' to move
        return unload;
    }
    int ActiveSceneHandle() const override { return active; }
    int ActiveSceneBuildIndex() const override { return 0; }
    std::string ActiveSceneName() const override { return {}; }
    std::string PreviousSceneName() const override { return previous; }
    std::vector<int> LoadedScenes() const override { return {0}; }
    void KeepAcrossLoads(SceneObject& object) override { kept.emplace_back(&object); }

    int active = 1;  // the active scene's handle
    std::string previous;
    std::vector<std::string> replaced;
    std::vector<std::string> added;
    std::vector<std::shared_ptr<Operation>> loads;
    std::vector<int> unloaded;
    std::vector<Ref<SceneObject>> kept;
};

}  // namespace gw
