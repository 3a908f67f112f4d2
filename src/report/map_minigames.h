#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/run_trace.h"

namespace gw {

// The minigames of a scene's part of a run as its events tell them, for the map and its legend.

// The bonk contract: its targets, each bonk, each elimination and whether it was completed.
struct ContractStory {
    struct Bonk {
        std::string npc;
        double t = 0;
        Vec3 position{0};  // where it stood
    };
    struct Elimination {
        std::string npc;
        double t = 0;
        Vec3 position{0};       // on the spot: where it stood; else the trash drop point
        std::string dropPoint;  // empty on the spot
        bool trashed = false;
    };
    // Where the hand carried a target: from its bonk to the trash, or to the part's end.
    struct Carry {
        std::string npc;
        double from = 0, to = 0;
    };

    std::vector<std::string> targets;
    std::vector<Bonk> pickUps;  // the targets the hand took up as trash
    std::vector<Elimination> eliminations;
    std::vector<Carry> carries;
    std::optional<double> completed;
    Vec3 completedAt{0};  // where the player was

    static ContractStory Of(const RunTrace& trace);
    bool Empty() const { return targets.empty() && pickUps.empty() && eliminations.empty(); }
};

// The serving game: each customer's visit and each level clock.
struct ShiftStory {
    struct Visit {
        std::string customer;
        Vec3 position{0};
        double arrived = 0;
        float patience = 0;          // 0: not told
        std::optional<double> left;  // served or walked out
        bool served = false;
        int score = 0;
    };
    struct Clock {
        std::string name;
        double started = 0;
        float length = 0;
        struct Loss {
            double t;
            float seconds;
        };
        std::vector<Loss> losses;
        std::optional<double> over;  // ran out or stopped
        bool ranOut = false;
    };

    std::vector<Visit> visits;
    std::vector<Clock> clocks;

    static ShiftStory Of(const RunTrace& trace);
    bool Empty() const { return visits.empty() && clocks.empty(); }
};

// Whether the event happened in the part's own scene: before another took its place, the change itself
// included.
bool InScene(const RunTrace& trace, const RunTrace::Event& event);

// The words for a minigame's event on the map and in its legend: "Ada bonked, carried off", "Ada into the
// trash at Skip", "Bo served: dishScore 24", "Clock loses 30 s"; empty for other kinds.
std::string MinigameEventText(const RunTrace::Event& event);

}  // namespace gw
