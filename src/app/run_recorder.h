#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/moment_watch.h"
#include "app/run_story.h"
#include "app/trace_out.h"
#include "engine/files/game_config.h"
#include "engine/trace/trace_records.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/world_service.h"
#include "report/npc_activity.h"

namespace gw {

class DetourNavigation;
class SceneSystem;
class World;

// Watches the NPCs of a run: what each is doing frame by frame, their first sightings, their calls
// and the police's arrival; with its moment watch, what the player deals with; and the scenes as they
// come and go. Counts them into a RunStory and, given a trace, writes them there (a scene record first
// and one for each scene loaded later, then activity and event records as they happen, an end record
// last).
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

    // Starts watching the objects of a loaded scene copy and writes its scene record.
    void Arrive(int handle, int buildIndex, const std::string& name);
    void WriteScene(int handle, int buildIndex, const std::string& name);
    void ObserveScenes();
    bool IsNpc(const SceneObject& object) const;
    void Watch(SceneObject& npc);
    void WatchNewcomers();  // NPCs copied in since the last look
    void Observe(Npc& npc);
    template <typename TraceRecord>
    void Write(const TraceRecord& record);  // one line of the trace, when there is one

    World& world_;
    SceneSystem& scenes_;
    DetourNavigation& navigation_;
    const GameConfig& game_;
    SceneInfo info_;
    std::ostream* trace_;
    TraceOut out_;
    std::vector<Npc> npcs_;
    std::unordered_set<Ref<SceneObject>> watched_;  // the objects in npcs_, to tell a newcomer
    MomentWatch moments_;
    Ref<SceneObject> player_;
    Vec3 playerPosition_{0};  // where the player was last seen, where scene changes happen
    std::vector<std::pair<int, std::string>> loaded_;  // the scene copies' handles and names, in load order
    int sceneChanges_ = 0;                             // the scene system's count as of loaded_
    RunStory story_;
    uint64_t surveyedAt_ = ~uint64_t(0);  // the world's count of added components at the last survey
};

}  // namespace gw
