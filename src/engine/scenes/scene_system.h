#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/scene_contents.h"
#include "platform/scenes.h"
#include "platform/world.h"

namespace gw {

// Scene changes happen at the end of the frame, after pending destructions; each change of the active
// scene is one information line in the log. Each change sends the level
// (the loaded scenes' static geometry and navigation settings) to the navigation backend, which, like
// every service a scene's components look up when created, is added before the first scene loads.
class SceneSystem final : public Scenes {
  public:
    static constexpr int kKeptScene = -1;  // scene handle of objects kept across loads

    SceneSystem(World& world, GameConfig game) : world_(world), game_(std::move(game)) {}

    bool LoadScene(std::string_view name) override;
    std::shared_ptr<const SceneOperation> LoadSceneAsync(std::string_view name) override;
    std::shared_ptr<const SceneOperation> UnloadSceneAsync(int sceneHandle) override;
    int ActiveSceneHandle() const override { return active_; }
    int ActiveSceneBuildIndex() const override;
    std::string ActiveSceneName() const override;
    std::string PreviousSceneName() const override { return previous_; }
    std::vector<int> LoadedScenes() const override;
    void KeepAcrossLoads(SceneObject& object) override;

    // Loads at once, outside the frame: how a run starts. Throws LoadError.
    void LoadFirstScene(std::string_view name);
    const GameConfig& Game() const { return game_; }
    // What a loaded scene's file held beside its objects (geometry, navigation settings, sounds);
    // the first loaded copy's when the scene is loaded twice.
    const SceneContents* Contents(int buildIndex) const;
    // Whether the object lies under its scene's templates: copied from, never in play.
    bool IsTemplate(const SceneObject& object) const;
    int FailedLoads() const { return failedLoads_; }  // scene files that did not load during the run
    // For observers of a run: the loaded copies' handles in load order (beside LoadedScenes()), and a
    // count that goes up whenever a copy comes or goes.
    std::vector<int> LoadedHandles() const;
    int Changes() const { return changes_; }

    void EndFrame() override;

  private:
    struct Request {
        enum Kind { Replace, Add, Remove } kind;
        int scene;  // the build index to load, or the handle to unload
        std::shared_ptr<SceneOperation> operation;
        int framesWaited = 0;
    };
    struct Loaded {
        int handle;
        int buildIndex;
        SceneContents contents;
    };

    std::optional<int> Listed(std::string_view name);
    const Loaded* Find(int handle) const;
    int Instantiate(
        int buildIndex);  // the new copy's handle, or 0 (errors logged) when the file does not load
    void Unload(int handle);
    void RemoveObjects(bool (*doomed)(const SceneObject&, int), int handle);
    void SendLevel();           // the loaded scenes' geometry to navigation
    void Activate(int handle);  // 0: none; keeps the name of the scene it replaces
    void ApplyActiveLighting();

    World& world_;
    GameConfig game_;
    std::vector<Loaded> loaded_;  // in load order
    int failedLoads_ = 0;
    int changes_ = 0;
    int active_ = 0;
    std::string previous_;
    int lastHandle_ = 0;
    std::vector<Request> requests_;
};

}  // namespace gw
