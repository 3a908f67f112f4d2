/*
 * Holds the JSON layout of the trace records as tables, one TraceKeys specialisation per record,
 * and the Write and Read functions that run them through the shared writer and reader templates.
 * Each Write supplies the type name that opens its record; a Read is given none, so the caller
 * picks the overload by the record it passes. A key whose When test looks at another member must
 * come after the key that fills that member, since reading goes in table order. The
 * specialisations must stand above the functions at the end, which instantiate the templates.
 */
#include "engine/trace/trace_records.h"

#include <nlohmann/json.hpp>

#include "engine/trace/trace_json_reader.h"
#include "engine/trace/trace_json_writer.h"
#include "engine/trace/trace_keys.h"

namespace gw {

namespace {

// The flag has no key of its own: it starts true, and reading "triangles" turns it false.
bool IsBox(const TraceGeometry& g) {
    return g.box;
}

// The shape is Box by default, so this holds for a new trigger until its "shape" key has been
// read.
bool IsBox(const TraceTrigger& t) {
    return t.shape == TraceTrigger::Shape::Box;
}
bool IsSphere(const TraceTrigger& t) {
    return t.shape == TraceTrigger::Shape::Sphere;
}
bool IsCapsule(const TraceTrigger& t) {
    return t.shape == TraceTrigger::Shape::Capsule;
}
// Covers sphere and capsule, the shapes with a radius. A shape added to the enumeration would
// count as round too.
bool IsRound(const TraceTrigger& t) {
    return !IsBox(t);
}

bool IsSighting(const EventRecord& e) {
    return e.kind == "spotted";
}
// Other kinds write "npc" even when the name is empty.
bool HasNpc(const EventRecord& e) {
    return e.kind != "arrival";
}
// A note read, a killer.
bool HasTarget(const EventRecord& e) {
    // A sighting writes its target even if empty, while a "call" without one leaves the key out.
    return IsSighting(e) || !e.target.empty();
}

}  // namespace

// "triangles" has to come before "size": once it has cleared the box flag, IsBox fails and a mesh
// is not refused for lacking a size. In writing, the flag decides, not the list: with box still
// true the triangles are left out and the box keys written.
template <>
struct TraceKeys<TraceGeometry> {
    using G = TraceGeometry;
    // Triangles make a mesh; without them it is a box.
    static constexpr std::tuple kKeys{
        TraceKey("name", &G::name),
        TraceKey("layer", &G::layer),
        TraceKey("triangles", &G::triangles).Tells(&G::box, false),
        TraceKey("size", &G::size).Required().When(IsBox),
        TraceKey("position", &G::position).When(IsBox),
        TraceKey("rotation", &G::rotation).When(IsBox),
    };
};

template <>
struct TraceKeys<TracePath> {
    // A path without waypoints still writes the key, as an empty list.
    static constexpr std::tuple kKeys{
        TraceKey("name", &TracePath::name),
        TraceKey("waypoints", &TracePath::waypoints),
    };
};

template <>
struct TraceKeys<TraceHidingSpot> {
    using H = TraceHidingSpot;
    // The position alone is required; the two names are written even when empty.
    static constexpr std::tuple kKeys{
        TraceKey("npc", &H::npc),
        TraceKey("name", &H::name),
        TraceKey("position", &H::position).Required(),
    };
};

template <>
struct TraceKeys<TraceNpc> {
    // "name" comes first because "path" falls back on it. The fallback concerns reading alone: the
    // writer puts out the path as it is.
    static constexpr std::tuple kKeys{
        TraceKey("name", &TraceNpc::name).Required(),
        TraceKey("path", &TraceNpc::path).OrElse(&TraceNpc::name),
    };
};

// A shape this reader does not know is skipped like an unknown key.
template <>
struct TraceKeys<TraceTrigger> {
    using T = TraceTrigger;
    // "shape" precedes the keys that depend on it. "position" is listed twice because a box may
    // omit it and a sphere may not; the two tests exclude each other, so it is written at most
    // once. A sphere of radius 2.5 gives name, path, shape, position and radius, and a capsule has
    // from and to in place of position.
    static constexpr std::tuple kKeys{
        TraceKey("name", &T::name),
        TraceKey("path", &T::path).OrElse(&T::name),
        TraceKey("shape", &T::shape).Required(),
        TraceKey("size", &T::size).Required().When(IsBox),
        TraceKey("position", &T::position).When(IsBox),
        TraceKey("rotation", &T::rotation).When(IsBox),
        TraceKey("position", &T::position).Required().When(IsSphere),
        TraceKey("from", &T::from).Required().When(IsCapsule),
        TraceKey("to", &T::to).Required().When(IsCapsule),
        TraceKey("radius", &T::radius).NotNegative().When(IsRound),
    };
};

template <>
struct TraceKeys<TraceProp> {
    using P = TraceProp;
    // The kind is plain text, not an enumeration, so a new kind of marker needs no change to this
    // table.
    static constexpr std::tuple kKeys{
        TraceKey("name", &P::name),
        TraceKey("path", &P::path).OrElse(&P::name),
        TraceKey("kind", &P::kind).Required(),
        TraceKey("position", &P::position).Required(),
    };
};

template <>
struct TraceKeys<SceneRecord> {
    using S = SceneRecord;
    // No key is required, so a scene with few of them still reads. Writing puts out all of them,
    // empty lists as [].
    static constexpr std::tuple kKeys{
        TraceKey("name", &S::name),
        TraceKey("seed", &S::seed),
        TraceKey("fps", &S::fps),
        TraceKey("geometry", &S::geometry),
        TraceKey("navmesh", &S::navmesh),
        TraceKey("paths", &S::paths),
        TraceKey("hidingSpots", &S::hidingSpots),
        TraceKey("npcs", &S::npcs),
        TraceKey("player", &S::player),
        TraceKey("triggers", &S::triggers),
        TraceKey("props", &S::props),
    };
};

template <>
struct TraceKeys<TraceSprite> {
    using S = TraceSprite;
    // An empty name is written as "", which keeps a renderer showing no sprite apart from an
    // object without the "sprite" key.
    static constexpr std::tuple kKeys{
        TraceKey("name", &S::name),
        TraceKey("color", &S::color),
        TraceKey("flipX", &S::flipX),
        TraceKey("flipY", &S::flipY),
    };
};

template <>
struct TraceKeys<TraceLight> {
    using L = TraceLight;
    static constexpr std::tuple kKeys{
        TraceKey("intensity", &L::intensity),
        TraceKey("range", &L::range),
        TraceKey("color", &L::color),
    };
};

template <>
struct TraceKeys<TraceScreen> {
    using S = TraceScreen;
    static constexpr std::tuple kKeys{
        TraceKey("width", &S::width),
        TraceKey("height", &S::height),
        TraceKey("fullScreen", &S::fullScreen),
    };
};

template <>
struct TraceKeys<FrameObject> {
    using O = FrameObject;
    // The keys from "alpha" on are optional members, tested for presence and not for value: an
    // alpha of 0 or a toggle that is off is still written. An object with none of them has just
    // path, position and rotation.
    static constexpr std::tuple kKeys{
        TraceKey("path", &O::path).Required(),
        TraceKey("position", &O::position).Required(),
        TraceKey("rotation", &O::rotation),
        TraceKey("alpha", &O::alpha),
        TraceKey("text", &O::text),
        TraceKey("fontSize", &O::fontSize),
        TraceKey("sprite", &O::sprite),
        TraceKey("light", &O::light),
        TraceKey("image", &O::image),
        TraceKey("on", &O::on),
        TraceKey("value", &O::value),
    };
};

template <>
struct TraceKeys<FrameRecord> {
    using F = FrameRecord;
    // "ambient" and "screen" appear only in frames that set them, so a consumer has to carry the
    // last ones forward.
    static constexpr std::tuple kKeys{
        TraceKey("frame", &F::frame),     TraceKey("t", &F::t),           TraceKey("objects", &F::objects),
        TraceKey("ambient", &F::ambient), TraceKey("screen", &F::screen),
    };
};

template <>
struct TraceKeys<LogRecord> {
    using L = LogRecord;
    static constexpr std::tuple kKeys{
        TraceKey("t", &L::t),
        TraceKey("level", &L::level),
        TraceKey("text", &L::text),
    };
};

template <>
struct TraceKeys<LineRecord> {
    using L = LineRecord;
    // AlphaOptional matters to reading alone; the writer puts out four numbers, as in [1,1,1,1].
    static constexpr std::tuple kKeys{
        TraceKey("t", &L::t),
        TraceKey("from", &L::from).Required(),
        TraceKey("to", &L::to).Required(),
        TraceKey("color", &L::color).AlphaOptional(),
        TraceKey("duration", &L::duration),
    };
};

template <>
struct TraceKeys<ActivityRecord> {
    using A = ActivityRecord;
    static constexpr std::tuple kKeys{
        TraceKey("t", &A::t),
        TraceKey("npc", &A::npc).Required(),
        TraceKey("activity", &A::activity).Required(),
    };
};

// Each kind is written with what it carries and read with whatever it has.
template <>
struct TraceKeys<EventRecord> {
    using E = EventRecord;
    // WrittenWhen, unlike When, does not limit reading, so a kind with no rule here can still
    // bring a heading or a target. A "call" without a target is written as t, kind, npc and
    // position, and an "arrival" without one as t, kind and position.
    static constexpr std::tuple kKeys{
        TraceKey("t", &E::t),
        TraceKey("kind", &E::kind).Required(),
        TraceKey("npc", &E::npc).WrittenWhen(HasNpc),
        TraceKey("target", &E::target).WrittenWhen(HasTarget),
        TraceKey("position", &E::position),
        TraceKey("heading", &E::heading).WrittenWhen(IsSighting),
        TraceKey("viewRadius", &E::viewRadius).WrittenWhen(IsSighting),
        TraceKey("viewAngle", &E::viewAngle).WrittenWhen(IsSighting),
    };
};

template <>
struct TraceKeys<HandRecord> {
    using H = HandRecord;
    // An empty sprite name is written too, since the member is a plain string and not an optional.
    static constexpr std::tuple kKeys{
        TraceKey("t", &H::t),
        TraceKey("hand", &H::hand).Required(),
        TraceKey("state", &H::state).Required(),
        TraceKey("sprite", &H::sprite),
    };
};

template <>
struct TraceKeys<EndRecord> {
    static constexpr std::tuple kKeys{
        TraceKey("t", &EndRecord::t),
        TraceKey("frames", &EndRecord::frames),
    };
};

// The type names given in these functions are part of the format and stand nowhere in the tables;
// changing one makes earlier traces differ from new ones.
void Write(std::string& out, const SceneRecord& record) {
    WriteTraceRecord(out, "scene", record);
}
void Read(const nlohmann::json& json, SceneRecord& record) {
    ReadTraceRecord(json, record);
}
void Write(std::string& out, const FrameRecord& record) {
    WriteTraceRecord(out, "frame", record);
}
// In a reused record, a frame without "ambient" keeps the colour of the frame before; a fresh
// record shows that the key was missing.
void Read(const nlohmann::json& json, FrameRecord& record) {
    ReadTraceRecord(json, record);
}
void Write(std::string& out, const LogRecord& record) {
    WriteTraceRecord(out, "log", record);
}
void Read(const nlohmann::json& json, LogRecord& record) {
    ReadTraceRecord(json, record);
}
void Write(std::string& out, const LineRecord& record) {
    WriteTraceRecord(out, "line", record);
}
void Read(const nlohmann::json& json, LineRecord& record) {
    ReadTraceRecord(json, record);
}
void Write(std::string& out, const ActivityRecord& record) {
    WriteTraceRecord(out, "activity", record);
}
void Read(const nlohmann::json& json, ActivityRecord& record) {
    ReadTraceRecord(json, record);
}
void Write(std::string& out, const EventRecord& record) {
    WriteTraceRecord(out, "event", record);
}
void Read(const nlohmann::json& json, EventRecord& record) {
    ReadTraceRecord(json, record);
}
void Write(std::string& out, const HandRecord& record) {
    WriteTraceRecord(out, "hand", record);
}
void Read(const nlohmann::json& json, HandRecord& record) {
    ReadTraceRecord(json, record);
}
void Write(std::string& out, const EndRecord& record) {
    WriteTraceRecord(out, "end", record);
}
void Read(const nlohmann::json& json, EndRecord& record) {
    ReadTraceRecord(json, record);
}

}  // namespace gw
