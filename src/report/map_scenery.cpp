#include "report/map_scenery.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <numbers>
#include <set>
#include <string>

#include "report/map_palette.h"

namespace gw {

namespace {

constexpr double kGlowPerIntensity = 14;  // picture units of glow radius per unit of intensity

std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Whether path is the object's or one below it.
bool Under(const std::string& path, const std::string& object) {
    return !object.empty() && path.starts_with(object) &&
           (path.size() == object.size() || path[object.size()] == '/');
}

// A drawing that rides on the player or an NPC is theirs: their trail shows where it went.
bool RidesOnCast(const RunTrace& trace, const std::string& path) {
    const auto under = [&](const std::string& owner) { return path != owner && Under(path, owner); };
    return under(trace.scene.player) ||
           std::any_of(trace.scene.npcs.begin(), trace.scene.npcs.end(),
                       [&](const RunTrace::Npc& npc) { return under(npc.path); });
}

}  // namespace

MapScenery::MapScenery(cairo_t* cr, const RunTrace& trace, const MapView& view, MapLabels& labels)
    : cr_(cr), trace_(trace), view_(view), labels_(labels) {
    std::map<std::string, std::string> copies;  // a spawner's copy's name: what it is a copy of
    std::map<std::string, int> count;
    for (const RunTrace::Event& e : trace.events) {
        if (e.kind == "customer") customers_.insert(e.npc);
        if (e.kind != "spawned" || e.target.empty()) continue;
        copies[e.npc] = e.target;
        ++count[e.target];
    }
    for (const auto& [path, prop] : trace.scenery)
        for (std::string at = path; !at.empty(); at = Parent(at))
            ++drawnUnder_[at];
    // The copies' drawings are named once for all of them, at the first.
    std::set<std::string> named;
    for (const auto& [path, prop] : trace.scenery) {
        for (std::string at = path; !at.empty(); at = Parent(at)) {
            const auto copy = copies.find(LastName(at));
            if (copy == copies.end()) continue;
            const std::string& of = copy->second;
            copyNames_[path] = !named.insert(of).second ? std::string()
                               : count[of] > 1          ? fmt::format("{} \u00d7{}", of, count[of])
                                                        : of;
            break;
        }
    }
}

bool MapScenery::IsProp(const std::string& path) const {
    return std::any_of(trace_.scene.props.begin(), trace_.scene.props.end(),
                       [&](const RunTrace::Prop& prop) { return Under(path, prop.path); });
}

std::string MapScenery::Name(const std::string& path) const {
    // Props and volumes are named by their own layer.
    if (IsProp(path) || customers_.contains(LastName(path))) return {};
    if (std::any_of(trace_.scene.triggers.begin(), trace_.scene.triggers.end(),
                    [&](const RunTrace::Trigger& t) { return t.path == path; }))
        return {};
    if (const auto copy = copyNames_.find(path); copy != copyNames_.end()) return copy->second;
    // A drawing is its object's: the highest one above it that holds nothing else drawn ("Grumlo" for
    // Grumlo/Drawing, but "HallLamp" among the Lamps).
    const int mine = drawnUnder_.at(path);
    std::string object = path;
    for (std::string at = Parent(path); !at.empty(); at = Parent(at))
        if (drawnUnder_.at(at) == mine) object = at;
    return LastName(object);
}

void MapScenery::Paint() {
    for (const auto& [path, prop] : trace_.scenery) {
        if (prop.light) Light(path, prop);
    }
    for (const auto& [path, prop] : trace_.scenery) {
        // A prop's or customer's card would cover its marker.
        if (prop.sprite && !prop.light && !RidesOnCast(trace_, path) &&
            !customers_.contains(LastName(path)) && !IsProp(path))
            Sprite(path, prop);
    }
}

void MapScenery::Light(const std::string& path, const RunTrace::Scenery& prop) {
    const double x = view_.X(prop.position), y = view_.Y(prop.position);
    const Color c = prop.light->color;
    const double outer = 6 + kGlowPerIntensity * std::min(prop.brightest, 10.0f);
    const double inner = 6 + kGlowPerIntensity * std::min(prop.dimmest, 10.0f);
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, outer);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr_, glow);
    cairo_arc(cr_, x, y, outer, 0, 2 * std::numbers::pi);
    cairo_fill(cr_);
    cairo_pattern_destroy(glow);
    cairo_set_line_width(cr_, 1.5);
    cairo_set_source_rgba(cr_, 0.55, 0.45, 0.2, 0.9);
    cairo_arc(cr_, x, y, outer, 0, 2 * std::numbers::pi);
    cairo_stroke(cr_);
    cairo_arc(cr_, x, y, inner, 0, 2 * std::numbers::pi);
    cairo_stroke(cr_);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_arc(cr_, x, y, 5, 0, 2 * std::numbers::pi);
    cairo_fill_preserve(cr_);
    cairo_set_source_rgb(cr_, 0.3, 0.25, 0.1);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
    labels_.Reserve(x, y, 6);
    // A lamp's light is named by its lamp: the post or fitting that carries it.
    const auto lamp = trace_.scenery.find(Parent(path));
    std::string name = Name(lamp != trace_.scenery.end() && lamp->second.sprite ? lamp->first : path);
    // A light that changed says between what.
    if (!name.empty() && prop.dimmest != prop.brightest)
        name += fmt::format(" (light {:.2f} to {:.2f})", prop.dimmest, prop.brightest);
    labels_.Add(name, x, y, outer, {12, false, MapPalette::Ink()}, MapLabels::Rank::Scenery);
}

void MapScenery::Sprite(const std::string& path, const RunTrace::Scenery& prop) {
    const double x = view_.X(prop.position), y = view_.Y(prop.position);
    const Color c = prop.sprite->color;
    constexpr double kHalf = 7;
    cairo_rectangle(cr_, x - kHalf, y - kHalf, 2 * kHalf, 2 * kHalf);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, std::max(c.a, 0.2f));
    cairo_fill_preserve(cr_);
    cairo_set_source_rgb(cr_, 0.133, 0.133, 0.133);
    cairo_set_line_width(cr_, 1.5);
    cairo_stroke(cr_);
    if (prop.sprite->flipX) {
        cairo_rectangle(cr_, x - kHalf, y - kHalf, 3, 2 * kHalf);
        cairo_fill(cr_);
    }
    labels_.Reserve(x, y, kHalf + 2);
    // A lamp is named with its light.
    const bool lamp = std::any_of(trace_.scenery.begin(), trace_.scenery.end(), [&](const auto& other) {
        return other.second.light && Parent(other.first) == path;
    });
    if (!lamp)
        labels_.Add(Name(path), x, y, kHalf + 2, {12, false, MapPalette::Ink()}, MapLabels::Rank::Scenery);
}

}  // namespace gw
