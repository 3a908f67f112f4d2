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

  protected:  // scene systems, and stand-ins for them in tests, move it
    friend class SceneSystem;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// The scenes of the game's list, loaded by the names they have there.
class Scenes : public WorldService {
  public:
    // Replaces every loaded scene at the end of the frame; objects kept across loads stay.
    // A name not in the list is refused with one error line, and nothing changes.
    virtual bool LoadScene(std::string_view name) = 0;
    // Adds a scene; it is there once the operation is done, at least one frame later.
    virtual std::shared_ptr<const SceneOperation> LoadSceneAsync(std::string_view name) = 0;
    // Removes a loaded scene's objects at the end of a later frame.
    virtual std::shared_ptr<const SceneOperation> UnloadSceneAsync(int buildIndex) = 0;
    virtual int ActiveSceneBuildIndex() const = 0;  // -1 when none is loaded
    virtual std::string ActiveSceneName() const = 0;
    virtual std::vector<int> LoadedScenes() const = 0;
    // The object's root and everything under it survive scene loads.
    virtual void KeepAcrossLoads(SceneObject& object) = 0;
};

}  // namespace gw
