/*
 * Feeds a hand-made chain of four visits through SceneRows and compares the text table that
 * SceneTable makes of the rows. A visit holds the story as it stood when its scene began, so what
 * a scene added is known only from the next visit or, for the last one, from the final story. The
 * same visits then show how the last ending changes when the game quits.
 */
#include "app/scene_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gw {
namespace {

RunStory Story(int sightings, int deaths, bool arrived = false, float arrival = 0) {
    RunStory story;
    story.sightings = sightings;
    story.deaths = deaths;
    story.policeArrived = arrived;
    story.arrivalTime = arrival;
    return story;
}

// Each row counts what its scene added to the story and tells how the scene ended.
TEST(SceneSummaryTest, RowsTellWhatEachSceneAddedAndHowItEnded) {
    std::vector<SceneTrackChain::Visit> visits(4);
    visits[0] = {"yard", 0, true, 4.0, {}};
    visits[1] = {"house", 10, true, std::nullopt, Story(2, 0, true, 8)};
    visits[2] = {"kill", 15, false, std::nullopt, Story(2, 1, true, 8)};
    visits[3] = {"house", 16, true, 3.0, Story(2, 1, true, 8)};
    // Yard lasts 10 - 0 seconds and gains 2 - 0 sightings; the last row is closed by the final
    // story and the end time, 30 - 16 = 14 seconds and 3 - 2 = 1 sighting.
    const std::vector<SceneRow> rows = SceneRows(visits, Story(3, 1, true, 8), 30, false);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(
        SceneTable(rows),
        "scene  seconds  what happened                    how it ended\n"
        "yard     10.00  2 sightings, the police arrived  the police, then loaded house; its track ended at "
        "4.00 s\n"
        "house     5.00  1 death                          a death, then loaded kill\n"
        "kill      1.00  nothing counted                  loaded house; no track\n"
        "house    14.00  1 sighting                       the time ran out; its track ended at 3.00 s, then "
        "no input\n");
    EXPECT_EQ(SceneRows(visits, Story(3, 1, true, 8), 30, true).back().ending,
              "the game quit; its track ended at 3.00 s, then no input");
}

}  // namespace
}  // namespace gw
