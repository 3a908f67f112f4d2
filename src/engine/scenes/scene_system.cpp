/*
 * Queues scene changes as requests and carries them out in EndFrame; only LoadFirstScene works at
 * once. Each loaded copy gets a handle counting up from 1, never reused, with 0 for none, so one
 * scene can be loaded twice and told apart. Callers follow an asynchronous request through a
 * shared operation that EndFrame updates. When copies come or go, the active scene is settled
 * first, then lighting follows it, and the level is rebuilt from all loaded copies.
 */
#include "engine/scenes/scene_system.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"
#include "engine/navigation/detour_navigation.h"

namespace gw {

// Names are checked when the request is made, so an unknown one is logged at once and never
// reaches the queue.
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
    // No caller sees this operation, but EndFrame writes through one for every kind of request.
    requests_.push_back({Request::Replace, *index, std::make_shared<SceneOperation>()});
    return true;
}

std::shared_ptr<const SceneOperation> SceneSystem::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<SceneOperation>();
    std::optional<int> index = Listed(name);
    if (!index) {
        // Finished before it is returned, so a caller waiting on it does not wait for a frame that
        // would never complete it.
        operation->done_ = operation->failed_ = true;
        return operation;
    }
    requests_.push_back({Request::Add, *index, operation});
    return operation;
}

std::shared_ptr<const SceneOperation> SceneSystem::UnloadSceneAsync(int sceneHandle) {
    auto operation = std::make_shared<SceneOperation>();
    if (Find(sceneHandle) == nullptr) {
        world_.GetLog().Warning(
            fmt::format("no loaded scene has the handle {}, so none is unloaded", sceneHandle));
        operation->done_ = operation->failed_ = true;
        return operation;
    }
    requests_.push_back({Request::Remove, sceneHandle, operation});
    return operation;
}

// The pointer leads into loaded_, so it holds only until a copy is added or removed.
const SceneSystem::Loaded* SceneSystem::Find(int handle) const {
    for (const Loaded& scene : loaded_) {
        if (scene.handle == handle) return &scene;
    }
    return nullptr;
}

int SceneSystem::ActiveSceneBuildIndex() const {
    const Loaded* active = Find(active_);
    return active != nullptr ? active->buildIndex : -1;
}

std::string SceneSystem::ActiveSceneName() const {
    const int index = ActiveSceneBuildIndex();
    // With no active scene the index is -1, which must not reach the cast to size_t.
    return index >= 0 ? game_.scenes[size_t(index)] : std::string();
}

std::vector<int> SceneSystem::LoadedScenes() const {
    std::vector<int> indices;
    for (const Loaded& scene : loaded_)
        indices.push_back(scene.buildIndex);
    return indices;
}

std::vector<int> SceneSystem::LoadedHandles() const {
    std::vector<int> handles;
    for (const Loaded& scene : loaded_)
        handles.push_back(scene.handle);
    return handles;
}

const SceneContents* SceneSystem::Contents(int buildIndex) const {
    for (const Loaded& scene : loaded_) {
        if (scene.buildIndex == buildIndex) return &scene.contents;
    }
    return nullptr;
}

// Kept objects carry handle -1, which no loaded copy has, so they are never templates. The holder
// is its own root and counts as one.
bool SceneSystem::IsTemplate(const SceneObject& object) const {
    const Loaded* scene = Find(object.SceneHandle());
    const SceneObject* holder = scene != nullptr ? scene->contents.templates.Get() : nullptr;
    return holder != nullptr && &object.GetTransform().Root()->GetObject() == holder;
}

// Marks the whole tree from its root, because RemoveObjects judges roots alone: a mark on a child
// only would not save it.
void SceneSystem::KeepAcrossLoads(SceneObject& object) {
    for (Transform* t : object.GetTransform().Root()->GetObject().GetAllInChildren<Transform>(true)) {
        t->GetObject().SetSceneHandle(kKeptScene);
    }
}

void SceneSystem::LoadFirstScene(std::string_view name) {
    std::optional<int> index = game_.BuildIndex(name);
    if (!index) throw LoadError({fmt::format("unknown scene '{}'", name)});
    const int handle = ++lastHandle_;
    world_.GetRandom().Restart();
    SceneContents contents = SceneLoader(world_, game_).LoadFile(game_.SceneFile(*index), handle);
    // Cleared only once the file has loaded; a LoadError leaves the list as it was.
    loaded_.clear();
    loaded_.push_back({handle, *index, std::move(contents)});
    ++changes_;
    // Set directly rather than through Activate, so the first scene logs no change and leaves no
    // previous name.
    active_ = handle;
    ApplyActiveLighting();
    SendLevel();
}

// Only loads and lists the copy; the caller activates it, applies lighting and sends the level. A
// failed load still uses up its handle.
int SceneSystem::Instantiate(int buildIndex) {
    const int handle = ++lastHandle_;
    world_.GetRandom().Restart();
    try {
        SceneContents contents = SceneLoader(world_, game_).LoadFile(game_.SceneFile(buildIndex), handle);
        loaded_.push_back({handle, buildIndex, std::move(contents)});
        ++changes_;
    } catch (const LoadError& e) {
        for (const std::string& line : e.Errors())
            world_.GetLog().Error(line);
        ++failedLoads_;
        return 0;
    }
    return handle;
}

void SceneSystem::RemoveObjects(bool (*doomed)(const SceneObject&, int), int handle) {
    for (SceneObject* root : world_.RootObjects()) {
        if (doomed(*root, handle)) world_.DestroyNow(*root);
    }
}

// A second unload of the same copy finds it gone already, which is what it asked for.
void SceneSystem::Unload(int handle) {
    if (Find(handle) == nullptr) return;
    // Read while the copy is still listed, since the name is looked up through loaded_.
    const std::string name = ActiveSceneName();
    RemoveObjects([](const SceneObject& o, int h) { return o.SceneHandle() == h; }, handle);
    std::erase_if(loaded_, [handle](const Loaded& scene) { return scene.handle == handle; });
    ++changes_;
    if (active_ == handle) {
        previous_ = name;  // gone from the list, so Activate cannot read it
        // The oldest remaining copy takes over: with 3, 5 and 6 loaded and 3 active, unloading 3
        // activates 5.
        Activate(loaded_.empty() ? 0 : loaded_.front().handle);
        ApplyActiveLighting();
    }
    // Needed even when the active scene stays, because every loaded copy adds geometry.
    SendLevel();
}

void SceneSystem::Activate(int handle) {
    if (handle == active_) return;
    // Must come before active_ changes. It is empty when the old scene has already left the list,
    // and previous_ then keeps what the caller stored.
    const std::string before = ActiveSceneName();
    active_ = handle;
    if (!before.empty()) previous_ = before;
    if (handle != 0)
        world_.GetLog().Info(fmt::format("Scenes: {} is now the active scene", ActiveSceneName()));
}

void SceneSystem::ApplyActiveLighting() {
    const Loaded* active = Find(active_);
    // A scene that sets no ambient colour gets the default, not the last scene's.
    const std::optional<Color> ambient = active != nullptr ? active->contents.ambient : std::nullopt;
    world_.GetLighting().SetAmbientColor(ambient.value_or(Lighting::kDefaultAmbient));
}

void SceneSystem::SendLevel() {
    auto* navigation = world_.GetService<DetourNavigation>();
    if (navigation == nullptr) return;
    // The active scene's settings, or else the first loaded scene with geometry's.
    const Loaded* active = Find(active_);
    const SceneContents* lead =
        active != nullptr && !active->contents.geometry.empty() ? &active->contents : nullptr;
    for (const Loaded& scene : loaded_) {
        if (lead == nullptr && !scene.contents.geometry.empty()) lead = &scene.contents;
    }
    std::vector<LevelShape> shapes;
    for (const Loaded& scene : loaded_)
        shapes.insert(shapes.end(), scene.contents.geometry.begin(), scene.contents.geometry.end());
    // With no geometry left, an empty level is still built in place of the old one.
    if (lead == nullptr) {
        navigation->Build(shapes, NavMeshSettings{});
    } else {
        navigation->Build(shapes, lead->navMesh, lead->geometryWhere);
    }
}

void SceneSystem::EndFrame() {
    // Requests made during this work wait for a later frame.
    std::vector<Request> due;
    // The swap also lets waiting requests go back into requests_ without disturbing the loop over
    // due.
    due.swap(requests_);
    for (Request& request : due) {
        SceneOperation& op = *request.operation;
        switch (request.kind) {
            case Request::Replace: {
                const std::string replaced = ActiveSceneName();
                // Takes everything not marked as kept, whatever its handle; the 0 is unused by
                // this test.
                RemoveObjects([](const SceneObject& o, int) { return o.SceneHandle() != kKeptScene; }, 0);
                loaded_.clear();
                ++changes_;
                active_ = 0;
                SendLevel();  // no mesh of the old level while the new one loads
                // Stored here because active_ is already 0, so Activate finds no name to keep.
                if (!replaced.empty()) previous_ = replaced;
                // If the load fails this is Activate(0), which does nothing: the world is left
                // with kept objects and no active scene.
                Activate(op.loadedScene_ = Instantiate(request.scene));
                ApplyActiveLighting();
                if (active_ != 0) SendLevel();
                op.progress_ = 1;
                op.done_ = true;
                break;
            }
            case Request::Add:
            case Request::Remove:
                // The first end of frame is the operation under way; the work lands at the next.
                if (request.framesWaited++ == 0) {
                    // The count was raised before this copy, so it returns with framesWaited 1 and
                    // is carried out next time. A Replace asked for in the same frame does not
                    // wait and so runs first, even if it was asked for later.
                    op.progress_ = 0.5f;
                    requests_.push_back(request);
                    continue;
                }
                if (request.kind == Request::Add) {
                    const int handle = op.loadedScene_ = Instantiate(request.scene);
                    op.failed_ = handle == 0;
                    if (handle != 0) {
                        // An added scene becomes active only when there is none, as after a failed
                        // Replace.
                        if (active_ == 0) {
                            Activate(handle);
                            ApplyActiveLighting();
                        }
                        SendLevel();
                    }
                } else {
                    Unload(request.scene);
                }
                // Reached by failed loads as well, so done means finished, and failed_ tells how.
                op.progress_ = 1;
                op.done_ = true;
                break;
        }
    }
}

}  // namespace gw
