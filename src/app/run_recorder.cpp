#include "app/run_recorder.h"

#include <fmt/format.h>

#include <iterator>
#include <utility>

#include "behaviours/ai_behaviour.h"
#include "behaviours/ai_behaviour_chase.h"
#include "behaviours/ai_behaviour_flee.h"
#include "behaviours/ai_behaviour_hide.h"
#include "behaviours/ai_mace.h"
#include "behaviours/police_manager.h"
#include "engine/core/scene_system.h"
#include "engine/files/json_text.h"
#include "engine/navigation/detour_navigation.h"
#include "navigation/ai_navigation.h"
#include "navigation/path.h"
#include "navigation/path_waypoint.h"
#include "perception/line_of_sight.h"
#include "platform/first_person_controller.h"
#include "platform/world.h"

namespace gw {

namespace {

// What one behaviour has the NPC doing: "calm", "chasing", "fleeing" or "hiding" (running to a spot
// or cowering there).
std::string_view ActivityOfBehaviour(const AIBehaviour& behaviour) {
    if (const auto* chase = dynamic_cast<const AIBehaviour_Chase*>(&behaviour))
        return chase->Chasing() ? "chasing" : "calm";
    if (const auto* flee = dynamic_cast<const AIBehaviour_Flee*>(&behaviour))
        return flee->Fleeing() ? "fleeing" : "calm";
    if (const auto* hide = dynamic_cast<const AIBehaviour_Hide*>(&behaviour))
        return hide->Hiding() ? "hiding" : "calm";
    return "calm";
}

bool HasCalledThePolice(const AIBehaviour& behaviour) {
    if (const auto* flee = dynamic_cast<const AIBehaviour_Flee*>(&behaviour)) return flee->PoliceCalled();
    if (const auto* hide = dynamic_cast<const AIBehaviour_Hide*>(&behaviour)) return hide->PoliceCalled();
    return false;
}

void AppendVec(std::string& out, Vec3 v) {
    fmt::format_to(std::back_inserter(out), "[{},{},{}]", v.x, v.y, v.z);
}

void AppendTriangle(std::string& out, const std::array<Vec3, 3>& triangle) {
    out += '[';
    for (size_t k = 0; k < 3; ++k) {
        if (k > 0) out += ',';
        AppendVec(out, triangle[k]);
    }
    out += ']';
}

std::string LayerName(const GameConfig& game, int layer) {
    for (const auto& [name, index] : game.layers)
        if (index == layer) return name;
    return std::to_string(layer);
}

// Separates the items of a JSON list as they are appended.
struct ListComma {
    bool first = true;
    void operator()(std::string& out) {
        if (!first) out += ',';
        first = false;
    }
};

}  // namespace

RunRecorder::RunRecorder(World& world, SceneSystem& scenes, DetourNavigation& navigation,
                         const GameConfig& game, SceneInfo scene, std::ostream* trace)
    : world_(world), trace_(trace) {
    world_.VisitObjects([&](SceneObject& object) {
        if (object.Get<AINavigation>() != nullptr) npcs_.push_back({Ref<SceneObject>(object), object.Name()});
    });
    if (const FirstPersonController* player = world_.FindFirst<FirstPersonController>())
        player_ = player->GetObject();
    if (trace_ != nullptr) WriteScene(scenes, navigation, game, scene);
}

void RunRecorder::WriteScene(SceneSystem& scenes, DetourNavigation& navigation, const GameConfig& game,
                             const SceneInfo& scene) {
    line_.clear();
    line_ += R"({"type":"scene","name":)";
    AppendJsonString(line_, scene.name);
    fmt::format_to(std::back_inserter(line_), R"(,"seed":{},"fps":{},"geometry":[)", scene.seed, scene.fps);
    ListComma shapes;
    if (const SceneContents* contents = scenes.Contents(scenes.ActiveSceneBuildIndex())) {
        for (const LevelShape& shape : contents->geometry) {
            shapes(line_);
            line_ += R"({"name":)";
            AppendJsonString(line_, shape.name);
            line_ += R"(,"layer":)";
            AppendJsonString(line_, LayerName(game, shape.layer));
            if (shape.kind == LevelShape::Kind::Box) {
                line_ += R"(,"size":)";
                AppendVec(line_, shape.size);
                line_ += R"(,"position":)";
                AppendVec(line_, shape.position);
                line_ += R"(,"rotation":)";
                AppendVec(line_, EulerAngles(shape.rotation));
            } else {
                line_ += R"(,"triangles":[)";
                ListComma triangles;
                for (size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
                    std::array<Vec3, 3> triangle;
                    for (size_t k = 0; k < 3; ++k)
                        triangle[k] = shape.position +
                                      Rotate(shape.rotation, shape.vertices[size_t(shape.triangles[i + k])]);
                    triangles(line_);
                    AppendTriangle(line_, triangle);
                }
                line_ += ']';
            }
            line_ += '}';
        }
    }
    line_ += R"(],"navmesh":[)";
    ListComma triangles;
    for (const std::array<Vec3, 3>& triangle : navigation.Triangles()) {
        triangles(line_);
        AppendTriangle(line_, triangle);
    }
    line_ += R"(],"paths":[)";
    ListComma paths;
    ListComma spots;
    std::string hiding;
    world_.VisitObjects([&](SceneObject& object) {
        if (const Path* path = object.Get<Path>()) {
            paths(line_);
            line_ += R"({"name":)";
            AppendJsonString(line_, object.Name());
            line_ += R"(,"waypoints":[)";
            ListComma points;
            for (const Ref<PathWaypoint>& waypoint : path->Waypoints) {
                if (!waypoint) continue;
                points(line_);
                AppendVec(line_, waypoint->GetTransform().Position());
            }
            line_ += "]}";
        }
        if (const AIBehaviour_Hide* hider = object.Get<AIBehaviour_Hide>()) {
            for (const Ref<Transform>& spot : hider->hidingSpots) {
                if (!spot) continue;
                spots(hiding);
                hiding += R"({"npc":)";
                AppendJsonString(hiding, object.Name());
                hiding += R"(,"name":)";
                AppendJsonString(hiding, spot->Name());
                hiding += R"(,"position":)";
                AppendVec(hiding, spot->Position());
                hiding += '}';
            }
        }
    });
    line_ += R"(],"hidingSpots":[)" + hiding + R"(],"npcs":[)";
    ListComma npcs;
    for (const Npc& npc : npcs_) {
        npcs(line_);
        line_ += R"({"name":)";
        AppendJsonString(line_, npc.name);
        line_ += R"(,"path":)";
        AppendJsonString(line_, npc.object->Path());
        line_ += '}';
    }
    line_ += R"(],"player":)";
    AppendJsonString(line_, player_ ? player_->Path() : "");
    line_ += '}';
    Write(line_);
}

std::string RunRecorder::ActivityOf(const SceneObject& npc) const {
    if (const AIMace* mace = npc.Get<AIMace>(); mace != nullptr && mace->usingMace()) return "spraying";
    for (const auto& component : npc.Components()) {
        const auto* behaviour = dynamic_cast<const AIBehaviour*>(component.get());
        if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
        const std::string_view activity = ActivityOfBehaviour(*behaviour);
        if (activity != "calm") return std::string(activity);
    }
    return "calm";
}

void RunRecorder::Record() {
    const bool first = world_.GetTime().frameCount == 1;
    for (Npc& npc : npcs_) {
        if (first && trace_ != nullptr) {
            line_.clear();
            line_ += R"({"type":"activity","t":0,"npc":)";
            AppendJsonString(line_, npc.name);
            line_ += R"(,"activity":"calm"})";
            Write(line_);
        }
        Observe(npc);
    }
    const PoliceManager* police = PoliceManager::Instance(world_).Get();
    if (police != nullptr && police->PoliceArrived() && !story_.policeArrived) {
        story_.policeArrived = true;
        story_.arrivalTime = world_.GetTime().now;
        line_.clear();
        fmt::format_to(std::back_inserter(line_), R"({{"type":"event","t":{},"kind":"arrival","position":)",
                       world_.GetTime().now);
        AppendVec(line_, player_ ? player_->GetTransform().Position() : Vec3(0));
        line_ += '}';
        Write(line_);
    }
}

void RunRecorder::Observe(Npc& npc) {
    const SceneObject* object = npc.object.Get();
    if (object == nullptr) return;
    const float now = world_.GetTime().now;
    std::string activity = ActivityOf(*object);
    if (activity != npc.activity) {
        if (npc.activity == "calm") {
            ++story_.sightings;
            if (const LineOfSight* sight = object->Get<LineOfSight>()) {
                const Transform* target = sight->ClosestTarget();
                line_.clear();
                fmt::format_to(std::back_inserter(line_),
                               R"({{"type":"event","t":{},"kind":"spotted","npc":)", now);
                AppendJsonString(line_, npc.name);
                line_ += R"(,"target":)";
                AppendJsonString(line_, target != nullptr ? target->Name() : "");
                line_ += R"(,"position":)";
                AppendVec(line_, sight->GetTransform().Position());
                fmt::format_to(std::back_inserter(line_), R"(,"heading":{},"viewRadius":{},"viewAngle":{}}})",
                               sight->GetTransform().EulerAngles().y, sight->viewRadius, sight->viewAngle);
                Write(line_);
            }
        }
        if (activity == "fleeing") ++story_.flights;
        if (activity == "hiding") ++story_.hides;
        line_.clear();
        fmt::format_to(std::back_inserter(line_), R"({{"type":"activity","t":{},"npc":)", now);
        AppendJsonString(line_, npc.name);
        line_ += R"(,"activity":)";
        AppendJsonString(line_, activity);
        line_ += '}';
        Write(line_);
        npc.activity = std::move(activity);
    }
    if (npc.called) return;
    for (const auto& component : object->Components()) {
        const auto* behaviour = dynamic_cast<const AIBehaviour*>(component.get());
        if (behaviour == nullptr || !HasCalledThePolice(*behaviour)) continue;
        npc.called = true;
        if (story_.policeCalls++ == 0) story_.firstCallTime = now;
        line_.clear();
        fmt::format_to(std::back_inserter(line_), R"({{"type":"event","t":{},"kind":"call","npc":)", now);
        AppendJsonString(line_, npc.name);
        line_ += R"(,"position":)";
        AppendVec(line_, object->GetTransform().Position());
        line_ += '}';
        Write(line_);
        break;
    }
}

void RunRecorder::Finish() {
    line_.clear();
    fmt::format_to(std::back_inserter(line_), R"({{"type":"end","t":{},"frames":{}}})", world_.GetTime().now,
                   world_.GetTime().frameCount);
    Write(line_);
}

void RunRecorder::Write(const std::string& line) {
    if (trace_ == nullptr) return;
    trace_->write(line.data(), std::streamsize(line.size()));
    trace_->put('\n');
}

}  // namespace gw
