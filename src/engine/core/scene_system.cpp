/*
 * Loads, adds and removes the game's scenes. Requests made during the frame are only checked and
 * queued in requests_; EndFrame carries them out, so a scene does not change under code still
 * running in that frame. LoadFirstScene alone works at once. The indexes in loaded_, the file
 * contents in contents_ and the active index describe the current level, and SendLevel must follow
 * a change to them, because it builds the navigation mesh from all three.
 */
#include "engine/core/scene_system.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"
#include "engine/navigation/detour_navigation.h"

namespace gw {

// A miss is logged here with the known names, so callers only have to turn the empty result into
// their own kind of failure.
std::optional<int> SceneSystem::Listed(std::string_view name) {
    std::optional<int> index = game_.BuildIndex(name);
    if (!index) {
        std::string names;
        for (const std::string& scene : game_.scenes)
            names += (names.empty() ? "" : ", ") + scene;
        world_.GetLog().Error(
            fmt::format("scene '{}' is not in the game's list of scenes ({})", name, names));
    }
    return index;
}

// True means that the name is known and the request is queued, not that the file has loaded: that
// happens in EndFrame.
bool SceneSystem::LoadScene(std::string_view name) {
    std::optional<int> index = Listed(name);
    if (!index) return false;
    requests_.push_back({Request::Replace, *index, std::make_shared<SceneOperation>()});
    return true;
}

std::shared_ptr<const SceneOperation> SceneSystem::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<SceneOperation>();
    std::optional<int> index = Listed(name);
    if (!index) {
        // An unknown name still gives an operation, already done and failed, so a caller can poll
        // the result without testing for null.
        operation->done_ = operation->failed_ = true;
        return operation;
    }
    requests_.push_back({Request::Add, *index, operation});
    return operation;
}

std::shared_ptr<const SceneOperation> SceneSystem::UnloadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<SceneOperation>();
    // This looks at the scenes loaded now, so one whose Add is still queued is refused.
    if (std::find(loaded_.begin(), loaded_.end(), buildIndex) == loaded_.end()) {
        world_.GetLog().Warning(fmt::format("scene {} is not loaded, so it cannot be unloaded", buildIndex));
        operation->done_ = operation->failed_ = true;
        return operation;
    }
    requests_.push_back({Request::Remove, buildIndex, operation});
    return operation;
}

const SceneContents* SceneSystem::Contents(int buildIndex) const {
    auto it = contents_.find(buildIndex);
    return it == contents_.end() ? nullptr : &it->second;
}

std::string SceneSystem::ActiveSceneName() const {
    return active_ >= 0 ? game_.scenes[size_t(active_)] : std::string();
}

void SceneSystem::KeepAcrossLoads(SceneObject& object) {
    // The whole tree is marked from its root, because RemoveObjects judges a root alone and
    // destroys everything below it.
    for (Transform* t : object.GetTransform().Root()->GetObject().GetAllInChildren<Transform>(true)) {
        t->GetObject().SetSceneHandle(kKeptScene);
    }
}

void SceneSystem::LoadFirstScene(std::string_view name) {
    std::optional<int> index = game_.BuildIndex(name);
    if (!index) throw LoadError({fmt::format("unknown scene '{}'", name)});
    contents_[*index] = SceneLoader(world_, game_).LoadFile(game_.SceneFile(*index), *index);
    loaded_ = {*index};
    active_ = *index;
    SendLevel();
}

bool SceneSystem::Instantiate(int buildIndex) {
    try {
        // The right side runs first, so a load that throws leaves no entry in contents_. loaded_
        // grows only after success.
        contents_[buildIndex] = SceneLoader(world_, game_).LoadFile(game_.SceneFile(buildIndex), buildIndex);
    } catch (const LoadError& e) {
        for (const std::string& line : e.Errors())
            world_.GetLog().Error(line);
        ++failedLoads_;
        return false;
    }
    loaded_.push_back(buildIndex);
    return true;
}

void SceneSystem::RemoveObjects(bool (*doomed)(const SceneObject&, int), int buildIndex) {
    // RootObjects returns its own list, and destroyed objects stay allocated until the world
    // compacts, so destroying inside the loop leaves the remaining pointers valid.
    for (SceneObject* root : world_.RootObjects()) {
        if (doomed(*root, buildIndex)) world_.DestroyNow(*root);
    }
}

void SceneSystem::SendLevel() {
    auto* navigation = world_.GetService<DetourNavigation>();
    if (navigation == nullptr) return;
    // The active scene's settings, or else the first loaded scene with geometry's.
    const SceneContents* lead = Contents(active_);
    if (lead == nullptr || lead->geometry.empty()) {
        lead = nullptr;
        for (int index : loaded_) {
            const SceneContents* c = Contents(index);
            if (lead == nullptr && c != nullptr && !c->geometry.empty()) lead = c;
        }
    }
    std::vector<LevelShape> shapes;
    // Geometry of all loaded scenes goes into one mesh, in load order, while the settings come
    // from the lead scene alone.
    for (int index : loaded_) {
        if (const SceneContents* c = Contents(index))
            shapes.insert(shapes.end(), c->geometry.begin(), c->geometry.end());
    }
    if (lead == nullptr) {
        navigation->Build(shapes, NavMeshSettings{});
    } else {
        navigation->Build(shapes, lead->navMesh, lead->geometryWhere);
    }
}

void SceneSystem::EndFrame() {
    // Requests made during this work wait for a later frame.
    std::vector<Request> due;
    due.swap(requests_);
    for (Request& request : due) {
        SceneOperation& op = *request.operation;
        switch (request.kind) {
            case Request::Replace:
                // Only roots moved to kKeptScene survive. If the load below fails, active_ stays
                // -1 and no scene is loaded.
                RemoveObjects([](const SceneObject& o, int) { return o.SceneHandle() != kKeptScene; }, 0);
                loaded_.clear();
                contents_.clear();
                active_ = -1;
                SendLevel();  // no mesh of the old level while the new one loads
                if (Instantiate(request.buildIndex)) {
                    active_ = request.buildIndex;
                    SendLevel();
                }
                op.progress_ = 1;
                op.done_ = true;
                break;
            case Request::Add:
            case Request::Remove:
                // The first end of frame is the operation under way; the work lands at the next.
                if (request.framesWaited++ == 0) {
                    op.progress_ = 0.5f;
                    // Asked for in frame 10, the request is put back at the end of frame 10 with
                    // framesWaited at 1 and done at the end of frame 11. A Replace queued after it
                    // in frame 10 therefore runs before it.
                    requests_.push_back(request);
                    continue;
                }
                if (request.kind == Request::Add) {
                    op.failed_ = !Instantiate(request.buildIndex);
                    if (!op.failed_) {
                        // With no active scene, as after a failed Replace, the added one takes
                        // that role.
                        if (active_ < 0) active_ = request.buildIndex;
                        SendLevel();
                    }
                } else {
                    RemoveObjects([](const SceneObject& o, int index) { return o.SceneHandle() == index; },
                                  request.buildIndex);
                    std::erase(loaded_, request.buildIndex);
                    contents_.erase(request.buildIndex);
                    // The index has already left loaded_, so front() is the longest loaded of the
                    // scenes that remain.
                    if (active_ == request.buildIndex) active_ = loaded_.empty() ? -1 : loaded_.front();
                    SendLevel();
                }
                op.progress_ = 1;
                op.done_ = true;
                break;
        }
    }
}

}  // namespace gw
