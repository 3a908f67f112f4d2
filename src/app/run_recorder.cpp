/*
 * Turns what happens in a running world into trace records and story counts by comparing each
 * frame with what was seen at the last one. The constructor takes in the first scene and writes
 * its record; Record then looks for scene changes, newly added NPCs, changed activities, the
 * player's moments and the police, in that order; Finish writes the closing record. Scene copies
 * are told apart by handle, since one scene can be loaded more than once. The NPC list and the set
 * of watched objects must change together, or an NPC would be watched twice or missed.
 */
#include "app/run_recorder.h"

#include <algorithm>
#include <utility>

#include "app/scene_survey.h"
#include "behaviours/ai_behaviour.h"
#include "behaviours/ai_behaviour_hide.h"
#include "behaviours/police_manager.h"
#include "engine/navigation/detour_navigation.h"
#include "engine/scenes/scene_system.h"
#include "navigation/ai_navigation.h"
#include "navigation/path.h"
#include "navigation/path_waypoint.h"
#include "perception/line_of_sight.h"
#include "platform/first_person_controller.h"
#include "platform/world.h"
#include "report/npc_activity.h"

namespace gw {

namespace {

// A layer without a name is written as its number, so an unnamed layer 12 becomes "12".
std::string LayerName(const GameConfig& game, int layer) {
    for (const auto& [name, index] : game.layers)
        if (index == layer) return name;
    return std::to_string(layer);
}

// A box keeps its size, position and rotation; other shapes are written as triangles whose corners
// are already turned and moved into place, so their position and rotation are left unset.
TraceGeometry GeometryOf(const LevelShape& shape, const GameConfig& game) {
    TraceGeometry geometry{shape.name, LayerName(game, shape.layer)};
    if (shape.kind == LevelShape::Kind::Box) {
        geometry.size = shape.size;
        geometry.position = shape.position;
        geometry.rotation = EulerAngles(shape.rotation);
        return geometry;
    }
    geometry.box = false;
    // Each three indices make one triangle. Testing i + 2 drops an incomplete tail (of 7 indices,
    // the last is ignored) and, unlike size() - 2, cannot wrap around on an empty list.
    for (size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
        TraceTriangle& triangle = geometry.triangles.emplace_back();
        for (size_t k = 0; k < 3; ++k)
            triangle[k] =
                shape.position + Rotate(shape.rotation, shape.vertices[size_t(shape.triangles[i + k])]);
    }
    return geometry;
}

}  // namespace

RunRecorder::RunRecorder(World& world, SceneSystem& scenes, DetourNavigation& navigation,
                         const GameConfig& game, SceneInfo scene, std::ostream* trace)
    : world_(world),
      scenes_(scenes),
      navigation_(navigation),
      game_(game),
      info_(std::move(scene)),
      trace_(trace),
      out_(trace),
      moments_(world, out_, story_) {
    // The change count and the loaded list are set before the first Record, so ObserveScenes does
    // not report the opening scene as a change or count it as a load.
    sceneChanges_ = scenes_.Changes();
    loaded_.emplace_back(scenes_.ActiveSceneHandle(), info_.name);
    Arrive(scenes_.ActiveSceneHandle(), scenes_.ActiveSceneBuildIndex(), info_.name);
}

bool RunRecorder::IsNpc(const SceneObject& object) const {
    return object.Get<AINavigation>() != nullptr && !scenes_.IsTemplate(object);
}

// The name is copied, so it does not depend on the object staying alive. Callers make sure the
// object is not watched yet; nothing here checks for a duplicate.
void RunRecorder::Watch(SceneObject& npc) {
    npcs_.push_back({Ref<SceneObject>(npc), npc.Name()});
    watched_.insert(npcs_.back().object);
    // Up to the first frame's record, which tells that everyone is calm.
    if (world_.GetTime().frameCount > 1) Write(ActivityRecord{world_.GetTime().now, npc.Name(), "calm"});
}

void RunRecorder::WatchNewcomers() {
    world_.VisitObjects([&](SceneObject& object) {
        if (IsNpc(object) && !watched_.contains(Ref<SceneObject>(object))) Watch(object);
    });
}

void RunRecorder::Arrive(int handle, int buildIndex, const std::string& name) {
    // NPCs whose objects are gone leave the list and the set together. Until a scene arrives they
    // stay listed, and Observe skips them.
    std::erase_if(npcs_, [&](const Npc& npc) {
        if (npc.object) return false;
        watched_.erase(npc.object);
        return true;
    });
    world_.VisitObjects([&](SceneObject& object) {
        if (object.SceneHandle() == handle && IsNpc(object)) Watch(object);
    });
    moments_.Survey(handle);
    // A player that still exists is kept, even when the new scene brings another. This comes
    // before WriteScene, which puts the player's path in the record.
    if (!player_) {
        if (const FirstPersonController* player = world_.FindFirst<FirstPersonController>())
            player_ = player->GetObject();
    }
    if (trace_ != nullptr) WriteScene(handle, buildIndex, name);
}

void RunRecorder::WriteScene(int handle, int buildIndex, const std::string& name) {
    SceneRecord record{name, info_.seed, info_.fps};
    // Without contents for this index the record is still written, with no geometry.
    if (const SceneContents* contents = scenes_.Contents(buildIndex)) {
        for (const LevelShape& shape : contents->geometry)
            record.geometry.push_back(GeometryOf(shape, game_));
    }
    record.navmesh = navigation_.Triangles();
    world_.VisitObjects([&](SceneObject& object) {
        if (object.SceneHandle() != handle) return;
        if (const Path* path = object.Get<Path>()) {
            // This reference points into record.paths, so nothing may be added to that list until
            // the waypoints are in.
            TracePath& traced = record.paths.emplace_back(TracePath{object.Name()});
            for (const Ref<PathWaypoint>& waypoint : path->Waypoints)
                if (waypoint) traced.waypoints.push_back(waypoint->GetTransform().Position());
        }
        if (const AIBehaviour_Hide* hider = object.Get<AIBehaviour_Hide>()) {
            for (const Ref<Transform>& spot : hider->hidingSpots)
                if (spot) record.hidingSpots.push_back({object.Name(), spot->Name(), spot->Position()});
        }
        // An object that is both an NPC and a watcher is listed once. IsNpc already leaves
        // templates out; the watcher side needs its own test.
        if (IsNpc(object) || (MomentWatch::IsWatcher(object) && !scenes_.IsTemplate(object)))
            record.npcs.push_back({object.Name(), object.Path()});
    });
    record.player = player_ ? player_->Path() : "";
    record.triggers = SurveyTriggers(world_, handle);
    record.props = SurveyProps(world_, handle);
    Write(record);
}

// A load that replaced every loaded scene says so once; else each copy that came or went is told.
void RunRecorder::ObserveScenes() {
    if (scenes_.Changes() == sceneChanges_) return;
    sceneChanges_ = scenes_.Changes();
    // The two lists are read in parallel: indices[i] is the build index of the copy with
    // handles[i].
    const std::vector<int> handles = scenes_.LoadedHandles(), indices = scenes_.LoadedScenes();
    const auto loaded = [&](int handle) {
        return std::find(handles.begin(), handles.end(), handle) != handles.end();
    };
    // Replaced means that no handle known before is still loaded. From {1, 2} to {3}, only
    // "loaded" is told for 3; from {1, 2} to {2, 3}, 1 is "unloaded" and 3 is "added".
    const bool replaced =
        std::none_of(loaded_.begin(), loaded_.end(), [&](const auto& s) { return loaded(s.first); });
    const float now = world_.GetTime().now;
    for (const auto& [handle, name] : loaded_) {
        // When everything went and nothing came, there is no arrival to tell of it, so each copy
        // is told as unloaded.
        if (!loaded(handle) && !(replaced && !handles.empty())) {
            EventRecord unloaded{now, "unloaded", "", name};
            unloaded.position = playerPosition_;
            Write(unloaded);
        }
    }
    // Only after the loop above, which still needs the names of the copies that went.
    std::erase_if(loaded_, [&](const auto& s) { return !loaded(s.first); });
    // The player went with its scene: the one of a scene loaded beside it takes over, from the next look
    // on (what came or went just now happened where the one before was).
    if (!player_) {
        if (const FirstPersonController* player = world_.FindFirst<FirstPersonController>())
            player_ = player->GetObject();
    }
    for (size_t i = 0; i < handles.size(); ++i) {
        if (std::any_of(loaded_.begin(), loaded_.end(), [&](const auto& s) { return s.first == handles[i]; }))
            continue;
        const std::string& name = game_.scenes[size_t(indices[i])];
        ++story_.sceneLoads;
        EventRecord arrival{now, replaced ? "loaded" : "added", "", name};
        arrival.position = playerPosition_;
        Write(arrival);
        loaded_.emplace_back(handles[i], name);
        Arrive(handles[i], indices[i], name);
    }
}

void RunRecorder::Record() {
    // Scene changes come first: they use the player's position from the last frame, and Arrive
    // watches a new scene's NPCs without checking the set, so WatchNewcomers must not have found
    // them already.
    ObserveScenes();
    if (player_) playerPosition_ = player_->GetTransform().Position();
    const bool first = world_.GetTime().frameCount == 1;
    // Only a new component can give an NPC a behaviour it did not have.
    const bool survey = std::exchange(surveyedAt_, world_.ComponentsAdded()) != world_.ComponentsAdded();
    if (survey) WatchNewcomers();
    // The loop holds references into npcs_, so nothing called from it may watch a new NPC.
    for (Npc& npc : npcs_) {
        if (survey) {
            if (const SceneObject* object = npc.object.Get()) npc.watch.Survey(*object);
        }
        if (first) Write(ActivityRecord{0, npc.name, "calm"});
        Observe(npc);
    }
    moments_.Observe(player_.Get());
    const PoliceManager* police = PoliceManager::Instance(world_).Get();
    // The story's flag makes the arrival a single event, however long the police stay.
    if (police != nullptr && police->PoliceArrived() && !story_.policeArrived) {
        story_.policeArrived = true;
        story_.arrivalTime = world_.GetTime().now;
        EventRecord arrival{world_.GetTime().now, "arrival"};
        arrival.position = player_ ? player_->GetTransform().Position() : Vec3(0);
        Write(arrival);
    }
}

void RunRecorder::Observe(Npc& npc) {
    const SceneObject* object = npc.object.Get();
    if (object == nullptr) return;
    const float now = world_.GetTime().now;
    const std::string_view activity = npc.watch.Current();
    if (activity != npc.activity) {
        // Only leaving calm counts as a sighting: calm, fleeing, hiding gives one sighting, one
        // flight and one hide. An NPC that calms down and flees again adds a second sighting.
        // Without a LineOfSight the sighting is counted but no event is written.
        if (npc.activity == "calm") {
            ++story_.sightings;
            if (const LineOfSight* sight = object->Get<LineOfSight>()) {
                const Transform* target = sight->ClosestTarget();
                EventRecord spotted{now, "spotted", npc.name, target != nullptr ? target->Name() : ""};
                spotted.position = sight->GetTransform().Position();
                spotted.heading = sight->GetTransform().EulerAngles().y;
                spotted.viewRadius = sight->viewRadius;
                spotted.viewAngle = sight->viewAngle;
                Write(spotted);
            }
        }
        if (activity == "fleeing") ++story_.flights;
        if (activity == "hiding") ++story_.hides;
        npc.activity = activity;
        Write(ActivityRecord{now, npc.name, std::string(npc.activity)});
    }
    // Each NPC's call is told once; later frames stop here.
    if (npc.called) return;
    if (!npc.watch.CalledThePolice()) return;
    npc.called = true;
    // The old count is tested, so only the run's first call sets the time.
    if (story_.policeCalls++ == 0) story_.firstCallTime = now;
    EventRecord call{now, "call", npc.name};
    call.position = object->GetTransform().Position();
    Write(call);
}

void RunRecorder::Finish() {
    Write(EndRecord{world_.GetTime().now, static_cast<long long>(world_.GetTime().frameCount)});
}

// The template is private and used only in this file, so its definition need not be in the header.
template <typename TraceRecord>
void RunRecorder::Write(const TraceRecord& record) {
    out_.Write(record);
}

}  // namespace gw
