#include "engine/trace/trace_records.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/files/json_text.h"

namespace gw {

namespace {

using Json = nlohmann::json;

// Writing: numbers in their shortest form, strings escaped, lists without spaces.

void Append(std::string& out, Vec3 v) {
    fmt::format_to(std::back_inserter(out), "[{},{},{}]", v.x, v.y, v.z);
}

void Append(std::string& out, const TraceTriangle& triangle) {
    out += '[';
    for (size_t k = 0; k < 3; ++k) {
        if (k > 0) out += ',';
        Append(out, triangle[k]);
    }
    out += ']';
}

// Appends `"key":` and the value.
void Key(std::string& out, const char* key) {
    fmt::format_to(std::back_inserter(out), R"(,"{}":)", key);
}

void Field(std::string& out, const char* key, std::string_view text) {
    Key(out, key);
    AppendJsonString(out, text);
}

void Field(std::string& out, const char* key, Vec3 v) {
    Key(out, key);
    Append(out, v);
}

template <typename Number>
void NumberField(std::string& out, const char* key, Number value) {
    fmt::format_to(std::back_inserter(out), R"(,"{}":{})", key, value);
}

void Field(std::string& out, const char* key, Color c) {
    fmt::format_to(std::back_inserter(out), R"(,"{}":[{},{},{},{}])", key, c.r, c.g, c.b, c.a);
}

void Field(std::string& out, const char* key, bool value) {
    fmt::format_to(std::back_inserter(out), R"(,"{}":{})", key, value);
}
// A pointer would otherwise take the bool overload.
void Field(std::string& out, const char* key, const char* text) = delete;

// Opens a record with its type and time.
void Open(std::string& out, const char* type, float t) {
    fmt::format_to(std::back_inserter(out), R"({{"type":"{}","t":{})", type, t);
}

template <typename Item, typename AppendItem>
void List(std::string& out, const char* key, const std::vector<Item>& items, AppendItem append) {
    Key(out, key);
    out += '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        append(items[i]);
    }
    out += ']';
}

// Reading. Converting an out-of-range double is undefined, so numbers are checked before they narrow.

const Json* Find(const Json& record, const char* key) {
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// Every finite float reads back, as the writer wrote it (a body that fell for an hour is 6e7 m down).
// The largest float is written as 3.4028235e+38, a little above it as a double.
float Narrow(double value, const char* what) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!(std::abs(value) <= 3.4028235e38)) throw TraceRecordError(fmt::format("'{}' is out of range", what));
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

// False when the key is missing, leaving value as it was.
bool ReadNumber(const Json& record, const char* key, double& value) {
    const Json* found = Find(record, key);
    if (!found) return false;
    if (!found->is_number()) throw TraceRecordError(fmt::format("'{}' must be a number", key));
    value = found->get<double>();
    return true;
}

void ReadNumber(const Json& record, const char* key, float& value) {
    if (double wide = 0; ReadNumber(record, key, wide)) value = Narrow(wide, key);
}

void ReadNumber(const Json& record, const char* key, long long& value) {
    double wide = 0;
    if (!ReadNumber(record, key, wide)) return;
    if (!(std::abs(wide) <= 1e15)) throw TraceRecordError(fmt::format("'{}' is out of range", key));
    value = static_cast<long long>(wide);
}

void ReadText(const Json& record, const char* key, std::string& text, bool required = false) {
    const Json* found = Find(record, key);
    if (!found) {
        if (required) throw TraceRecordError(fmt::format("'{}' is missing", key));
        return;
    }
    if (!found->is_string()) throw TraceRecordError(fmt::format("'{}' must be a string", key));
    text = found->get<std::string>();
}

Vec3 ToPoint(const Json& value, const char* what) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        throw TraceRecordError(fmt::format("'{}' must be 3 numbers", what));
    return {Narrow(value[0].get<double>(), what), Narrow(value[1].get<double>(), what),
            Narrow(value[2].get<double>(), what)};
}

void ReadPoint(const Json& record, const char* key, Vec3& point, bool required = false) {
    const Json* found = Find(record, key);
    if (!found) {
        if (required) throw TraceRecordError(fmt::format("'{}' is missing", key));
        return;
    }
    point = ToPoint(*found, key);
}

void ReadBool(const Json& record, const char* key, bool& value) {
    const Json* found = Find(record, key);
    if (!found) return;
    if (!found->is_boolean()) throw TraceRecordError(fmt::format("'{}' must be true or false", key));
    value = found->get<bool>();
}

void ReadColor(const Json& record, const char* key, Color& color) {
    const Json* found = Find(record, key);
    if (!found) return;
    if (!found->is_array() || found->size() != 4)
        throw TraceRecordError(fmt::format("'{}' must be 4 numbers", key));
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!(*found)[i].is_number()) throw TraceRecordError(fmt::format("'{}' must be 4 numbers", key));
        c[i] = Narrow((*found)[i].get<double>(), key);
    }
    color = {c[0], c[1], c[2], c[3]};
}

// A missing list is an empty one.
const Json& ListOf(const Json& record, const char* key) {
    static const Json empty = Json::array();
    const Json* found = Find(record, key);
    if (!found) return empty;
    if (!found->is_array()) throw TraceRecordError(fmt::format("'{}' must be a list", key));
    return *found;
}

const Json& Object(const Json& value, const char* what) {
    if (!value.is_object()) throw TraceRecordError(fmt::format("'{}' must be an object", what));
    return value;
}

TraceTriangle ToTriangle(const Json& value, const char* what) {
    if (!value.is_array() || value.size() != 3)
        throw TraceRecordError(fmt::format("'{}' must be 3 points", what));
    return {ToPoint(value[0], what), ToPoint(value[1], what), ToPoint(value[2], what)};
}

std::vector<TraceTriangle> Triangles(const Json& record, const char* key) {
    std::vector<TraceTriangle> triangles;
    for (const Json& triangle : ListOf(record, key))
        triangles.push_back(ToTriangle(triangle, key));
    return triangles;
}

void RequireObject(const Json& json) {
    if (!json.is_object()) throw TraceRecordError("expected a JSON object");
}

constexpr std::string_view kShapeNames[] = {"box", "sphere", "capsule"};

void WriteTrigger(std::string& out, const TraceTrigger& trigger) {
    out += R"({"name":)";
    AppendJsonString(out, trigger.name);
    Field(out, "path", trigger.path);
    Field(out, "shape", kShapeNames[size_t(trigger.shape)]);
    switch (trigger.shape) {
        case TraceTrigger::Shape::Box:
            Field(out, "size", trigger.size);
            Field(out, "position", trigger.position);
            Field(out, "rotation", trigger.rotation);
            break;
        case TraceTrigger::Shape::Sphere:
            Field(out, "position", trigger.position);
            NumberField(out, "radius", trigger.radius);
            break;
        case TraceTrigger::Shape::Capsule:
            Field(out, "from", trigger.from);
            Field(out, "to", trigger.to);
            NumberField(out, "radius", trigger.radius);
            break;
    }
    out += '}';
}

// False for a shape this reader does not know, which is skipped like an unknown key.
bool ReadTrigger(const Json& t, TraceTrigger& trigger) {
    ReadText(t, "name", trigger.name);
    ReadText(t, "path", trigger.path);
    if (trigger.path.empty()) trigger.path = trigger.name;
    std::string shape;
    ReadText(t, "shape", shape, true);
    const auto* known = std::find(std::begin(kShapeNames), std::end(kShapeNames), shape);
    if (known == std::end(kShapeNames)) return false;
    trigger.shape = TraceTrigger::Shape(known - std::begin(kShapeNames));
    if (trigger.shape == TraceTrigger::Shape::Box) {
        ReadPoint(t, "size", trigger.size, true);
        ReadPoint(t, "position", trigger.position);
        ReadPoint(t, "rotation", trigger.rotation);
        return true;
    }
    ReadNumber(t, "radius", trigger.radius);
    if (trigger.radius < 0) throw TraceRecordError("'radius' must not be negative");
    if (trigger.shape == TraceTrigger::Shape::Sphere) {
        ReadPoint(t, "position", trigger.position, true);
    } else {
        ReadPoint(t, "from", trigger.from, true);
        ReadPoint(t, "to", trigger.to, true);
    }
    return true;
}

}  // namespace

void Write(std::string& out, const SceneRecord& record) {
    out += R"({"type":"scene")";
    Field(out, "name", record.name);
    NumberField(out, "seed", record.seed);
    NumberField(out, "fps", record.fps);
    List(out, "geometry", record.geometry, [&](const TraceGeometry& g) {
        out += R"({"name":)";
        AppendJsonString(out, g.name);
        Field(out, "layer", g.layer);
        if (g.box) {
            Field(out, "size", g.size);
            Field(out, "position", g.position);
            Field(out, "rotation", g.rotation);
        } else {
            List(out, "triangles", g.triangles,
                 [&](const TraceTriangle& triangle) { Append(out, triangle); });
        }
        out += '}';
    });
    List(out, "navmesh", record.navmesh, [&](const TraceTriangle& triangle) { Append(out, triangle); });
    List(out, "paths", record.paths, [&](const TracePath& path) {
        out += R"({"name":)";
        AppendJsonString(out, path.name);
        List(out, "waypoints", path.waypoints, [&](Vec3 point) { Append(out, point); });
        out += '}';
    });
    List(out, "hidingSpots", record.hidingSpots, [&](const TraceHidingSpot& spot) {
        out += R"({"npc":)";
        AppendJsonString(out, spot.npc);
        Field(out, "name", spot.name);
        Field(out, "position", spot.position);
        out += '}';
    });
    List(out, "npcs", record.npcs, [&](const TraceNpc& npc) {
        out += R"({"name":)";
        AppendJsonString(out, npc.name);
        Field(out, "path", npc.path);
        out += '}';
    });
    Field(out, "player", record.player);
    List(out, "triggers", record.triggers, [&](const TraceTrigger& trigger) { WriteTrigger(out, trigger); });
    List(out, "props", record.props, [&](const TraceProp& prop) {
        out += R"({"name":)";
        AppendJsonString(out, prop.name);
        Field(out, "path", prop.path);
        Field(out, "kind", prop.kind);
        Field(out, "position", prop.position);
        out += '}';
    });
    out += '}';
}

void Read(const Json& json, SceneRecord& record) {
    RequireObject(json);
    ReadText(json, "name", record.name);
    ReadNumber(json, "seed", record.seed);
    ReadNumber(json, "fps", record.fps);
    for (const Json& item : ListOf(json, "geometry")) {
        const Json& g = Object(item, "geometry");
        TraceGeometry geometry;
        ReadText(g, "name", geometry.name);
        ReadText(g, "layer", geometry.layer);
        if (Find(g, "triangles")) {
            geometry.box = false;
            geometry.triangles = Triangles(g, "triangles");
        } else {
            ReadPoint(g, "size", geometry.size, true);
            ReadPoint(g, "position", geometry.position);
            ReadPoint(g, "rotation", geometry.rotation);
        }
        record.geometry.push_back(std::move(geometry));
    }
    record.navmesh = Triangles(json, "navmesh");
    for (const Json& item : ListOf(json, "paths")) {
        const Json& p = Object(item, "paths");
        TracePath path;
        ReadText(p, "name", path.name);
        for (const Json& waypoint : ListOf(p, "waypoints"))
            path.waypoints.push_back(ToPoint(waypoint, "waypoints"));
        record.paths.push_back(std::move(path));
    }
    for (const Json& item : ListOf(json, "hidingSpots")) {
        const Json& h = Object(item, "hidingSpots");
        TraceHidingSpot spot;
        ReadText(h, "npc", spot.npc);
        ReadText(h, "name", spot.name);
        ReadPoint(h, "position", spot.position, true);
        record.hidingSpots.push_back(std::move(spot));
    }
    for (const Json& item : ListOf(json, "npcs")) {
        const Json& n = Object(item, "npcs");
        TraceNpc npc;
        ReadText(n, "name", npc.name, true);
        ReadText(n, "path", npc.path);
        if (npc.path.empty()) npc.path = npc.name;
        record.npcs.push_back(std::move(npc));
    }
    ReadText(json, "player", record.player);
    for (const Json& item : ListOf(json, "triggers")) {
        TraceTrigger trigger;
        if (ReadTrigger(Object(item, "triggers"), trigger)) record.triggers.push_back(std::move(trigger));
    }
    for (const Json& item : ListOf(json, "props")) {
        const Json& p = Object(item, "props");
        TraceProp prop;
        ReadText(p, "name", prop.name);
        ReadText(p, "path", prop.path);
        if (prop.path.empty()) prop.path = prop.name;
        ReadText(p, "kind", prop.kind, true);
        ReadPoint(p, "position", prop.position, true);
        record.props.push_back(std::move(prop));
    }
}

void Write(std::string& out, const FrameRecord& record) {
    fmt::format_to(std::back_inserter(out), R"({{"type":"frame","frame":{},"t":{})", record.frame, record.t);
    List(out, "objects", record.objects, [&](const FrameObject& object) {
        out += R"({"path":)";
        AppendJsonString(out, object.path);
        Field(out, "position", object.position);
        Field(out, "rotation", object.rotation);
        if (object.alpha) NumberField(out, "alpha", *object.alpha);
        if (object.text) Field(out, "text", *object.text);
        if (object.fontSize) NumberField(out, "fontSize", *object.fontSize);
        if (const auto& sprite = object.sprite) {
            out += R"(,"sprite":{"name":)";
            AppendJsonString(out, sprite->name);
            Field(out, "color", sprite->color);
            Field(out, "flipX", sprite->flipX);
            Field(out, "flipY", sprite->flipY);
            out += '}';
        }
        if (const auto& light = object.light) {
            fmt::format_to(std::back_inserter(out), R"(,"light":{{"intensity":{})", light->intensity);
            NumberField(out, "range", light->range);
            Field(out, "color", light->color);
            out += '}';
        }
        if (object.image) Field(out, "image", *object.image);
        if (object.on) Field(out, "on", *object.on);
        if (object.value) NumberField(out, "value", *object.value);
        out += '}';
    });
    if (record.ambient) Field(out, "ambient", *record.ambient);
    if (const auto& screen = record.screen) {
        fmt::format_to(std::back_inserter(out), R"(,"screen":{{"width":{},"height":{})", screen->width,
                       screen->height);
        Field(out, "fullScreen", screen->fullScreen);
        out += '}';
    }
    out += '}';
}

void Read(const Json& json, FrameRecord& record) {
    RequireObject(json);
    ReadNumber(json, "frame", record.frame);
    ReadNumber(json, "t", record.t);
    for (const Json& item : ListOf(json, "objects")) {
        const Json& o = Object(item, "objects");
        FrameObject object;
        ReadText(o, "path", object.path, true);
        ReadPoint(o, "position", object.position, true);
        ReadPoint(o, "rotation", object.rotation);
        if (Find(o, "alpha")) ReadNumber(o, "alpha", object.alpha.emplace());
        if (Find(o, "text")) ReadText(o, "text", object.text.emplace());
        if (Find(o, "fontSize")) ReadNumber(o, "fontSize", object.fontSize.emplace());
        if (const Json* sprite = Find(o, "sprite")) {
            TraceSprite& s = object.sprite.emplace();
            ReadText(Object(*sprite, "sprite"), "name", s.name);
            ReadColor(*sprite, "color", s.color);
            ReadBool(*sprite, "flipX", s.flipX);
            ReadBool(*sprite, "flipY", s.flipY);
        }
        if (const Json* light = Find(o, "light")) {
            TraceLight& l = object.light.emplace();
            ReadNumber(Object(*light, "light"), "intensity", l.intensity);
            ReadNumber(*light, "range", l.range);
            ReadColor(*light, "color", l.color);
        }
        if (Find(o, "image")) ReadColor(o, "image", object.image.emplace());
        if (Find(o, "on")) ReadBool(o, "on", object.on.emplace());
        if (Find(o, "value")) ReadNumber(o, "value", object.value.emplace());
        record.objects.push_back(std::move(object));
    }
    if (Find(json, "ambient")) ReadColor(json, "ambient", record.ambient.emplace());
    if (const Json* screen = Find(json, "screen")) {
        TraceScreen& s = record.screen.emplace();
        double number = 0;
        for (const auto& [key, side] : {std::pair{"width", &s.width}, std::pair{"height", &s.height}}) {
            if (!ReadNumber(Object(*screen, "screen"), key, number)) continue;
            if (!(number >= 0 && number <= 1e6))
                throw TraceRecordError(fmt::format("'{}' is out of range", key));
            *side = int(number);
        }
        ReadBool(*screen, "fullScreen", s.fullScreen);
    }
}

void Write(std::string& out, const LogRecord& record) {
    Open(out, "log", record.t);
    Field(out, "level", record.level);
    Field(out, "text", record.text);
    out += '}';
}

void Read(const Json& json, LogRecord& record) {
    RequireObject(json);
    ReadNumber(json, "t", record.t);
    ReadText(json, "level", record.level);
    ReadText(json, "text", record.text);
}

void Write(std::string& out, const LineRecord& record) {
    Open(out, "line", record.t);
    Field(out, "from", record.from);
    Field(out, "to", record.to);
    const Color& c = record.color;
    fmt::format_to(std::back_inserter(out), R"(,"color":[{},{},{},{}])", c.r, c.g, c.b, c.a);
    NumberField(out, "duration", record.duration);
    out += '}';
}

void Read(const Json& json, LineRecord& record) {
    RequireObject(json);
    ReadNumber(json, "t", record.t);
    ReadPoint(json, "from", record.from, true);
    ReadPoint(json, "to", record.to, true);
    if (const Json* color = Find(json, "color")) {
        // Three numbers leave alpha opaque.
        if (!color->is_array() || color->size() < 3 || color->size() > 4)
            throw TraceRecordError("'color' must be 3 or 4 numbers");
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < color->size(); ++i) {
            if (!(*color)[i].is_number()) throw TraceRecordError("'color' must be 3 or 4 numbers");
            c[i] = Narrow((*color)[i].get<double>(), "color");
        }
        record.color = {c[0], c[1], c[2], c[3]};
    }
    ReadNumber(json, "duration", record.duration);
}

void Write(std::string& out, const ActivityRecord& record) {
    Open(out, "activity", record.t);
    Field(out, "npc", record.npc);
    Field(out, "activity", record.activity);
    out += '}';
}

void Read(const Json& json, ActivityRecord& record) {
    RequireObject(json);
    ReadNumber(json, "t", record.t);
    ReadText(json, "npc", record.npc, true);
    ReadText(json, "activity", record.activity, true);
}

void Write(std::string& out, const EventRecord& record) {
    Open(out, "event", record.t);
    Field(out, "kind", record.kind);
    const bool sighting = record.kind == "spotted";
    if (record.kind != "arrival") Field(out, "npc", record.npc);
    if (sighting || !record.target.empty()) Field(out, "target", record.target);  // a note read, a killer
    Field(out, "position", record.position);
    if (sighting) {
        NumberField(out, "heading", record.heading);
        NumberField(out, "viewRadius", record.viewRadius);
        NumberField(out, "viewAngle", record.viewAngle);
    }
    out += '}';
}

void Read(const Json& json, EventRecord& record) {
    RequireObject(json);
    ReadNumber(json, "t", record.t);
    ReadText(json, "kind", record.kind, true);
    ReadText(json, "npc", record.npc);
    ReadText(json, "target", record.target);
    ReadPoint(json, "position", record.position);
    ReadNumber(json, "heading", record.heading);
    ReadNumber(json, "viewRadius", record.viewRadius);
    ReadNumber(json, "viewAngle", record.viewAngle);
}

void Write(std::string& out, const HandRecord& record) {
    Open(out, "hand", record.t);
    Field(out, "hand", record.hand);
    Field(out, "state", record.state);
    Field(out, "sprite", record.sprite);
    out += '}';
}

void Read(const Json& json, HandRecord& record) {
    RequireObject(json);
    ReadNumber(json, "t", record.t);
    ReadText(json, "hand", record.hand, true);
    ReadText(json, "state", record.state, true);
    ReadText(json, "sprite", record.sprite);
}

void Write(std::string& out, const EndRecord& record) {
    Open(out, "end", record.t);
    NumberField(out, "frames", record.frames);
    out += '}';
}

void Read(const Json& json, EndRecord& record) {
    RequireObject(json);
    ReadNumber(json, "t", record.t);
    ReadNumber(json, "frames", record.frames);
}

}  // namespace gw
