/*
 * Paints the scene's lights and sprites onto the map, taking from the trace where each one is, how
 * far a light's intensity ranged and a sprite's colour. Paint goes over the same scenery twice,
 * lights first, and hands each entry to Light or Sprite. Both turn the world position into picture
 * units through the view, draw with cairo, then reserve the marker's place with the shared labels
 * before asking for a name beside it.
 */
#include "app/map_scenery.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>

#include "app/map_palette.h"

namespace gw {

namespace {

constexpr double kGlowPerIntensity = 14;  // picture units of glow radius per unit of intensity

// A path without a slash is its own last name: "Yard/Lamp" gives "Lamp", and "Lamp" stays "Lamp".
std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A drawing that rides on the player or an NPC is theirs: their trail shows where it went.
bool RidesOnCast(const RunTrace& trace, const std::string& path) {
    // The slash after the owner's path keeps siblings apart: "Town/Bo" owns "Town/Bo/Hat" but not
    // "Town/Bob/Hat", nor itself. The size test comes first so that the index stays inside the
    // path, and an empty owner owns nothing.
    const auto under = [&](const std::string& owner) {
        return !owner.empty() && path.size() > owner.size() && path.starts_with(owner) &&
               path[owner.size()] == '/';
    };
    return under(trace.scene.player) ||
           std::any_of(trace.scene.npcs.begin(), trace.scene.npcs.end(),
                       [&](const RunTrace::Npc& npc) { return under(npc.path); });
}

}  // namespace

void MapScenery::Paint() {
    for (const auto& [path, prop] : trace_.scenery) {
        if (prop.light) Light(path, prop);
    }
    // A second pass, so that no glow is painted over a card. An entry with both a light and a
    // sprite gets both drawings, but only the sprite is left out when it rides on the cast.
    for (const auto& [path, prop] : trace_.scenery) {
        if (prop.sprite && !RidesOnCast(trace_, path)) Sprite(path, prop);
    }
}

void MapScenery::Light(const std::string& path, const RunTrace::Scenery& prop) {
    const double x = view_.X(prop.position), y = view_.Y(prop.position);
    const Color c = prop.light->color;
    // Intensity is capped at 10 so that one strong light can't flood the map: 2 gives a radius of
    // 34, and 10 or more gives 146.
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
    // The fill used up the path, so the circle is laid down again for its ring.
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
    char range[64];
    std::snprintf(range, sizeof range, " (light %.2f to %.2f)", prop.dimmest, prop.brightest);
    labels_.Place(LastName(path) + range, x, y, outer, {12, false, MapPalette::Ink()});
}

void MapScenery::Sprite(const std::string& path, const RunTrace::Scenery& prop) {
    const double x = view_.X(prop.position), y = view_.Y(prop.position);
    const Color c = prop.sprite->color;
    constexpr double kHalf = 7;
    cairo_rectangle(cr_, x - kHalf, y - kHalf, 2 * kHalf, 2 * kHalf);
    // The alpha has a floor of 0.2, so a sprite that faded out still shows as a tinted card.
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
    labels_.Place(LastName(path), x, y, kHalf + 2, {12, false, MapPalette::Ink()});
}

}  // namespace gw
