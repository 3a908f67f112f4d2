#include "report/map_painter.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "report/map_contract.h"
#include "report/map_density.h"
#include "report/map_minigames.h"
#include "report/map_moments.h"
#include "report/map_palette.h"
#include "report/map_props.h"
#include "report/map_scenery.h"
#include "report/map_shapes.h"
#include "report/map_shift.h"
#include "report/map_trail.h"
#include "report/map_walls.h"

namespace gw {

namespace {

bool IsFloor(const RunTrace::Geometry& g, float top) {
    std::string layer = g.layer;
    for (char& c : layer)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return layer.find("ground") != std::string::npos || layer.find("floor") != std::string::npos ||
           top <= 0.1f;
}

// The outline of a box seen from above: the hull of its eight corners, so any turn is drawn right.
std::vector<Vec3> BoxOutline(const RunTrace::Geometry& g, float& top) {
    const std::vector<Vec3> corners = BoxCorners(g.size, g.position, g.rotation);
    top = -std::numeric_limits<float>::max();
    for (const Vec3& p : corners)
        top = std::max(top, p.y);
    return ConvexHullXZ(corners);
}

float Top(const RunTrace::Geometry& g) {
    float top = -std::numeric_limits<float>::max();
    if (g.box) {
        BoxOutline(g, top);
    } else {
        for (const RunTrace::Triangle& t : g.triangles)
            for (const Vec3& p : t)
                top = std::max(top, p.y);
    }
    return top;
}

struct Extent {
    Vec2 minimum{std::numeric_limits<float>::max()}, maximum{-std::numeric_limits<float>::max()};
    void Add(Vec3 p) {
        minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.z)};
        maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.z)};
    }
    bool Empty() const { return minimum.x > maximum.x; }
};

std::string Seconds(double t) {
    return fmt::format("{:.1f} s", t);
}

// Where an event's marker goes: its own place, or beside it when a few moments happened on one spot
// (the keypad's entries, a talk's start and end); further ones stack.
std::pair<double, double> MarkerSpot(std::vector<std::pair<double, double>>& taken, double x, double y) {
    constexpr double kApart = 20;
    const double offsets[][2] = {{0, 0}, {kApart, 0}, {-kApart, 0}, {0, -kApart}, {0, kApart}};
    for (const auto& offset : offsets) {
        const double px = x + offset[0], py = y + offset[1];
        const bool free = std::none_of(taken.begin(), taken.end(), [&](const auto& t) {
            return std::hypot(t.first - px, t.second - py) < kApart * 0.7;
        });
        if (free) {
            taken.emplace_back(px, py);
            return {px, py};
        }
    }
    return {x, y};
}

}  // namespace

MapPainter::MapPainter(cairo_t* cr, const RunTrace& trace, const MapView& view,
                       const MapLabelLayout::Box& area)
    : cr_(cr),
      trace_(trace),
      view_(view),
      area_(area),
      cast_(FindCast(trace)),
      navmesh_(OwnNavMesh(trace)),
      labels_(cr, area) {}

bool MapPainter::Moves(const std::vector<RunTrace::Sample>& samples) {
    Extent e;
    for (const RunTrace::Sample& s : samples)
        e.Add(s.position);
    return !e.Empty() && std::max(e.maximum.x - e.minimum.x, e.maximum.y - e.minimum.y) >= 0.5f;
}

bool MapPainter::IsGround(const RunTrace::Geometry& g) {
    return IsFloor(g, Top(g));
}

MapPainter::Cast MapPainter::FindCast(const RunTrace& trace) {
    Cast cast;
    if (trace.scene.given) {
        cast.npcs = trace.scene.npcs;
        cast.player = trace.scene.player;
        // NPCs copied in after the scene record (a scatter, a spawner) are known by their activities;
        // such copies are roots, so their path is their name.
        std::set<std::string> listed;
        for (const RunTrace::Npc& npc : cast.npcs)
            listed.insert(npc.name);
        for (const RunTrace::Activity& a : trace.activities) {
            if (listed.insert(a.npc).second && trace.trails.count(a.npc)) cast.npcs.push_back({a.npc, a.npc});
        }
        return cast;
    }
    cast.player = "Player";
    for (const auto& [path, samples] : trace.trails) {
        // Children (cameras, hands) follow their parents; UI objects never move.
        if (path == cast.player || path.find('/') != std::string::npos || samples.empty()) continue;
        if (Moves(samples)) cast.npcs.push_back({path, path});
    }
    return cast;
}

namespace {

Extent GeometryExtent(const RunTrace& trace) {
    Extent e;
    for (const RunTrace::Geometry& g : trace.scene.geometry) {
        float top = 0;
        if (g.box) {
            for (const Vec3& p : BoxOutline(g, top))
                e.Add(p);
        } else {
            for (const RunTrace::Triangle& t : g.triangles)
                for (const Vec3& p : t)
                    e.Add(p);
        }
    }
    return e;
}

}  // namespace

std::vector<RunTrace::Triangle> MapPainter::OwnNavMesh(const RunTrace& trace) {
    // Without a level of its own, a scene has no mesh of its own either.
    const Extent level = GeometryExtent(trace);
    if (level.Empty()) return {};
    std::vector<RunTrace::Triangle> own;
    for (const RunTrace::Triangle& t : trace.scene.navmesh) {
        const Vec3 c = (t[0] + t[1] + t[2]) / 3.0f;
        if (c.x >= level.minimum.x && c.x <= level.maximum.x && c.z >= level.minimum.y &&
            c.z <= level.maximum.y)
            own.push_back(t);
    }
    return own;
}

void MapPainter::Bounds(const RunTrace& trace, Vec2& minimum, Vec2& maximum) {
    Extent e = GeometryExtent(trace);
    for (const RunTrace::Triangle& t : OwnNavMesh(trace))
        for (const Vec3& p : t)
            e.Add(p);
    if (e.Empty()) {
        const Cast cast = FindCast(trace);
        auto addTrail = [&](const std::string& path) {
            const auto it = trace.trails.find(path);
            if (it == trace.trails.end()) return;
            for (const RunTrace::Sample& s : it->second)
                e.Add(s.position);
        };
        addTrail(cast.player);
        for (const RunTrace::Npc& npc : cast.npcs)
            addTrail(npc.path);
        for (const RunTrace::Line& line : trace.lines) {
            e.Add(line.from);
            e.Add(line.to);
        }
        for (const RunTrace::Path& path : trace.scene.paths)
            for (const Vec3& p : path.waypoints)
                e.Add(p);
        for (const RunTrace::HidingSpot& spot : trace.scene.hidingSpots)
            e.Add(spot.position);
        for (const RunTrace::Event& event : trace.events)
            if (event.t <= trace.sceneEnd) e.Add(event.position);
        for (const RunTrace::Trigger& trigger : trace.scene.triggers)
            e.Add(trigger.position);
        for (const RunTrace::Prop& prop : trace.scene.props)
            e.Add(prop.position);
        for (const auto& [path, scenery] : trace.scenery)
            e.Add(scenery.position);
    }
    if (e.Empty()) e.Add(Vec3(0));
    const Vec2 margin = Vec2(1) + 0.03f * (e.maximum - e.minimum);
    minimum = e.minimum - margin;
    maximum = e.maximum + margin;
}

void MapPainter::TrianglePath(const RunTrace::Triangle& t) {
    // All one way round, so that overlapping triangles add up instead of cutting holes in the fill.
    const bool clockwise = (t[1].x - t[0].x) * (t[2].z - t[0].z) - (t[1].z - t[0].z) * (t[2].x - t[0].x) < 0;
    MoveTo(t[0]);
    LineTo(clockwise ? t[2] : t[1]);
    LineTo(clockwise ? t[1] : t[2]);
    cairo_close_path(cr_);
}

void MapPainter::MoveTo(Vec3 p) {
    cairo_move_to(cr_, view_.X(p), view_.Y(p));
}
void MapPainter::LineTo(Vec3 p) {
    cairo_line_to(cr_, view_.X(p), view_.Y(p));
}

void MapPainter::Paint() {
    Geometry();
    Paths();
    HidingSpots();
    MapProps props(cr_, trace_, view_, labels_, cast_);
    props.Draw();
    ViewCones();
    WallChecks();
    MapScenery(cr_, trace_, view_, labels_).Paint();
    Trails();
    MapContract(cr_, trace_, view_, labels_, cast_.player).Paint();
    MapShift(cr_, trace_).Customers(view_, labels_);
    Events();
    props.Labels();
    labelsLeftOut_ = labels_.Write();
}

void MapPainter::Geometry() {
    struct Piece {
        float top;
        bool floor;
        const RunTrace::Geometry* geometry;
    };
    std::vector<Piece> pieces;
    for (const RunTrace::Geometry& g : trace_.scene.geometry) {
        const float top = Top(g);
        pieces.push_back({top, IsFloor(g, top), &g});
    }
    // Floors first, then the mesh, then the rest from the lowest up, so what stands taller covers what it
    // stands on.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.floor != b.floor ? a.floor : a.top < b.top;
    });
    bool meshDrawn = false;
    for (const Piece& piece : pieces) {
        // The mesh lies on the floors; walls cover the bits of it that Recast puts on their tops.
        if (!piece.floor && !meshDrawn) {
            NavMesh();
            meshDrawn = true;
        }
        const RunTrace::Geometry& g = *piece.geometry;
        cairo_new_path(cr_);
        if (g.box) {
            float top = 0;
            const std::vector<Vec3> outline = BoxOutline(g, top);
            for (size_t i = 0; i < outline.size(); ++i)
                i == 0 ? MoveTo(outline[i]) : LineTo(outline[i]);
            cairo_close_path(cr_);
        } else {
            for (const RunTrace::Triangle& t : g.triangles) {
                TrianglePath(t);
            }
        }
        Source(cr_, piece.floor ? MapPalette::Ground() : MapPalette::Wall());
        cairo_fill(cr_);
    }
    if (!meshDrawn) NavMesh();
    // Big blocks carry their names (House, Shed); thin walls would only be cluttered by theirs.
    for (const Piece& piece : pieces) {
        const RunTrace::Geometry& g = *piece.geometry;
        if (piece.floor || !g.box || g.name.empty()) continue;
        const double w = std::min(g.size.x, g.size.z) * view_.Scale();
        if (w < 60) continue;
        cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr_, 16);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, g.name.c_str(), &extents);
        if (extents.x_advance > std::max(g.size.x, g.size.z) * view_.Scale() - 8) continue;
        const double x = view_.X(g.position) - extents.x_advance / 2, y = view_.Y(g.position) + 6;
        cairo_move_to(cr_, x, y);
        cairo_set_source_rgba(cr_, 1, 1, 1, 0.9);
        cairo_show_text(cr_, g.name.c_str());
        labels_.Reserve({x - 2, y - 16, x + extents.x_advance + 2, y + 4});
    }
}

void MapPainter::NavMesh() {
    if (navmesh_.empty()) return;
    cairo_new_path(cr_);
    for (const RunTrace::Triangle& t : navmesh_) {
        TrianglePath(t);
    }
    Source(cr_, MapPalette::NavMesh());
    cairo_fill_preserve(cr_);
    Source(cr_, MapPalette::NavMeshEdge());
    cairo_set_line_width(cr_, 0.6);
    cairo_stroke(cr_);
}

void MapPainter::Paths() {
    const double dash[] = {8, 5};
    for (const RunTrace::Path& path : trace_.scene.paths) {
        if (path.waypoints.empty()) continue;
        cairo_new_path(cr_);
        for (size_t i = 0; i < path.waypoints.size(); ++i)
            i == 0 ? MoveTo(path.waypoints[i]) : LineTo(path.waypoints[i]);
        Source(cr_, MapPalette::PathLine());
        cairo_set_line_width(cr_, 1.8);
        cairo_set_dash(cr_, dash, 2, 0);
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
        for (size_t i = 0; i < path.waypoints.size(); ++i) {
            const double x = view_.X(path.waypoints[i]), y = view_.Y(path.waypoints[i]);
            NumberedDot(cr_, x, y, static_cast<int>(i + 1));
            labels_.Reserve(x, y, 10);
        }
    }
    for (const RunTrace::Path& path : trace_.scene.paths) {
        if (path.waypoints.empty()) continue;
        const Vec3 first = path.waypoints.front();
        labels_.Add(path.name, view_.X(first), view_.Y(first), 12, {12, false, MapPalette::PathLine()},
                    MapLabels::Rank::Place);
    }
}

void MapPainter::HidingSpots() {
    std::set<std::pair<std::string, std::tuple<float, float, float>>> seen;  // one marker per spot
    std::vector<const RunTrace::HidingSpot*> spots;
    for (const RunTrace::HidingSpot& spot : trace_.scene.hidingSpots) {
        if (!seen.insert({spot.name, {spot.position.x, spot.position.y, spot.position.z}}).second) continue;
        spots.push_back(&spot);
        const double x = view_.X(spot.position), y = view_.Y(spot.position);
        HouseMarker(cr_, x, y, 9, MapPalette::Activity("hiding"));
        labels_.Reserve(x, y, 10);
    }
    const Color hiding = MapPalette::Activity("hiding");
    const Color dark{hiding.r * 0.6f, hiding.g * 0.6f, hiding.b * 0.6f, 1};
    for (const RunTrace::HidingSpot* spot : spots)
        labels_.Add(spot->name, view_.X(spot->position), view_.Y(spot->position), 10, {12, false, dark},
                    MapLabels::Rank::Place);
}

void MapPainter::ViewCones() {
    // A watcher that stands still sees through the same cone each time; drawn over itself it would darken.
    std::set<std::array<float, 6>> drawn;
    for (size_t i = 0; i < std::min(trace_.events.size(), kDetailedEvents); ++i) {
        const RunTrace::Event& event = trace_.events[i];
        if (event.kind != "spotted" || event.viewRadius <= 0 || event.t > trace_.sceneEnd) continue;
        const Vec3& p = event.position;
        if (!drawn.insert({p.x, p.y, p.z, event.heading, event.viewRadius, event.viewAngle}).second) continue;
        const float half = std::clamp(event.viewAngle, 0.0f, 360.0f) / 2;
        cairo_new_path(cr_);
        MoveTo(event.position);
        const int steps = std::max(2, static_cast<int>(half / 3));
        for (int i = 0; i <= steps; ++i) {
            const float a =
                (event.heading - half + 2 * half * float(i) / float(steps)) * std::numbers::pi_v<float> / 180;
            LineTo(event.position + event.viewRadius * Vec3(std::sin(a), 0, std::cos(a)));
        }
        cairo_close_path(cr_);
        Source(cr_, MapPalette::ViewCone(), 0.22);
        cairo_fill_preserve(cr_);
        Source(cr_, MapPalette::ViewCone(), 0.8);
        cairo_set_line_width(cr_, 1.2);
        cairo_stroke(cr_);
    }
}

void MapPainter::WallChecks() {
    // A flight redraws its checks every quarter second. Thin and see-through they read as a fan without
    // hiding the trails, and each is drawn once: stacked copies would add up to a solid colour. The chosen
    // point is also one of the checks, so only its red copy is drawn, last, with a dot at its end. A check
    // stops at the first wall it meets, as the ray that made it did, and of the checks made from one
    // square of ground only the first is drawn: a fan every quarter second would cover the map.
    constexpr float kSquare = 2;  // metres
    const MapWalls walls(trace_);
    std::vector<RunTrace::Line> clipped;
    std::vector<bool> cutShort;
    std::set<std::pair<long, long>> squares;  // those checks were drawn from
    for (size_t i = 0; i < trace_.lines.size();) {
        // The lines of one check share their time and origin.
        size_t end = i + 1;
        while (end < trace_.lines.size() && trace_.lines[end].t == trace_.lines[i].t &&
               trace_.lines[end].from == trace_.lines[i].from)
            ++end;
        const Vec3 origin = trace_.lines[i].from;
        const auto square = [](float v) {
            return std::lround(std::clamp(std::floor(v / kSquare), -1e9f, 1e9f));
        };
        if (squares.insert({square(origin.x), square(origin.z)}).second) {
            for (size_t k = i; k < end; ++k) {
                RunTrace::Line cut = trace_.lines[k];
                cut.to = walls.Clip(cut.from, cut.to);
                cutShort.push_back(!(cut.to == trace_.lines[k].to));
                clipped.push_back(cut);
            }
        }
        i = end;
    }
    const auto key = [&](const RunTrace::Line& line, bool red) {
        const auto px = [](double v) { return std::lround(v / 2); };
        return std::array<long, 5>{px(view_.X(line.from)), px(view_.Y(line.from)), px(view_.X(line.to)),
                                   px(view_.Y(line.to)), red};
    };
    std::set<std::array<long, 5>> drawn;
    for (const RunTrace::Line& line : clipped)
        if (line.color == Color::Red()) drawn.insert(key(line, false));
    std::vector<const RunTrace::Line*> lines;
    for (const RunTrace::Line& line : clipped) {
        const bool red = line.color == Color::Red();
        if (red ? drawn.insert(key(line, true)).second : drawn.insert(key(line, false)).second)
            lines.push_back(&line);
    }
    std::stable_partition(lines.begin(), lines.end(),
                          [](const RunTrace::Line* line) { return !(line->color == Color::Red()); });
    // A crowd's fans would hide each other: only where its fleers chose to go is drawn.
    if (cast_.npcs.size() > kNamedNpcs)
        std::erase_if(lines, [](const RunTrace::Line* line) { return !(line->color == Color::Red()); });
    cairo_set_line_width(cr_, 0.8);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    for (const RunTrace::Line* line : lines) {
        cairo_new_path(cr_);
        MoveTo(line->from);
        LineTo(line->to);
        Source(cr_, line->color, line->color == Color::Red() ? 0.5 : 0.3);
        cairo_stroke(cr_);
    }
    for (const RunTrace::Line* line : lines) {
        // A chosen point beyond the level's edge has no dot where the line is cut.
        if (!(line->color == Color::Red()) || cutShort[size_t(line - clipped.data())]) continue;
        cairo_new_path(cr_);
        cairo_arc(cr_, view_.X(line->to), view_.Y(line->to), 3, 0, 2 * std::numbers::pi);
        Source(cr_, line->color);
        cairo_fill(cr_);
    }
}

void MapPainter::Trails() {
    const bool crowd = cast_.npcs.size() > kNamedNpcs;
    if (crowd) MapDensity(cr_, trace_, view_, cast_, area_).Paint();
    const auto player = trace_.trails.find(cast_.player);
    if (player != trace_.trails.end()) MapTrail(cr_, view_, {}, true).Draw(player->second, standing_);
    for (const RunTrace::Npc& npc : cast_.npcs) {
        if (crowd) break;
        const auto it = trace_.trails.find(npc.path);
        if (it == trace_.trails.end()) continue;
        std::vector<RunTrace::Activity> changes;
        for (const RunTrace::Activity& a : trace_.activities)
            if (a.npc == npc.name) changes.push_back(a);
        MapTrail(cr_, view_, std::move(changes), false).Draw(it->second, standing_);
    }
    // Start and end marks over all trails, then the names at the starts.
    auto ends = [&](const std::vector<RunTrace::Sample>& samples, Color ink) {
        const Vec3 a = samples.front().position, b = samples.back().position;
        EndDot(cr_, view_.X(b), view_.Y(b), ink);
        StartRing(cr_, view_.X(a), view_.Y(a), ink);
        labels_.Reserve(view_.X(a), view_.Y(a), 7);
        labels_.Reserve(view_.X(b), view_.Y(b), 6);
    };
    if (player != trace_.trails.end() && !player->second.empty()) ends(player->second, MapPalette::Player());
    for (const RunTrace::Npc& npc : cast_.npcs) {
        const auto it = trace_.trails.find(npc.path);
        if (!crowd && it != trace_.trails.end() && !it->second.empty()) ends(it->second, MapPalette::Ink());
    }
    if (player != trace_.trails.end() && !player->second.empty()) {
        const Vec3 a = player->second.front().position;
        labels_.Add(cast_.player, view_.X(a), view_.Y(a), 8, {16, true, MapPalette::Player()},
                    MapLabels::Rank::Cast);
    }
    if (crowd) return;
    const MapContract contract(cr_, trace_, view_, labels_, cast_.player);
    for (const RunTrace::Npc& npc : cast_.npcs) {
        const auto it = trace_.trails.find(npc.path);
        if (it == trace_.trails.end() || it->second.empty()) continue;
        const Vec3 a = it->second.front().position;
        if (contract.NamesAt(npc.name, a)) continue;
        labels_.Add(npc.name, view_.X(a), view_.Y(a), 8, {16, true, MapPalette::Ink()},
                    MapLabels::Rank::Cast);
    }
}

void MapPainter::Events() {
    struct Label {
        std::string text;
        double x, y;
    };
    std::vector<Label> texts;
    std::vector<std::pair<double, double>> markers;
    // A talk's end is told with its start, in one label.
    std::vector<size_t> endOf(trace_.events.size(), 0);
    std::vector<bool> toldWithStart(trace_.events.size(), false);
    for (size_t i = 0; i < std::min(trace_.events.size(), kDetailedEvents); ++i) {
        const RunTrace::Event& talk = trace_.events[i];
        if (talk.kind != "talk") continue;
        // Its end comes soon after it: a talk that never ended is not looked for through the whole run.
        for (size_t j = i + 1; j < std::min(trace_.events.size(), i + 200); ++j) {
            const RunTrace::Event& end = trace_.events[j];
            if (end.kind != "talked" || end.npc != talk.npc || end.target != talk.target || toldWithStart[j])
                continue;
            endOf[i] = j;
            toldWithStart[j] = true;
            break;
        }
    }
    // A crowd's sightings are told in one label, at the first.
    const bool crowd = cast_.npcs.size() > kNamedNpcs;
    size_t sightings = 0;
    double firstSighting = 0, lastSighting = 0;
    std::pair<double, double> firstSpot{0, 0};
    for (size_t i = 0; i < trace_.events.size(); ++i) {
        const RunTrace::Event& event = trace_.events[i];
        if (!InScene(trace_, event)) continue;  // in another scene: the list tells it
        // Past the detailed ones, markers keep their places: looking for room would take long.
        const double ex = view_.X(event.position), ey = view_.Y(event.position);
        const auto [x, y] = i < kDetailedEvents ? MarkerSpot(markers, ex, ey) : std::pair(ex, ey);
        std::string text;
        if (event.kind == "spotted") {
            text = fmt::format("{} spots {} {}", event.npc, event.target.empty() ? "someone" : event.target,
                               Seconds(event.t));
        } else if (event.kind == "call") {
            text = "The Call " + Seconds(event.t);
        } else if (event.kind == "arrival") {
            text = "Police arrival " + Seconds(event.t);
        } else if (event.kind == "death") {
            text = (event.target.empty() ? "Death " : "Death by " + event.target + " ") + Seconds(event.t);
        } else if (event.kind == "note") {
            text = event.target + " read " + Seconds(event.t);
        } else if (!MinigameEventText(event).empty() || event.kind == "spawned") {
            continue;  // the minigames' layers draw these
        } else if (endOf[i] != 0 && InScene(trace_, trace_.events[endOf[i]])) {
            text =
                fmt::format("{} talks {:.1f} to {}", event.npc, event.t, Seconds(trace_.events[endOf[i]].t));
        } else if (const std::string moment = MomentText(event); !moment.empty()) {
            text = moment + " " + Seconds(event.t);
        } else {
            continue;  // a kind this map does not know yet
        }
        EventMarker(cr_, event.kind, x, y, crowd ? 6 : 9);
        labels_.Reserve(x, y, crowd ? 7 : 10);
        if (crowd && event.kind == "spotted") {
            if (sightings++ == 0) {
                firstSighting = event.t;
                firstSpot = {x, y};
            }
            lastSighting = event.t;
            continue;
        }
        if (i < kDetailedEvents && !toldWithStart[i]) texts.push_back({text, x, y});
    }
    if (sightings > 0) {
        texts.insert(texts.begin(),
                     {fmt::format("{} sighting{}, {:.1f} to {}", sightings, sightings == 1 ? "" : "s",
                                  firstSighting, Seconds(lastSighting)),
                      firstSpot.first, firstSpot.second});
    }
    // Over the event markers: where an NPC stood still is often where it spotted someone.
    for (const MapTrail::Dot& dot : standing_) {
        cairo_new_path(cr_);
        cairo_arc(cr_, dot.x, dot.y, dot.radius, 0, 2 * std::numbers::pi);
        Source(cr_, dot.color);
        cairo_fill_preserve(cr_);
        cairo_set_source_rgba(cr_, 0.1, 0.1, 0.1, 0.6);
        cairo_set_line_width(cr_, 1.2);
        cairo_stroke(cr_);
    }
    for (const Label& label : texts)
        labels_.Add(label.text, label.x, label.y, 10, {14, true, MapPalette::Ink()}, MapLabels::Rank::Story);
}

}  // namespace gw
