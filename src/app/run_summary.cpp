/*
 * Builds the closing text of a run from plain numbers and a RunStory: its speed, its story in
 * counts, and the reason it failed, if it did. Nothing here keeps state or writes to a stream; the
 * results are strings without a line end, left to the caller to print.
 */
#include "app/run_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace gw {

namespace {

std::string Counted(int count, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

}  // namespace

// Both floors keep the divisions away from zero. 30 s simulated in 2 s is "15 times faster", 3 s
// in 2 s is "1.5 times faster", and 1 s in 4 s has the ratio 0.25, which is inverted to "4.0 times
// slower".
std::string Pace(double simulated, double real) {
    const double ratio = simulated / std::max(real, 1e-6);
    if (ratio >= 10) return fmt::format("{:.0f} times faster than real time", ratio);
    if (ratio >= 1) return fmt::format("{:.1f} times faster than real time", ratio);
    return fmt::format("{:.1f} times slower than real time", 1 / std::max(ratio, 1e-9));
}

std::string StoryLine(const RunStory& story) {
    const std::string calls =
        Counted(story.policeCalls, "police call", "police calls") +
        (story.policeCalls > 0 ? fmt::format(" (the first at {:.2f} s)", story.firstCallTime) : "");
    const std::string police =
        story.policeArrived ? fmt::format("arrived at {:.2f} s", story.arrivalTime) : "did not arrive";
    // Scenes without notes or killers keep the line they always had.
    const std::string interaction =
        story.notesRead + story.deaths == 0
            ? ""
            : fmt::format("; {}, {}", Counted(story.notesRead, "note read", "notes read"),
                          Counted(story.deaths, "death", "deaths"));
    // Like the other optional parts, this one brings its own "; " or is empty, so the final format
    // can join them without separators.
    const std::string talks = story.talks == 0 ? "" : "; " + Counted(story.talks, "talk", "talks");
    // With 3 entries, 2 accepted and 1 secret this reads "; 3 codes entered (2 accepted, 1
    // secret)".
    const std::string codes =
        story.entries == 0 ? ""
                           : fmt::format("; {} entered ({} accepted{})",
                                         Counted(story.entries, "code", "codes"), story.accepted,
                                         story.secrets == 0 ? "" : fmt::format(", {} secret", story.secrets));
    const std::string scenes =
        story.sceneLoads == 0 ? "" : "; " + Counted(story.sceneLoads, "scene loaded", "scenes loaded");
    return fmt::format("{}, {}, {}, {}; the police {}{}{}{}{}",
                       Counted(story.sightings, "sighting", "sightings"),
                       Counted(story.flights, "flight", "flights"), Counted(story.hides, "hide", "hides"),
                       calls, police, interaction, talks, codes, scenes);
}

// The caller takes a non-empty result as the sign of failure. One failure is enough to print both
// counts: 1 and 0 give "1 navigation mesh not built, 0 scenes not loaded".
std::string LevelFailure(int failedMeshes, int failedLoads) {
    if (failedMeshes == 0 && failedLoads == 0) return {};
    return fmt::format("grimwalk: the run failed: {}, {}",
                       Counted(failedMeshes, "navigation mesh not built", "navigation meshes not built"),
                       Counted(failedLoads, "scene not loaded", "scenes not loaded"));
}

}  // namespace gw
