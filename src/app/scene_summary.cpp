/*
 * Turns the visits of a chained run into table rows and then into aligned text. Each visit holds a
 * copy of the story's counts as they stood when it began, so what happened in a scene is the
 * difference between that copy and the next visit's, or the final story for the last visit. The
 * visits must therefore be in time order.
 */
#include "app/scene_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace gw {

namespace {

// Appends "2 hides" or "1 hide", with a comma first unless the text is still empty. Zero and
// negative counts add nothing, so callers can pass bare differences.
void Count(std::string& into, int count, std::string_view one, std::string_view many) {
    if (count <= 0) return;
    into += fmt::format("{}{} {}", into.empty() ? "" : ", ", count, count == 1 ? one : many);
}

// The range leaves out its end, so an arrival at the very moment of a scene change belongs to the
// later scene and is not told twice.
bool ArrivedWithin(const RunStory& story, double from, double to) {
    return story.policeArrived && story.arrivalTime >= from && story.arrivalTime < to;
}

// What the story counted between two of its states.
std::string Happened(const RunStory& a, const RunStory& b, bool policeArrived) {
    std::string text;
    Count(text, b.sightings - a.sightings, "sighting", "sightings");
    Count(text, b.flights - a.flights, "flight", "flights");
    Count(text, b.hides - a.hides, "hide", "hides");
    Count(text, b.policeCalls - a.policeCalls, "police call", "police calls");
    if (policeArrived) text += text.empty() ? "the police arrived" : ", the police arrived";
    Count(text, b.notesRead - a.notesRead, "note read", "notes read");
    Count(text, b.talks - a.talks, "talk", "talks");
    const int entries = b.entries - a.entries;
    Count(text, entries, "code entered", "codes entered");
    // Shown even when none was accepted: three entries with one right give "3 codes entered (1
    // accepted)".
    if (entries > 0) text += fmt::format(" ({} accepted)", b.accepted - a.accepted);
    Count(text, b.deaths - a.deaths, "death", "deaths");
    return text.empty() ? "nothing counted" : text;
}

}  // namespace

std::vector<SceneRow> SceneRows(const std::vector<SceneTrackChain::Visit>& visits, const RunStory& story,
                                double end, bool quit) {
    std::vector<SceneRow> rows;
    for (size_t i = 0; i < visits.size(); ++i) {
        const SceneTrackChain::Visit& visit = visits[i];
        const bool last = i + 1 == visits.size();
        // A visit has no end of its own: it lasts until the next one starts. Visits starting at 0
        // and 42.5 with an end of 60 give rows of 42.50 and 17.50 seconds.
        const double until = last ? end : visits[i + 1].start;
        const RunStory& after = last ? story : visits[i + 1].before;
        const bool arrived = ArrivedWithin(story, visit.start, until);
        SceneRow& row = rows.emplace_back();
        row.scene = visit.scene;
        row.seconds = std::max(0.0, until - visit.start);
        row.happened = Happened(visit.before, after, arrived);
        if (last) {
            row.ending = quit ? "the game quit" : "the time ran out";
        } else {
            const std::string& next = visits[i + 1].scene;
            row.ending = next == visit.scene ? "reloaded" : "loaded " + next;
            if (arrived) row.ending = "the police, then " + row.ending;
            // Each cause goes in front of the text so far, so with both the row reads "a death,
            // then the police, then reloaded". The last row skips this and names only how the run
            // stopped.
            if (after.deaths > visit.before.deaths) row.ending = "a death, then " + row.ending;
        }
        if (!visit.tracked) {
            // The track's note comes after either kind of ending. One that ended no earlier than
            // the scene did is left out, as it left no time without input.
            row.ending += "; no track";
        } else if (visit.trackEnded && *visit.trackEnded < row.seconds) {
            row.ending += fmt::format("; its track ended at {:.2f} s{}", *visit.trackEnded,
                                      last ? ", then no input" : "");
        }
    }
    return rows;
}

std::string SceneTable(const std::vector<SceneRow>& rows) {
    const std::array<std::string, 4> header = {"scene", "seconds", "what happened", "how it ended"};
    std::array<size_t, 4> width{};
    // Widths start from the header, so a table without rows still lines up. They count bytes, not
    // characters.
    for (size_t c = 0; c < header.size(); ++c)
        width[c] = header[c].size();
    std::vector<std::array<std::string, 4>> cells;
    for (const SceneRow& row : rows) {
        cells.push_back({row.scene, fmt::format("{:.2f}", row.seconds), row.happened, row.ending});
        for (size_t c = 0; c < width.size(); ++c)
            width[c] = std::max(width[c], cells.back()[c].size());
    }
    const auto line = [&](const std::array<std::string, 4>& cell) {
        // The nested braces take each width from the argument after its cell. Seconds are
        // right-aligned to line up their decimals, and the last column is not padded, so lines
        // have no trailing spaces.
        return fmt::format("{:<{}}  {:>{}}  {:<{}}  {}\n", cell[0], width[0], cell[1], width[1], cell[2],
                           width[2], cell[3]);
    };
    std::string table = line(header);
    for (const auto& cell : cells)
        table += line(cell);
    return table;
}

}  // namespace gw
