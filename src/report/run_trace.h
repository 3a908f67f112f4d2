#pragma once

#include <filesystem>
#include <istream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/trace/trace_records.h"
#include "platform/math.h"

namespace gw {

// What a map needs of a run, read back from the JSON lines `grimwalk sim --trace` writes. Records and keys
// it does not know are skipped, so older and newer traces both read.
struct RunTrace {
    using Triangle = TraceTriangle;
    using Geometry = TraceGeometry;
    using Path = TracePath;
    using HidingSpot = TraceHidingSpot;
    using Npc = TraceNpc;
    using Trigger = TraceTrigger;
    using Prop = TraceProp;
    struct Scene : SceneRecord {
        bool given = false;  // traces from before the run recorder have no scene record
    };
    // A scene loaded during the run, from the time t on.
    struct LaterScene : SceneRecord {
        double t = 0;
    };
    struct Sample {
        long long frame = 0;
        double t = 0;
        Vec3 position{0};
        float heading = 0;  // degrees about +y; 90 faces +x
    };
    using Activity = ActivityRecord;
    using Event = EventRecord;  // kind: spotted, call, arrival, death, ... or one not known yet
    using Line = LineRecord;
    // A lamp or a sprite of the scene: where it was last, what it last showed, and the light's range of
    // intensities over the run.
    struct Scenery {
        Vec3 position{0};
        double since = 0;  // the time of the first frame with it
        std::optional<TraceSprite> sprite;
        std::optional<TraceLight> light;
        float dimmest = 0, brightest = 0;
    };

    Scene scene;  // the map's: the first
    std::vector<LaterScene> laterScenes;
    std::map<std::string, std::vector<Sample>> trails;  // by object path, in frame order
    std::vector<Activity> activities;
    std::vector<Event> events;
    std::vector<Line> lines;
    std::map<std::string, Scenery> scenery;  // by object path: the traced lights and sprite renderers
    // When a scene loaded in place of the map's: the trails stop there, and what happens later happens
    // elsewhere.
    double sceneEnd = std::numeric_limits<double>::infinity();
    double sceneAdded = std::numeric_limits<double>::infinity();  // when a scene first loaded beside it
    double sceneStart = 0;  // of a scene's part of a run: when its scene replaced the one before
    bool ended = false;     // an end record was read; a run that failed has none
    double endTime = 0;     // of the end record, else of the last record
    long long frames = 0;
};

// Reads a trace; name is what error lines call the input. On a bad line, error is "NAME:LINE: message"
// and the result is false.
bool ParseRunTrace(std::istream& in, const std::string& name, RunTrace& trace, std::string& error);
bool ReadRunTrace(const std::filesystem::path& file, RunTrace& trace, std::string& error);

// Each scene's part of a run: the first scene's, then one for each scene that took over, loaded in place
// of the one before or added before that one was unloaded (as behind a loading screen), from the frame
// it took over in to the next one's. Each part's later scenes start with the scene
// that replaced its own.
bool ParseRunTraceParts(std::istream& in, const std::string& name, std::vector<RunTrace>& parts,
                        std::string& error);
bool ReadRunTraceParts(const std::filesystem::path& file, std::vector<RunTrace>& parts, std::string& error);

}  // namespace gw
