#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world_service.h"

namespace gw {

class SceneObject;

// Progress of an asynchronous load or unload, polled each frame.
class SceneOperation {
  public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    int LoadedScene() const { return loadedScene_; }  // a finished load's scene handle, else 0

  protected:  // scene systems, and stand-ins for them in tests, move it
    friend class SceneSystem;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    int loadedScene_ = 0;
};

// The scenes of the game's list, loaded by the names they have there. Each load makes a copy of
// its scene with a handle of its own, which every object of that copy carries: a scene loaded
// while it is loaded already is there twice, and each copy is unloaded by its handle.
class Scenes : public WorldService {
  public:
    // Replaces every loaded scene at the end of the frame; objects kept across loads stay.
    // A name not in the list is refused with one error line, and nothing changes.
    virtual bool LoadScene(std::string_view name) = 0;
    // Adds a scene; it is there once the operation is done, at least one frame later.
    virtual std::shared_ptr<const SceneOperation> LoadSceneAsync(std::string_view name) = 0;
    // Removes the objects of the loaded copy with this handle at the end of a later frame.
    virtual std::shared_ptr<const SceneOperation> UnloadSceneAsync(int sceneHandle) = 0;
    virtual int ActiveSceneHandle() const = 0;      // 0 when none is loaded
    virtual int ActiveSceneBuildIndex() const = 0;  // -1 when none is loaded
    virtual std::string ActiveSceneName() const = 0;
    // The scene that was active before the active one took over (empty when none was): the level a
    // player who died there may retry.
    virtual std::string PreviousSceneName() const = 0;
    virtual std::vector<int> LoadedScenes() const = 0;  // build indices, in load order
    // The object's root and everything under it survive scene loads.
    virtual void KeepAcrossLoads(SceneObject& object) = 0;
};

}  // namespace gw
