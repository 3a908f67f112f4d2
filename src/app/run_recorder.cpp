#include "app/run_recorder.h"

#include <utility>

#include "app/npc_activity.h"

#include "behaviours/ai_behaviour.h"
#include "behaviours/ai_behaviour_hide.h"
#include "behaviours/police_manager.h"
#include "engine/core/scene_system.h"
#include "engine/navigation/detour_navigation.h"
#include "interaction/kill_player.h"
#include "interaction/note.h"
#include "navigation/ai_navigation.h"
#include "navigation/path.h"
#include "navigation/path_waypoint.h"
#include "perception/line_of_sight.h"
#include "platform/first_person_controller.h"
#include "platform/world.h"

namespace gw {

namespace {

std::string LayerName(const GameConfig& game, int layer) {
    for (const auto& [name, index] : game.layers)
        if (index == layer) return name;
    return std::to_string(layer);
}

TraceGeometry GeometryOf(const LevelShape& shape, const GameConfig& game) {
    TraceGeometry geometry{shape.name, LayerName(game, shape.layer)};
    if (shape.kind == LevelShape::Kind::Box) {
        geometry.size = shape.size;
        geometry.position = shape.position;
        geometry.rotation = EulerAngles(shape.rotation);
        return geometry;
    }
    geometry.box = false;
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
    : world_(world), trace_(trace) {
    world_.VisitObjects([&](SceneObject& object) {
        if (object.Get<AINavigation>() != nullptr) npcs_.push_back({Ref<SceneObject>(object), object.Name()});
        if (object.Get<Note>() != nullptr) notes_.push_back({Ref<SceneObject>(object)});
        if (object.Get<KillPlayer>() != nullptr) killers_.push_back({Ref<SceneObject>(object)});
    });
    if (const FirstPersonController* player = world_.FindFirst<FirstPersonController>())
        player_ = player->GetObject();
    if (trace_ != nullptr) WriteScene(scenes, navigation, game, scene);
}

void RunRecorder::WriteScene(SceneSystem& scenes, DetourNavigation& navigation, const GameConfig& game,
                             const SceneInfo& scene) {
    SceneRecord record{scene.name, scene.seed, scene.fps};
    if (const SceneContents* contents = scenes.Contents(scenes.ActiveSceneBuildIndex())) {
        for (const LevelShape& shape : contents->geometry)
            record.geometry.push_back(GeometryOf(shape, game));
    }
    record.navmesh = navigation.Triangles();
    world_.VisitObjects([&](SceneObject& object) {
        if (const Path* path = object.Get<Path>()) {
            TracePath& traced = record.paths.emplace_back(TracePath{object.Name()});
            for (const Ref<PathWaypoint>& waypoint : path->Waypoints)
                if (waypoint) traced.waypoints.push_back(waypoint->GetTransform().Position());
        }
        if (const AIBehaviour_Hide* hider = object.Get<AIBehaviour_Hide>()) {
            for (const Ref<Transform>& spot : hider->hidingSpots)
                if (spot) record.hidingSpots.push_back({object.Name(), spot->Name(), spot->Position()});
        }
    });
    for (const Npc& npc : npcs_)
        record.npcs.push_back({npc.name, npc.object->Path()});
    record.player = player_ ? player_->Path() : "";
    Write(record);
}

void RunRecorder::Record() {
    const bool first = world_.GetTime().frameCount == 1;
    // Only a new component can give an NPC a behaviour it did not have.
    const bool survey = std::exchange(surveyedAt_, world_.ComponentsAdded()) != world_.ComponentsAdded();
    for (Npc& npc : npcs_) {
        if (survey) {
            if (const SceneObject* object = npc.object.Get()) npc.watch.Survey(*object);
        }
        if (first) Write(ActivityRecord{0, npc.name, "calm"});
        Observe(npc);
    }
    ObserveInteractions();
    const PoliceManager* police = PoliceManager::Instance(world_).Get();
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
    if (npc.called) return;
    if (!npc.watch.CalledThePolice()) return;
    npc.called = true;
    if (story_.policeCalls++ == 0) story_.firstCallTime = now;
    EventRecord call{now, "call", npc.name};
    call.position = object->GetTransform().Position();
    Write(call);
}

// A note is read when its gallery entry first takes clicks; a killer kills when its count goes up.
void RunRecorder::ObserveInteractions() {
    const float now = world_.GetTime().now;
    for (WatchedNote& note : notes_) {
        const SceneObject* object = note.object.Get();
        const Note* component = object != nullptr ? object->Get<Note>() : nullptr;
        const UIButton* entry = component != nullptr ? component->GalleryEntry() : nullptr;
        if (note.read || entry == nullptr || !entry->interactable) continue;
        note.read = true;
        ++story_.notesRead;
        EventRecord read{now, "note", "", object->Name()};
        read.position = object->GetTransform().Position();
        Write(read);
    }
    for (WatchedKiller& killer : killers_) {
        const SceneObject* object = killer.object.Get();
        const KillPlayer* component = object != nullptr ? object->Get<KillPlayer>() : nullptr;
        if (component == nullptr || component->Kills() == killer.kills) continue;
        killer.kills = component->Kills();
        ++story_.deaths;
        EventRecord death{now, "death", "", object->Name()};
        death.position = player_ ? player_->GetTransform().Position() : object->GetTransform().Position();
        Write(death);
    }
}

void RunRecorder::Finish() {
    Write(EndRecord{world_.GetTime().now, static_cast<long long>(world_.GetTime().frameCount)});
}

template <typename TraceRecord>
void RunRecorder::Write(const TraceRecord& record) {
    if (trace_ == nullptr) return;
    line_.clear();
    gw::Write(line_, record);
    line_ += '\n';
    trace_->write(line_.data(), std::streamsize(line_.size()));
}

}  // namespace gw
