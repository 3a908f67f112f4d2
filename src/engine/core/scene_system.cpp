#include "engine/core/scene_system.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"

namespace gw {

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
        operation->done_ = operation->failed_ = true;
        return operation;
    }
    requests_.push_back({Request::Add, *index, operation});
    return operation;
}

std::shared_ptr<const SceneOperation> SceneSystem::UnloadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<SceneOperation>();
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
    ++contentsVersion_;
}

bool SceneSystem::Instantiate(int buildIndex) {
    try {
        contents_[buildIndex] = SceneLoader(world_, game_).LoadFile(game_.SceneFile(buildIndex), buildIndex);
    } catch (const LoadError& e) {
        for (const std::string& line : e.Errors())
            world_.GetLog().Error(line);
        return false;
    }
    loaded_.push_back(buildIndex);
    ++contentsVersion_;
    return true;
}

void SceneSystem::RemoveObjects(bool (*doomed)(const SceneObject&, int), int buildIndex) {
    for (SceneObject* root : world_.RootObjects()) {
        if (doomed(*root, buildIndex)) world_.DestroyNow(*root);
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
                RemoveObjects([](const SceneObject& o, int) { return o.SceneHandle() != kKeptScene; }, 0);
                loaded_.clear();
                contents_.clear();
                ++contentsVersion_;
                active_ = -1;
                if (Instantiate(request.buildIndex)) active_ = request.buildIndex;
                op.progress_ = 1;
                op.done_ = true;
                break;
            case Request::Add:
            case Request::Remove:
                // The first end of frame is the operation under way; the work lands at the next.
                if (request.framesWaited++ == 0) {
                    op.progress_ = 0.5f;
                    requests_.push_back(request);
                    continue;
                }
                if (request.kind == Request::Add) {
                    op.failed_ = !Instantiate(request.buildIndex);
                    if (!op.failed_ && active_ < 0) active_ = request.buildIndex;
                } else {
                    RemoveObjects([](const SceneObject& o, int index) { return o.SceneHandle() == index; },
                                  request.buildIndex);
                    std::erase(loaded_, request.buildIndex);
                    contents_.erase(request.buildIndex);
                    ++contentsVersion_;
                    if (active_ == request.buildIndex) active_ = loaded_.empty() ? -1 : loaded_.front();
                }
                op.progress_ = 1;
                op.done_ = true;
                break;
        }
    }
}

}  // namespace gw
