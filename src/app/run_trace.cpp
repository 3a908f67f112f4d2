/*
 * Reads a trace of JSON lines into a RunTrace. ParseRunTrace takes the input line by line and
 * hands each parsed record to ReadRecord, which picks a reader by the record's type; the readers
 * append to the shared trace. The small accessors check types and ranges and throw BadRecord,
 * which ParseRunTrace turns into an error with the input's name and line number. Order matters,
 * because a record without a time or a frame number takes it from what was read before.
 */
#include "app/run_trace.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace gw {

namespace {

using Json = nlohmann::json;

// A record that is JSON but not what its type promises; the message names the key.
struct BadRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Null means the key is absent. A key holding a JSON null still gives a pointer, and so fails the
// callers' type checks instead of counting as missing. The pointer is into the record and lives no
// longer than it.
const Json* Find(const Json& record, const char* key) {
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// The fallback is for a missing key only; a value of another type is an error.
double Number(const Json& record, const char* key, double fallback = 0) {
    const Json* value = Find(record, key);
    if (!value) return fallback;
    if (!value->is_number()) throw BadRecord(fmt::format("'{}' must be a number", key));
    return value->get<double>();
}

// Converting an out-of-range double is undefined, so a trace's numbers are checked before they narrow.
float Narrow(double value, const std::string& what) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(std::abs(value) <= 1e7)) throw BadRecord(fmt::format("'{}' is out of range", what));
    return static_cast<float>(value);
}

float Float(const Json& record, const char* key) {
    return Narrow(Number(record, key), key);
}

long long Integer(const Json& record, const char* key, double fallback = 0) {
    const double value = Number(record, key, fallback);
    // The limit lies within long long and below 2^53, up to which a double holds every whole
    // number exactly. The cast then drops any fraction: 2.9 becomes 2.
    if (!(std::abs(value) <= 1e15)) throw BadRecord(fmt::format("'{}' is out of range", key));
    return static_cast<long long>(value);
}

// Required asks only that the key is there: an empty string passes. For an optional key, missing
// and empty look the same to the caller.
std::string Text(const Json& record, const char* key, bool required = false) {
    const Json* value = Find(record, key);
    if (!value) {
        if (required) throw BadRecord(fmt::format("'{}' is missing", key));
        return {};
    }
    if (!value->is_string()) throw BadRecord(fmt::format("'{}' must be a string", key));
    return value->get<std::string>();
}

Vec3 ToPoint(const Json& value, const std::string& what) {
    // The size test has to come first, since indexing a const JSON array past its end is
    // undefined.
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        throw BadRecord(fmt::format("'{}' must be 3 numbers", what));
    return {Narrow(value[0].get<double>(), what), Narrow(value[1].get<double>(), what),
            Narrow(value[2].get<double>(), what)};
}

Vec3 Point(const Json& record, const char* key, bool required = false) {
    const Json* value = Find(record, key);
    if (!value) {
        if (required) throw BadRecord(fmt::format("'{}' is missing", key));
        return Vec3(0);
    }
    return ToPoint(*value, key);
}

// A missing list is an empty one.
const Json& List(const Json& record, const char* key) {
    // Static, because the function returns a reference that must outlive the call.
    static const Json empty = Json::array();
    const Json* value = Find(record, key);
    if (!value) return empty;
    if (!value->is_array()) throw BadRecord(fmt::format("'{}' must be a list", key));
    return *value;
}

// Gives back its own argument, so a loop can check an item and bind it in one step.
const Json& Object(const Json& value, const std::string& what) {
    if (!value.is_object()) throw BadRecord(fmt::format("'{}' must be an object", what));
    return value;
}

RunTrace::Triangle ReadTriangle(const Json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 3) throw BadRecord(fmt::format("'{}' must be 3 points", what));
    return {ToPoint(value[0], what), ToPoint(value[1], what), ToPoint(value[2], what)};
}

std::vector<RunTrace::Triangle> Triangles(const Json& record, const char* key) {
    std::vector<RunTrace::Triangle> triangles;
    for (const Json& triangle : List(record, key))
        triangles.push_back(ReadTriangle(triangle, key));
    return triangles;
}

void ReadScene(const Json& record, RunTrace::Scene& scene) {
    scene.given = true;
    scene.name = Text(record, "name");
    scene.seed = Integer(record, "seed");
    scene.fps = Number(record, "fps");
    for (const Json& item : List(record, "geometry")) {
        const Json& g = Object(item, "geometry");
        RunTrace::Geometry geometry{Text(g, "name"), Text(g, "layer")};
        // The key alone decides: even an empty triangle list makes a mesh. Without it the item is
        // a box, which must have a size, while position and rotation default to zero.
        if (Find(g, "triangles")) {
            geometry.box = false;
            geometry.triangles = Triangles(g, "triangles");
        } else {
            geometry.size = Point(g, "size", true);
            geometry.position = Point(g, "position");
            geometry.rotation = Point(g, "rotation");
        }
        scene.geometry.push_back(std::move(geometry));
    }
    scene.navmesh = Triangles(record, "navmesh");
    for (const Json& item : List(record, "paths")) {
        const Json& p = Object(item, "paths");
        RunTrace::Path path{Text(p, "name")};
        for (const Json& waypoint : List(p, "waypoints"))
            path.waypoints.push_back(ToPoint(waypoint, "waypoints"));
        scene.paths.push_back(std::move(path));
    }
    for (const Json& item : List(record, "hidingSpots")) {
        const Json& h = Object(item, "hidingSpots");
        scene.hidingSpots.push_back({Text(h, "npc"), Text(h, "name"), Point(h, "position", true)});
    }
    for (const Json& item : List(record, "npcs")) {
        const Json& n = Object(item, "npcs");
        RunTrace::Npc npc{Text(n, "name", true), Text(n, "path")};
        // Trails are keyed by object path, so an NPC without one is looked up by its name.
        if (npc.path.empty()) npc.path = npc.name;
        scene.npcs.push_back(std::move(npc));
    }
    scene.player = Text(record, "player");
}

void ReadFrame(const Json& record, double t, RunTrace& trace) {
    // A frame without a number follows the highest so far: after 12 it is 13. The maximum below
    // keeps a lower number from taking the count back.
    const auto frame = Integer(record, "frame", double(trace.frames + 1));
    trace.frames = std::max(trace.frames, frame);
    for (const Json& item : List(record, "objects")) {
        const Json& object = Object(item, "objects");
        RunTrace::Sample sample{frame, t, Point(object, "position", true)};
        // Only the turn about y is kept, but the rotation must still be three valid numbers.
        // Without one the heading stays 0.
        if (const Json* rotation = Find(object, "rotation"))
            sample.heading = ToPoint(*rotation, "rotation").y;
        trace.trails[Text(object, "path", true)].push_back(sample);
    }
}

// Only the kind is required, and it is kept as text, so an unfamiliar kind is stored rather than
// refused.
void ReadEvent(const Json& record, double t, RunTrace& trace) {
    RunTrace::Event event{t, Text(record, "kind", true), Text(record, "npc"), Text(record, "target")};
    event.position = Point(record, "position");
    event.heading = Float(record, "heading");
    event.viewRadius = Float(record, "viewRadius");
    event.viewAngle = Float(record, "viewAngle");
    trace.events.push_back(std::move(event));
}

void ReadLine(const Json& record, double t, RunTrace& trace) {
    RunTrace::Line line{t, Point(record, "from", true), Point(record, "to", true)};
    if (const Json* color = Find(record, "color")) {
        // This bound also protects the four-element array that the loop below fills.
        if (!color->is_array() || color->size() < 3 || color->size() > 4)
            throw BadRecord("'color' must be 3 or 4 numbers");
        // Starting from ones leaves alpha at 1 when three numbers are given: [1, 0, 0] becomes 1,
        // 0, 0, 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < color->size(); ++i) {
            if (!(*color)[i].is_number()) throw BadRecord("'color' must be 3 or 4 numbers");
            c[i] = Narrow((*color)[i].get<double>(), "color");
        }
        line.color = {c[0], c[1], c[2], c[3]};
    }
    line.duration = Float(record, "duration");
    trace.lines.push_back(line);
}

void ReadRecord(const Json& record, RunTrace& trace) {
    if (!record.is_object()) throw BadRecord("expected a JSON object");
    const Json* typeValue = Find(record, "type");
    if (!typeValue || !typeValue->is_string()) return;  // not a record of ours
    const std::string type = typeValue->get<std::string>();
    // A record without a time counts as happening at the latest time read so far.
    const double t = Number(record, "t", trace.endTime);
    if (type == "scene") {
        ReadScene(record, trace.scene);
        // Returns early, so a scene record's time does not move the end of the run.
        return;
    }
    if (type == "frame") {
        ReadFrame(record, t, trace);
    } else if (type == "activity") {
        trace.activities.push_back({t, Text(record, "npc", true), Text(record, "activity", true)});
    } else if (type == "event") {
        ReadEvent(record, t, trace);
    } else if (type == "line") {
        ReadLine(record, t, trace);
    } else if (type == "end") {
        trace.ended = true;
        // The end record can raise the frame count but not lower it; without the key it counts as
        // 0 and changes nothing.
        trace.frames = std::max(trace.frames, Integer(record, "frames"));
    } else if (type != "log") {
        return;
    }
    // The latest time wins, not the last one read: 4.0 after 5.0 leaves 5.0.
    trace.endTime = std::max(trace.endTime, t);
}

}  // namespace

// Starts from an empty trace and stops at the first bad line. After a failure the trace still
// holds what was read up to then, so use it only when the result is true. The error is left alone
// on success.
bool ParseRunTrace(std::istream& in, const std::string& name, RunTrace& trace, std::string& error) {
    trace = RunTrace{};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines are skipped, so that the number in an error matches the line
        // in the file.
        ++number;
        // getline removes only the line feed, so a line ending in CR LF keeps its carriage return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        // With exceptions off, bad syntax comes back as a discarded value, which is tested next.
        const Json record = Json::parse(line, nullptr, false);
        if (record.is_discarded()) {
            error = fmt::format("{}:{}: not a JSON line", name, number);
            return false;
        }
        try {
            ReadRecord(record, trace);
        } catch (const BadRecord& e) {
            // For an object, ReadRecord throws only once it has found the type to be a string, so
            // reading it as one here cannot fail.
            const Json* type = record.is_object() ? Find(record, "type") : nullptr;
            error = fmt::format("{}:{}: {}{}", name, number,
                                type ? type->get<std::string>() + " record: " : "", e.what());
            return false;
        }
    }
    // Only input without a single line is empty; blank lines alone are counted and give an empty
    // trace.
    if (number == 0) {
        error = fmt::format("{}: the trace is empty", name);
        return false;
    }
    return true;
}

bool ReadRunTrace(const std::filesystem::path& file, RunTrace& trace, std::string& error) {
    std::ifstream in(file);
    std::error_code ignored;
    // On some platforms a folder opens as a stream without an error, hence the separate test. The
    // error code overload keeps that test from throwing.
    if (!in || std::filesystem::is_directory(file, ignored)) {
        error = fmt::format("{}: cannot read the file", file.string());
        return false;
    }
    return ParseRunTrace(in, file.string(), trace, error);
}

}  // namespace gw
