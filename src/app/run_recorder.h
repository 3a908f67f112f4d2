#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/npc_activity.h"
#include "engine/files/game_config.h"
#include "engine/trace/trace_records.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/world_service.h"

namespace gw {

class DetourNavigation;
class SceneSystem;
class World;

// What a run's story came to, for the summary line.
struct RunStory {
    int sightings = 0;    // first sightings of an episode (an NPC leaving calm)
    int flights = 0;      // NPCs starting to flee
    int hides = 0;        // NPCs running off to hide
    int policeCalls = 0;  // calls made
    float firstCallTime = 0;
    bool policeArrived = false;
    float arrivalTime = 0;
    int notesRead = 0;  // notes whose gallery entry became clickable
    int deaths = 0;     // death sequences started
};

// Watches the NPCs of a run: what each is doing frame by frame, their first sightings, their calls
// and the police's arrival. Counts them into a RunStory and, given a trace, writes them there (a scene
// record first, then activity and event records as they happen, an end record last).
class RunRecorder final : public WorldService {
  public:
    struct SceneInfo {
        std::string name;
        uint32_t seed = 1;
        double fps = 60;
    };

    // Added after the trace writer, once the first scene is loaded; `trace` may be null.
    RunRecorder(World& world, SceneSystem& scenes, DetourNavigation& navigation, const GameConfig& game,
                SceneInfo scene, std::ostream* trace);

    void Record() override;
    void Finish();  // writes the end record

    const RunStory& Story() const { return story_; }

  private:
    struct Npc {
        Ref<SceneObject> object;
        std::string name;
        std::string_view activity = "calm";  // the behaviours' own words, which live as long as the program
        bool called = false;
        NpcActivity watch;  // surveyed again whenever the world gained a component
    };

    void WriteScene(SceneSystem& scenes, DetourNavigation& navigation, const GameConfig& game,
                    const SceneInfo& scene);
    void Observe(Npc& npc);
    void ObserveInteractions();
    template <typename TraceRecord>
    void Write(const TraceRecord& record);  // one line of the trace, when there is one

    World& world_;
    std::ostream* trace_;
    std::vector<Npc> npcs_;
    struct WatchedNote {
        Ref<SceneObject> object;
        bool read = false;
    };
    struct WatchedKiller {
        Ref<SceneObject> object;
        int kills = 0;
    };
    std::vector<WatchedNote> notes_;
    std::vector<WatchedKiller> killers_;
    Ref<SceneObject> player_;
    RunStory story_;
    std::string line_;
    uint64_t surveyedAt_ = ~uint64_t(0);  // the world's count of added components at the last survey
};

}  // namespace gw
