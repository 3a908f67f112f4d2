#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/run_story.h"
#include "engine/files/game_config.h"
#include "engine/files/input_track.h"
#include "platform/world_service.h"

namespace gw {

class SceneSystem;
class World;

// The tracks of a chained run, by build index: DIR/<scene>-demo.input.yaml for each listed scene that
// has one. Read before the run, so that a bad track stops it from starting. Throws LoadError.
std::map<int, InputTrack> LoadSceneTracks(const std::filesystem::path& dir, const GameConfig& game);
std::filesystem::path SceneTrackFile(const std::filesystem::path& dir, const std::string& scene);

// Plays one input track per scene, chained by the scene changes: each scene that becomes active plays
// its track from the moment it loaded, and a scene reached again (a retry) plays its track again from
// the start. A scene without a track, or whose track has played out, runs on without input.
class SceneTrackChain final : public WorldService {
  public:
    // One stay in a scene, from the frame after its load to the next scene's.
    struct Visit {
        std::string scene;
        double start = 0;  // game seconds of the run
        bool tracked = false;
        // Once the track has played out: the time of its last event, seconds after the load.
        std::optional<double> trackEnded;
        RunStory before;  // the run's story as the scene began
    };

    // Added before the first scene loads, where the input track player would be; it plays the scenes of
    // the world's scene system.
    SceneTrackChain(World& world, std::map<int, InputTrack> tracks);

    void BeginFrame() override;
    void Record() override;

    // What the visits' stories are told from; read as each scene begins.
    void Follow(const RunStory& story) { story_ = &story; }
    // Told as each scene begins, before its first frame's input: the new visit, or null when the load
    // failed and no scene is active.
    void OnEnter(std::function<void(const Visit*)> told) { told_ = std::move(told); }
    int Handle() const { return handle_; }  // the scene copy being played
    const std::vector<Visit>& Visits() const { return visits_; }

  private:
    void Enter(int handle, double origin);

    World& world_;
    const SceneSystem* scenes_ = nullptr;  // found at the first frame: added after this
    std::map<int, InputTrack> tracks_;
    std::optional<InputTrackPlayer> player_;
    double trackLength_ = 0;  // of the track playing
    int handle_ = 0;          // the active scene copy being played
    const RunStory* story_ = nullptr;
    std::function<void(const Visit*)> told_;
    std::vector<Visit> visits_;
};

}  // namespace gw
