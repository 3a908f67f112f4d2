/*
 * Rebuilds the contract and the serving game from a run's events, and words single events for
 * labels. Both Of methods read trace.events once from front to back, skip what InScene rejects and
 * take details from the target text by its prefix. A later event finds and closes what an earlier
 * one opened, so the events must be in time order.
 */
#include "report/map_minigames.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace gw {

namespace {

// The number at the start of text ("12 s", "83"), or 0.
float Number(std::string_view text) {
    float value = 0;
    // On text without a leading number, from_chars leaves value alone, so the 0 above stands; in
    // "12 s" it stops at the space and gives 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// What follows prefix in text, or nothing when text does not start with it.
std::optional<std::string_view> After(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return std::nullopt;
    return text.substr(prefix.size());
}

std::vector<std::string> Names(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const size_t comma = list.find(", ");
        names.emplace_back(list.substr(0, comma));
        // The 2 skips comma and space: "Ada, Bo" splits at 3 and goes on from 5. Without a comma
        // the rest is the last name, and the emptied list ends the loop.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 2);
    }
    return names;
}

constexpr std::string_view kTrashAt = "in the trash at ";

}  // namespace

bool InScene(const RunTrace& trace, const RunTrace::Event& event) {
    return event.t < trace.sceneEnd ||
           (event.t == trace.sceneEnd && (event.kind == "loaded" || event.kind == "unloaded"));
}

ContractStory ContractStory::Of(const RunTrace& trace) {
    ContractStory story;
    for (const RunTrace::Event& e : trace.events) {
        if (!InScene(trace, e)) continue;
        if (e.kind == "contract" && story.targets.empty()) {
            story.targets = Names(e.target);
        } else if (e.kind == "bonked") {
            story.pickUps.push_back({e.npc, e.t, e.position});
            // Open until an elimination shortens it: bonked at 10 in a part ending at 60 gives 10
            // to 60, and eliminated at 14 makes it 10 to 14.
            story.carries.push_back({e.npc, e.t, std::min(trace.endTime, trace.sceneEnd)});
        } else if (e.kind == "eliminated") {
            Elimination& out = story.eliminations.emplace_back(Elimination{e.npc, e.t, e.position});
            out.trashed = e.target.starts_with("in the trash");
            if (const auto at = After(e.target, kTrashAt)) out.dropPoint = *at;
            // min keeps an earlier end, so a second elimination of the same NPC doesn't stretch a
            // carry that is already over.
            for (Carry& carry : story.carries)
                if (carry.npc == e.npc && carry.from <= e.t) carry.to = std::min(carry.to, double(e.t));
        } else if (e.kind == "completed" && !story.completed) {
            story.completed = e.t;
            story.completedAt = e.position;
            if (story.targets.empty()) story.targets = Names(e.target);
        }
    }
    return story;
}

ShiftStory ShiftStory::Of(const RunTrace& trace) {
    ShiftStory story;
    for (const RunTrace::Event& e : trace.events) {
        if (!InScene(trace, e)) continue;
        if (e.kind == "customer") {
            if (e.target.starts_with("arrives")) {
                Visit& visit = story.visits.emplace_back(Visit{e.npc, e.position, e.t});
                if (const auto patience = After(e.target, "arrives, patience "))
                    visit.patience = Number(*patience);
                continue;
            }
            // The visit it ends: the customer's last one still going.
            const auto visit = std::find_if(story.visits.rbegin(), story.visits.rend(),
                                            [&](const Visit& v) { return v.customer == e.npc; });
            // Only the customer's newest visit is looked at; when there is none or it has ended,
            // the event is dropped.
            if (visit == story.visits.rend() || visit->left) continue;
            visit->left = e.t;
            if (const auto score = After(e.target, "served: dishScore ")) {
                visit->served = true;
                visit->score = int(Number(*score));
            }
        } else if (e.kind == "clock") {
            if (const auto length = After(e.target, "starts: ")) {
                story.clocks.push_back({e.npc, e.t, Number(*length)});
                continue;
            }
            const auto clock = std::find_if(story.clocks.rbegin(), story.clocks.rend(),
                                            [&](const Clock& c) { return c.name == e.npc; });
            if (clock == story.clocks.rend() || clock->over) continue;
            if (const auto lost = After(e.target, "loses ")) {
                clock->losses.push_back({e.t, Number(*lost)});
            } else {
                // Whatever is neither a start nor a loss ends the clock, and only the exact words
                // "runs out" set ranOut.
                clock->over = e.t;
                clock->ranOut = e.target == "runs out";
            }
        }
    }
    return story;
}

// An empty result also tells MapPainter::Events that the event isn't a minigame's, so giving words
// to a new kind here takes away its marker and label there.
std::string MinigameEventText(const RunTrace::Event& e) {
    if (e.kind == "contract") return "The contract: " + e.target;
    if (e.kind == "completed") return "Contract complete";
    if (e.kind == "bonked") return e.npc + " bonked, carried off";
    if (e.kind == "eliminated") {
        if (e.target == "on the spot") return e.npc + " bonked on the spot";
        if (const auto at = After(e.target, kTrashAt)) return e.npc + " into " + std::string(*at);
        return e.npc + " eliminated";
    }
    if (e.kind == "customer" || e.kind == "clock") return e.target.empty() ? e.npc : e.npc + " " + e.target;
    return {};
}

}  // namespace gw
