#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace gw {

// The records of a run trace (docs/trace-format.md), each described once by its keys, which both its
// writing and its reading follow, so that the engine's trace writer, the run recorder of `grimwalk sim`
// and the reader of `grimwalk map` share one format. Write appends the record as one JSON object without
// its line end. Read takes a parsed JSON object: keys it does not know are skipped, a missing optional key
// leaves its field as it was (callers preset what a missing key means), and a key of the wrong kind throws
// TraceRecordError naming the key.

struct TraceRecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using TraceTriangle = std::array<Vec3, 3>;

// A static collider: a box (full extents, centred on position, turned by Euler degrees) or a mesh of
// triangles in world space.
struct TraceGeometry {
    std::string name, layer;
    bool box = true;
    Vec3 size{0}, position{0}, rotation{0};
    std::vector<TraceTriangle> triangles;

    bool operator==(const TraceGeometry&) const = default;
};
struct TracePath {
    std::string name;
    std::vector<Vec3> waypoints;

    bool operator==(const TracePath&) const = default;
};
struct TraceHidingSpot {
    std::string npc, name;
    Vec3 position{0};

    bool operator==(const TraceHidingSpot&) const = default;
};
struct TraceNpc {
    std::string name, path;  // path: the object path frame records use; read as the name when missing

    bool operator==(const TraceNpc&) const = default;
};
// A trigger volume where its scene put it: a box (full extents, centred on position, turned by Euler
// degrees), a sphere (radius about position) or a capsule (radius about the segment from..to).
struct TraceTrigger {
    enum class Shape { Box, Sphere, Capsule };
    friend constexpr auto EnumNames(Shape) {
        return std::array<std::string_view, 3>{"box", "sphere", "capsule"};
    }
    std::string name, path;  // its object's
    Shape shape = Shape::Box;
    Vec3 size{0}, position{0}, rotation{0};
    float radius = 0;
    Vec3 from{0}, to{0};

    bool operator==(const TraceTrigger&) const = default;
};
// Something the player deals with, by the kind of its marker on the map (note, keypad, trap, ...).
struct TraceProp {
    std::string name, path, kind;
    Vec3 position{0};

    bool operator==(const TraceProp&) const = default;
};

// Before the first frame: the level, its walkable triangles, paths, hiding spots, who is who, the trigger
// volumes and the props. A scene loaded later has one of its own, listing what came with it.
struct SceneRecord {
    std::string name;
    long long seed = 0;
    double fps = 0;
    std::vector<TraceGeometry> geometry;
    std::vector<TraceTriangle> navmesh;
    std::vector<TracePath> paths;
    std::vector<TraceHidingSpot> hidingSpots;
    std::vector<TraceNpc> npcs;
    std::string player;
    std::vector<TraceTrigger> triggers;
    std::vector<TraceProp> props;

    bool operator==(const SceneRecord&) const = default;
};

// What a sprite renderer shows: its sprite's name (empty for none), its tint and its mirroring.
struct TraceSprite {
    std::string name;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;

    bool operator==(const TraceSprite&) const = default;
};
struct TraceLight {
    float intensity = 0, range = 0;
    Color color{1, 1, 1, 1};

    bool operator==(const TraceLight&) const = default;
};
struct TraceScreen {
    int width = 0, height = 0;
    bool fullScreen = false;

    bool operator==(const TraceScreen&) const = default;
};

struct FrameObject {
    std::string path;
    Vec3 position{0}, rotation{0};    // rotation in Euler degrees
    std::optional<float> alpha;       // UI groups
    std::optional<std::string> text;  // text labels
    std::optional<float> fontSize;    // text labels
    std::optional<TraceSprite> sprite;
    std::optional<TraceLight> light;
    std::optional<Color> image;  // a UI image's tint
    std::optional<bool> on;      // UI toggles
    std::optional<float> value;  // UI sliders

    bool operator==(const FrameObject&) const = default;
};
// One per frame: the traced objects where they are, the ambient light and the screen.
struct FrameRecord {
    long long frame = 0;
    float t = 0;
    std::vector<FrameObject> objects;
    std::optional<Color> ambient;
    std::optional<TraceScreen> screen;

    bool operator==(const FrameRecord&) const = default;
};

struct LogRecord {
    float t = 0;
    std::string level, text;

    bool operator==(const LogRecord&) const = default;
};

// A debug line, shown from t for duration seconds.
struct LineRecord {
    float t = 0;
    Vec3 from{0}, to{0};
    Color color{1, 1, 1, 1};
    float duration = 0;

    bool operator==(const LineRecord&) const = default;
};

// An NPC's activity from t on: calm, chasing, fleeing, hiding or spraying.
struct ActivityRecord {
    float t = 0;
    std::string npc, activity;

    bool operator==(const ActivityRecord&) const = default;
};

// What happened at t. A sighting ("spotted") has the NPC, its target and its view cone; The Call ("call")
// the NPC and where it stood; the police's arrival ("arrival") the player's position. Other kinds read
// with what they carry; docs/trace-format.md lists them.
struct EventRecord {
    float t = 0;
    std::string kind, npc, target;
    Vec3 position{0};
    float heading = 0, viewRadius = 0, viewAngle = 0;

    bool operator==(const EventRecord&) const = default;
};

// What the bonk hand holds from t on, and the sprite it shows.
struct HandRecord {
    float t = 0;
    std::string hand, state, sprite;

    bool operator==(const HandRecord&) const = default;
};

// The last line of a run that ended.
struct EndRecord {
    float t = 0;
    long long frames = 0;

    bool operator==(const EndRecord&) const = default;
};

void Write(std::string& out, const SceneRecord& record);
void Read(const nlohmann::json& json, SceneRecord& record);
void Write(std::string& out, const FrameRecord& record);
void Read(const nlohmann::json& json, FrameRecord& record);
void Write(std::string& out, const LogRecord& record);
void Read(const nlohmann::json& json, LogRecord& record);
void Write(std::string& out, const LineRecord& record);
void Read(const nlohmann::json& json, LineRecord& record);
void Write(std::string& out, const ActivityRecord& record);
void Read(const nlohmann::json& json, ActivityRecord& record);
void Write(std::string& out, const EventRecord& record);
void Read(const nlohmann::json& json, EventRecord& record);
void Write(std::string& out, const HandRecord& record);
void Read(const nlohmann::json& json, HandRecord& record);
void Write(std::string& out, const EndRecord& record);
void Read(const nlohmann::json& json, EndRecord& record);

}  // namespace gw
