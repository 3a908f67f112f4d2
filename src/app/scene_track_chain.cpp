/*
 * Plays recorded input scene by scene, following the world's active scene. LoadSceneTracks fills
 * the map of tracks before the run, and BeginFrame then compares the active scene handle with the
 * stored one. A change sends control to Enter, which drops the old player, opens a new visit and
 * starts a player if the scene has a track. Record writes to the last visit, which is the one the
 * current player belongs to.
 */
#include "app/scene_track_chain.h"

#include <algorithm>

#include "engine/files/load_error.h"
#include "engine/scenes/scene_system.h"
#include "platform/world.h"

namespace gw {

std::filesystem::path SceneTrackFile(const std::filesystem::path& dir, const std::string& scene) {
    return dir / (scene + "-demo.input.yaml");  // listed names are plain: no name leaves the folder
}

std::map<int, InputTrack> LoadSceneTracks(const std::filesystem::path& dir, const GameConfig& game) {
    std::map<int, InputTrack> tracks;
    std::vector<std::string> errors;
    for (size_t i = 0; i < game.scenes.size(); ++i) {
        const std::filesystem::path file = SceneTrackFile(dir, game.scenes[i]);
        // With an error code passed in, the check does not throw: a path that can't be examined
        // counts as having no track.
        std::error_code absent;
        if (!std::filesystem::exists(file, absent)) continue;
        try {
            // The key is the place in game.scenes, which Enter looks up by the active scene's
            // build index.
            tracks.emplace(int(i), InputTrack::Load(file));
        } catch (const LoadError& e) {
            errors.insert(errors.end(), e.Errors().begin(), e.Errors().end());
        }
    }
    // Thrown only after the loop, so one run reports the errors of all the bad tracks together.
    if (!errors.empty()) throw LoadError(std::move(errors));
    return tracks;
}

SceneTrackChain::SceneTrackChain(World& world, std::map<int, InputTrack> tracks)
    : world_(world), tracks_(std::move(tracks)) {}

void SceneTrackChain::BeginFrame() {
    if (scenes_ == nullptr) scenes_ = world_.GetService<SceneSystem>();
    const int active = scenes_ != nullptr ? scenes_->ActiveSceneHandle() : 0;
    if (active != handle_) {
        // The load happened at the end of the frame before this one.
        const Time& time = world_.GetTime();
        Enter(active, time.realPrecise - time.realDelta);
    }
    if (player_) player_->BeginFrame();
}

void SceneTrackChain::Enter(int handle, double origin) {
    // Must come before the reset, while the player that holds the input still exists.
    if (player_) player_->ReleaseHeld();
    player_.reset();
    handle_ = handle;
    if (handle == 0) {  // a scene that failed to load: nothing plays
        if (told_) told_(nullptr);
        return;
    }
    Visit& visit = visits_.emplace_back();
    visit.scene = scenes_->ActiveSceneName();
    visit.start = world_.GetTime().nowPrecise - world_.GetTime().delta;
    if (story_ != nullptr) visit.before = *story_;
    const auto track = tracks_.find(scenes_->ActiveSceneBuildIndex());
    if (track != tracks_.end()) {
        visit.tracked = true;
        trackLength_ = 0;
        // The latest end is searched for, as the last event listed need not be the last to end.
        for (const InputTrack::Event& event : track->second.events)
            trackLength_ = std::max(trackLength_, event.to);
        player_.emplace(world_, track->second, origin);  // a copy: a scene reached again plays it again
    }
    // The pointer leads into visits_, so it holds only until the next visit is added.
    if (told_) told_(&visit);
}

void SceneTrackChain::Record() {
    if (!player_) return;
    player_->Record();
    Visit& visit = visits_.back();
    if (!visit.trackEnded && player_->Finished()) visit.trackEnded = trackLength_;
}

}  // namespace gw
