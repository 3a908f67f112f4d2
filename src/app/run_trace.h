#pragma once

#include <array>
#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"

namespace gw {

// What a map needs of a run, read back from the JSON lines `grimwalk sim --trace` writes. Records and keys
// it does not know are skipped, so older and newer traces both read.
struct RunTrace {
    using Triangle = std::array<Vec3, 3>;

    // A static collider: a box (full extents, centred, turned by Euler degrees) or a mesh of triangles.
    struct Geometry {
        std::string name, layer;
        bool box = true;
        Vec3 size{0}, position{0}, rotation{0};
        std::vector<Triangle> triangles;
    };
    struct Path {
        std::string name;
        std::vector<Vec3> waypoints;
    };
    struct HidingSpot {
        std::string npc, name;
        Vec3 position{0};
    };
    struct Npc {
        std::string name, path;  // path: the object path frame records use
    };
    struct Scene {
        bool given = false;  // traces from before the run recorder have no scene record
        std::string name;
        long long seed = 0;
        double fps = 0;
        std::vector<Geometry> geometry;
        std::vector<Triangle> navmesh;
        std::vector<Path> paths;
        std::vector<HidingSpot> hidingSpots;
        std::vector<Npc> npcs;
        std::string player;
    };
    struct Sample {
        long long frame = 0;
        double t = 0;
        Vec3 position{0};
        float heading = 0;  // degrees about +y; 90 faces +x
    };
    struct Activity {
        double t = 0;
        std::string npc, activity;
    };
    struct Event {
        double t = 0;
        std::string kind, npc, target;  // kind: spotted, call, arrival, death or one not known yet
        Vec3 position{0};
        float heading = 0, viewRadius = 0, viewAngle = 0;
    };
    struct Line {
        double t = 0;
        Vec3 from{0}, to{0};
        Color color{1, 1, 1, 1};
        float duration = 0;
    };

    Scene scene;
    std::map<std::string, std::vector<Sample>> trails;  // by object path, in frame order
    std::vector<Activity> activities;
    std::vector<Event> events;
    std::vector<Line> lines;
    bool ended = false;  // an end record was read; a run that failed has none
    double endTime = 0;  // of the end record, else of the last record
    long long frames = 0;
};

// Reads a trace; name is what error lines call the input. On a bad line, error is "NAME:LINE: message"
// and the result is false.
bool ParseRunTrace(std::istream& in, const std::string& name, RunTrace& trace, std::string& error);
bool ReadRunTrace(const std::filesystem::path& file, RunTrace& trace, std::string& error);

}  // namespace gw
