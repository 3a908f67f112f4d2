/*
 * Builds small traces in memory and checks what of them reaches the map and its key. Two tests
 * question the choosing steps directly: which trigger volumes remain once it is known who moves,
 * and which rows the key gets. Both compare whole lists, so an extra entry fails like a missing
 * one, and order counts. The last test draws a crowded trace to a PNG and asks for success and a
 * file of some size, not for a certain look.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/map_drawing.h"
#include "app/map_legend.h"
#include "app/map_props.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The path serves as the name too, so a test can tell volumes apart by path alone. The braces fill
// the first three fields in their declared order; position and radius are set by name.
RunTrace::Trigger Sphere(const std::string& path, Vec3 position, float radius) {
    RunTrace::Trigger trigger{path, path, RunTrace::Trigger::Shape::Sphere};
    trigger.position = position;
    trigger.radius = radius;
    return trigger;
}

// Two samples are the fewest that can show movement, so the distance between the ends decides
// whether the trail's owner counts as moving.
std::vector<RunTrace::Sample> Trail(Vec3 from, Vec3 to) {
    return {{1, 0.1, from}, {2, 0.2, to}};
}

// A volume is drawn where it is, unless it rides on someone who moves or has no size.
TEST(MapLayersTest, TriggerVolumesOnTheMovingCastOrOfNoSizeAreLeftOut) {
    RunTrace trace;
    trace.scene.given = true;
    trace.scene.player = "Player";
    // Gus has a path that differs from his name. His trail and his volumes are filed under the
    // path, so matching by name would miss them.
    trace.scene.npcs = {{"Gus", "Yard/Gus"}, {"Watcher", "Watcher"}};
    trace.trails["Player"] = Trail({0, 1, 0}, {5, 1, 0});
    trace.trails["Yard/Gus"] = Trail({0, 0, 0}, {0, 0, 3});
    // A shift of 0.1 still counts as standing, which is why the Watcher's volume is expected among
    // the drawn ones.
    trace.trails["Watcher"] = Trail({2, 0, 2}, {2, 0, 2.1f});
    // With a size of 2 by 0 by 0 the box covers no area seen from above.
    RunTrace::Trigger flat{"Mat", "Mat"};
    flat.size = {2, 0, 0};
    // Yard/Gus/Ears hangs below a moving NPC and goes with him, but Yard/Gusto merely begins with
    // the same letters and must stay. A plain prefix test would drop it, so the match has to end
    // at a whole path step. Radio goes for its radius of 0.
    trace.scene.triggers = {Sphere("Player", {}, 1),       Sphere("Yard/Gus/Ears", {}, 3),
                            Sphere("Yard/Gusto", {}, 1),   Sphere("Watcher", {2, 0, 2}, 4),
                            Sphere("Radio", {5, 0, 5}, 0), flat,
                            Sphere("Yard/Gus", {}, 3)};
    std::vector<std::string> drawn;
    // FindCast has to come first, as DrawnTriggers needs its result to know who moves. The
    // returned pointers are used while the trace is still alive.
    for (const RunTrace::Trigger* trigger : MapProps::DrawnTriggers(trace, MapPainter::FindCast(trace)))
        drawn.push_back(trigger->path);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Yard/Gusto", "Watcher"}));
}

// The key has a row for each thing the map draws and for nothing else.
TEST(MapLayersTest, TheKeyListsOnlyWhatTheMapUses) {
    // An empty trace gives no rows at all, not even headings or the row for start and end.
    EXPECT_EQ(MapLegend::KeyRows(RunTrace{}), std::vector<std::string>{});

    RunTrace house;
    house.scene.given = true;
    house.scene.player = "Player";
    house.trails["Player"] = Trail({0, 1, 0}, {5, 1, 0});
    house.scene.geometry.push_back({"Floor", "Ground", true, {20, 1, 20}, {0, -0.5f, 0}});
    // This volume sits below the keypad, which is not part of the moving cast, so it is drawn and
    // earns the trigger volume row.
    RunTrace::Trigger box{"Terminal", "Keypad/Terminal"};
    box.size = {3, 2, 3};
    house.scene.triggers = {box};
    // Rows go by kind, not by object: the two keypads share one row, and the lever has no row of
    // its own but comes under "something else".
    house.scene.props = {{"Keypad", "Keypad", "keypad", {}},
                         {"Lever", "Lever", "lever", {}},
                         {"Pad", "Pad", "keypad", {1, 0, 1}}};
    // The rejected entry happens first, yet its row comes after the accepted one: the key has its
    // own fixed order and does not follow the events.
    house.events = {
        {1, "rejected", "Keypad", "1"}, {2, "accepted", "Keypad", "497"}, {3, "loaded", "", "cellar"}};
    // The red line is what brings in the row for the chosen flee point; no rows for other wall
    // checks appear.
    house.lines = {{0, {0, 0, 0}, {1, 0, 0}, Color::Red()}};
    EXPECT_EQ(MapLegend::KeyRows(house), (std::vector<std::string>{
                                             "Who went where: the player",
                                             "Who went where: start, end (names at the start)",
                                             "The level: ground",
                                             "The level: trigger volume",
                                             "What the player deals with: the keypad",
                                             "What the player deals with: something else",
                                             "Flee wall checks: the chosen flee point",
                                             "Events: the code accepted",
                                             "Events: an entry rejected",
                                             "Events: a scene loaded in place of the others",
                                         }));

    // NPCs' activities: those of moving trails, and what one standing still does other than stand calm.
    RunTrace yard;
    // No player is named here, so the "Who went where" group is missing and the row for start and
    // end moves to the NPCs' group.
    yard.scene.given = true;
    yard.scene.npcs = {{"Gus", "Gus"}, {"Morty", "Morty"}};
    yard.trails["Gus"] = Trail({0, 0, 0}, {0, 0, 3});
    yard.trails["Morty"] = Trail({4, 0, 0}, {4, 0, 0});
    // "calm" gets its row through Gus, who walks. Morty stays at (4, 0, 0), so his calm would add
    // nothing, but his hiding counts.
    yard.activities = {
        {0, "Gus", "calm"}, {0, "Morty", "calm"}, {1, "Gus", "chasing"}, {2, "Morty", "hiding"}};
    EXPECT_EQ(MapLegend::KeyRows(yard), (std::vector<std::string>{
                                            "What each NPC was doing: calm",
                                            "What each NPC was doing: chasing",
                                            "What each NPC was doing: hiding",
                                            "What each NPC was doing: start, end (names at the start)",
                                        }));
}

// Every shape and marker, and one of each moment, also where they all fall on one spot.
TEST(MapLayersTest, EveryVolumePropAndMomentDraws) {
    RunTrace trace;
    trace.scene.given = true;
    RunTrace::Trigger box{"Box", "Box"};
    box.size = {3, 2, 3};
    // Turned by 45 degrees, the box does not line up with the map's axes, so its corners have to
    // be worked out with the rotation.
    box.rotation = {0, 45, 0};
    RunTrace::Trigger capsule{"Ghost", "Ghost", RunTrace::Trigger::Shape::Capsule};
    capsule.from = {1, 0, 1};
    capsule.to = {1, 0, 1};  // upright: a circle from above
    capsule.radius = 0.5f;
    // The copy keeps the start and the radius. Its end moves by 3 in x and 1 in z, so from above
    // it is a long shape and no longer a circle.
    RunTrace::Trigger lying = capsule;
    lying.to = {4, 0, 2};
    trace.scene.triggers = {box, Sphere("Ball", {-3, 0, 0}, 2), capsule, lying};
    // The props are all put on the origin, and the events further down give no position, so they
    // share the default one.
    for (const char* kind : {"trap", "keypad", "codeNote", "note", "talker", "interactable", "shownNear",
                             "hiddenCrouching", "lever"})
        trace.scene.props.push_back({kind, kind, kind, {0, 0, 0}});
    for (const char* kind :
         {"accepted", "rejected", "secret", "talk", "talked", "loaded", "added", "unloaded", "death", "note"})
        trace.events.push_back({1, kind, "Keypad", "497"});
    TempFolder folder;
    std::string error;
    EXPECT_TRUE(DrawMap(trace, folder.Path() / "all.png", error)) << error;
    // The floor of 1000 bytes tells a real picture from an empty or broken-off file and says
    // nothing about how it looks.
    EXPECT_GT(std::filesystem::file_size(folder.Path() / "all.png"), 1000u);
}

}  // namespace
}  // namespace gw
