/*
 * Draws a contract's events with cairo, from a ContractStory built once out of the run's trace.
 * Paint runs one pass per kind of event; each converts world positions through the view, draws its
 * shape and hands a text to the shared MapLabels. NamesAt answers from the same story, without
 * drawing. The view, the labels and the trace must outlive the MapContract, which keeps references
 * to the first two and a pointer into the trace's trails.
 */
#include "report/map_contract.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "report/map_palette.h"
#include "report/map_shapes.h"

namespace gw {

namespace {

constexpr double kMarker = 10;
constexpr float kSameSpot = 1.5f;  // metres: a name and a bonk this close tell of one place

std::string Seconds(double t) {
    return fmt::format("{:.1f} s", t);
}

// A burst with pointed rays: the bonk.
void Burst(cairo_t* cr, double x, double y, double size, Color fill) {
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        // Sixteen points, 22.5 degrees apart, alternate between tip and notch, which makes eight
        // rays. At size 10 the tips lie 11.5 from the centre and the notches 5.
        const double r = (i % 2 ? 0.5 : 1.15) * size, a = std::numbers::pi * i / 8;
        i == 0 ? cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a))
               : cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
    FillAndOutline(cr, fill);
}

// A bin with its lid, seen from the side.
void Bin(cairo_t* cr, double x, double y, double size) {
    cairo_new_path(cr);
    // With y growing downward, as in cairo's default space, the body narrows from 1.3 sizes at the
    // top to 1 at the bottom. The lid is a separate shape, wider than the body and a little above
    // it, so both keep their own outline.
    cairo_move_to(cr, x - size * 0.65, y - size * 0.45);
    cairo_line_to(cr, x + size * 0.65, y - size * 0.45);
    cairo_line_to(cr, x + size * 0.5, y + size);
    cairo_line_to(cr, x - size * 0.5, y + size);
    cairo_close_path(cr);
    FillAndOutline(cr, CarryColor());
    cairo_new_path(cr);
    cairo_rectangle(cr, x - size * 0.85, y - size * 0.85, size * 1.7, size * 0.35);
    FillAndOutline(cr, CarryColor());
}

// A pennant on its pole.
void Flag(cairo_t* cr, double x, double y, double size) {
    // The pole comes first, so that the pennant's edge covers it where they meet.
    StrokeLine(cr, x - size * 0.5, y + size, x - size * 0.5, y - size, MapPalette::Ink(), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, x - size * 0.5, y - size);
    cairo_line_to(cr, x + size * 0.9, y - size * 0.55);
    cairo_line_to(cr, x - size * 0.5, y - size * 0.1);
    cairo_close_path(cr);
    FillAndOutline(cr, {0.902f, 0.624f, 0, 1});  // orange
}

}  // namespace

Color CarryColor() {
    return {0.58f, 0.4f, 0.2f, 1};  // the brown of the trash the hand carries
}

// A kind not listed here draws nothing. The size is roughly a half-width, except for "carry",
// whose band is three sizes long with the player's line laid over it.
void ContractMarker(cairo_t* cr, std::string_view kind, double x, double y, double size) {
    if (kind == "bonked") {
        Burst(cr, x, y, size, {0.941f, 0.894f, 0.259f, 1});  // yellow
    } else if (kind == "eliminated") {
        Burst(cr, x, y, size, {0.835f, 0.369f, 0, 1});  // vermillion
    } else if (kind == "trashed") {
        Bin(cr, x, y, size);
    } else if (kind == "completed") {
        Flag(cr, x, y, size);
    } else if (kind == "carry") {
        StrokeLine(cr, x - size * 1.5, y, x + size * 1.5, y, CarryColor(), size * 0.9);
        StrokeLine(cr, x - size * 1.5, y, x + size * 1.5, y, MapPalette::Player(), 2);
    }
}

MapContract::MapContract(cairo_t* cr, const RunTrace& trace, const MapView& view, MapLabels& labels,
                         const std::string& player)
    : cr_(cr), view_(view), labels_(labels), story_(ContractStory::Of(trace)) {
    // Stays null when the trace has no trail for this player; Carries then draws nothing, while
    // the other passes need no trail.
    if (const auto it = trace.trails.find(player); it != trace.trails.end()) playerTrail_ = &it->second;
}

bool MapContract::NamesAt(const std::string& npc, Vec3 start) const {
    const auto near = [&](const std::string& name, Vec3 p) {
        // Height is ignored and the limit itself is outside: with a bonk at (2, 0, 3), a start at
        // (3, 4, 3) is 1 m away and counts, one at (3.5, 0, 3) is exactly 1.5 m away and does not.
        return name == npc && Distance(Vec3(p.x, 0, p.z), Vec3(start.x, 0, start.z)) < kSameSpot;
    };
    for (const ContractStory::Bonk& bonk : story_.pickUps)
        if (near(bonk.npc, bonk.position)) return true;
    for (const ContractStory::Elimination& e : story_.eliminations)
        if (!e.trashed && near(e.npc, e.position)) return true;
    return false;
}

void MapContract::Paint() {
    if (story_.Empty()) return;
    // The wide carry bands go first, so that the markers of the later passes lie on top of them.
    Carries();
    Bonks();
    Drops();
    Completion();
}

void MapContract::Carries() {
    if (playerTrail_ == nullptr) return;
    for (const ContractStory::Carry& carry : story_.carries) {
        std::vector<const RunTrace::Sample*> stretch;
        // The binary search relies on the trail being sorted by time. Both ends are included: of
        // samples at 1, 2, 3 and 4 s, a carry from 1.5 to 3 takes those at 2 and 3.
        auto s = std::lower_bound(playerTrail_->begin(), playerTrail_->end(), carry.from,
                                  [](const RunTrace::Sample& sample, double t) { return sample.t < t; });
        for (; s != playerTrail_->end() && s->t <= carry.to; ++s)
            stretch.push_back(&*s);
        // One sample makes no line, so such a short carry gets neither band nor label.
        if (stretch.size() < 2) continue;
        cairo_new_path(cr_);
        for (size_t i = 0; i < stretch.size(); ++i) {
            const double x = view_.X(stretch[i]->position), y = view_.Y(stretch[i]->position);
            i == 0 ? cairo_move_to(cr_, x, y) : cairo_line_to(cr_, x, y);
        }
        // Under the player's line, which stays readable through it.
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        Source(cr_, CarryColor(), 0.45);
        cairo_set_line_width(cr_, 13);
        // The whole stretch is one path and one stroke; separate translucent pieces would show
        // darker where they overlap.
        cairo_stroke(cr_);
        // The middle by number of samples, not by length: of five samples, the third.
        const RunTrace::Sample& middle = *stretch[stretch.size() / 2];
        labels_.Add("carrying " + carry.npc, view_.X(middle.position), view_.Y(middle.position), 8,
                    {12, false, CarryColor()}, MapLabels::Rank::Minigame);
    }
}

void MapContract::Bonks() {
    const MapLabels::Style style{14, true, MapPalette::Ink()};
    for (const ContractStory::Bonk& bonk : story_.pickUps) {
        const double x = view_.X(bonk.position), y = view_.Y(bonk.position);
        ContractMarker(cr_, "bonked", x, y, kMarker);
        // The radius of 12 takes in the burst's tips, which reach 11.5. The label is given the
        // same distance.
        labels_.Reserve(x, y, kMarker + 2);
        labels_.Add(fmt::format("{} bonked {}", bonk.npc, Seconds(bonk.t)), x, y, kMarker + 2, style,
                    MapLabels::Rank::Story);
    }
    for (const ContractStory::Elimination& e : story_.eliminations) {
        // Drops shows these at their bin instead.
        if (e.trashed) continue;
        const double x = view_.X(e.position), y = view_.Y(e.position);
        ContractMarker(cr_, "eliminated", x, y, kMarker);
        labels_.Reserve(x, y, kMarker + 2);
        labels_.Add(fmt::format("{} bonked on the spot {}", e.npc, Seconds(e.t)), x, y, kMarker + 2, style,
                    MapLabels::Rank::Story);
    }
}

void MapContract::Drops() {
    // One bin per drop point, with everyone who went in, in time order.
    std::map<std::tuple<float, float, float>, std::vector<const ContractStory::Elimination*>> drops;
    for (const ContractStory::Elimination& e : story_.eliminations)
        if (e.trashed) drops[{e.position.x, e.position.y, e.position.z}].push_back(&e);
    for (const auto& [where, eliminations] : drops) {
        const Vec3 p = eliminations.front()->position;
        const double x = view_.X(p), y = view_.Y(p);
        ContractMarker(cr_, "trashed", x, y, kMarker);
        labels_.Reserve(x, y, kMarker + 2);
        // The group is named by its first elimination's drop point, or in general words if that
        // has no name.
        const std::string& at = eliminations.front()->dropPoint;
        std::string text = at.empty() ? "into the trash:" : "into " + at + ":";
        // With the drop point "the bin" this gives "into the bin: Gus 12.0 s, Brenda 15.3 s"; the
        // comma comes before every entry but the first.
        for (size_t i = 0; i < eliminations.size(); ++i)
            text +=
                fmt::format("{} {} {}", i == 0 ? "" : ",", eliminations[i]->npc, Seconds(eliminations[i]->t));
        labels_.Add(text, x, y, kMarker + 2, {14, true, MapPalette::Ink()}, MapLabels::Rank::Story);
    }
}

void MapContract::Completion() {
    // Without a completion time there is nothing to place, and the time is dereferenced below.
    if (!story_.completed) return;
    const double x = view_.X(story_.completedAt), y = view_.Y(story_.completedAt);
    ContractMarker(cr_, "completed", x, y, kMarker);
    labels_.Reserve(x, y, kMarker + 2);
    labels_.Add(fmt::format("Contract complete {}", Seconds(*story_.completed)), x, y, kMarker + 2,
                {14, true, MapPalette::Ink()}, MapLabels::Rank::Story);
}

}  // namespace gw
