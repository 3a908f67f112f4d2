#pragma once

#include <string>
#include <vector>

#include "app/trace_out.h"
#include "platform/ref.h"

namespace gw {

class KillPlayer;
class Keypad;
class LineOfSight;
class NarrativeFlowchart;
class Note;
class SceneObject;
class Transform;
class World;
struct RunStory;

// Watches the moments of a run's story that are not an NPC's doing: notes read, deaths, keypad entries,
// talks (flowchart blocks that say something), and the sightings of watchers, which see without a
// navigator to act on it. Counts them into the story and writes each as an event record.
class MomentWatch {
  public:
    MomentWatch(World& world, TraceOut& out, RunStory& story);

    // A LineOfSight on an object without a navigator.
    static bool IsWatcher(const SceneObject& object);

    // Watches what the objects of this loaded scene copy hold; forgets what is gone.
    void Survey(int sceneHandle);
    // player: where the moments it takes part in happen; may be null.
    void Observe(const SceneObject* player);

  private:
    struct WatchedNote {
        Ref<Note> note;
        bool read = false;
    };
    struct WatchedKiller {
        Ref<KillPlayer> killer;
        int kills = 0;
    };
    struct WatchedKeypad {
        Ref<Keypad> keypad;
        int checks = 0;
    };
    struct WatchedTalk {
        Ref<NarrativeFlowchart> flowchart;
        std::string block;
        bool talking = false;
    };
    struct Watcher {
        Ref<LineOfSight> sight;
        bool observed = false;             // its activity, calm for good, is written at its first look
        std::vector<Ref<Transform>> seen;  // the targets in sight at the last look
    };

    void ObserveNotes();
    void ObserveKillers(const SceneObject* player);
    void ObserveKeypads(const SceneObject* player);
    void ObserveTalks(const SceneObject* player);
    void ObserveWatchers();

    World& world_;
    TraceOut& out_;
    RunStory& story_;
    std::vector<WatchedNote> notes_;
    std::vector<WatchedKiller> killers_;
    std::vector<WatchedKeypad> keypads_;
    std::vector<WatchedTalk> talks_;
    std::vector<Watcher> watchers_;
};

}  // namespace gw
