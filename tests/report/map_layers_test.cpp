/*
 * Checks what the map picture shows for a run, on traces built by hand in memory instead of read
 * from JSON lines. Most tests ask one layer for its answer before any drawing: the trigger filter
 * for the volumes it keeps, the legend for its rows, the walls for the end of a ray, the scenery
 * for a name. The legend, the filter and the drawing take the trace directly, while MapWalls and
 * MapScenery are first built from it, so a trace must be filled in before them. Two tests go on to
 * draw a whole PNG into a temporary folder, where success and a plausible size are the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "report/map_drawing.h"
#include "report/map_legend.h"
#include "report/map_props.h"
#include "report/map_scenery.h"
#include "report/map_walls.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The path is also given as the name, so that a volume can be told by either. What decides whether
// it rides on a character is the path, which the tests below set to the character's own or to one
// beneath it.
RunTrace::Trigger Sphere(const std::string& path, Vec3 position, float radius) {
    RunTrace::Trigger trigger{path, path, RunTrace::Trigger::Shape::Sphere};
    trigger.position = position;
    trigger.radius = radius;
    return trigger;
}

// Two samples, frames 1 and 2 at 0.1 s and 0.2 s, are the least that can show movement. Equal ends
// give someone who was there but stood still.
std::vector<RunTrace::Sample> Trail(Vec3 from, Vec3 to) {
    return {{1, 0.1, from}, {2, 0.2, to}};
}

// A volume is drawn where it is, unless it rides on someone who moves or has no size.
TEST(MapLayersTest, TriggerVolumesOnTheMovingCastOrOfNoSizeAreLeftOut) {
    RunTrace trace;
    trace.scene.given = true;
    trace.scene.player = "Player";
    trace.scene.npcs = {{"Gus", "Yard/Gus"}, {"Watcher", "Watcher"}};
    // The player goes 5 m and Gus 3 m, so both count as moving. Watcher shifts by 0.1 m, which
    // must still count as standing, or his volume would be dropped from the expected list.
    trace.trails["Player"] = Trail({0, 1, 0}, {5, 1, 0});
    trace.trails["Yard/Gus"] = Trail({0, 0, 0}, {0, 0, 3});
    trace.trails["Watcher"] = Trail({2, 0, 2}, {2, 0, 2.1f});
    // Width alone is no size: height and depth are zero here, so the volume must be left out
    // although one side is 2 m.
    RunTrace::Trigger flat{"Mat", "Mat"};
    flat.size = {2, 0, 0};
    // The first two and the last are on a mover's path or beneath it. "Yard/Gusto" merely begins
    // with the same letters as "Yard/Gus", so a match has to end at a whole path part. "Radio" has
    // a radius of zero and "Mat" is flat.
    trace.scene.triggers = {Sphere("Player", {}, 1),       Sphere("Yard/Gus/Ears", {}, 3),
                            Sphere("Yard/Gusto", {}, 1),   Sphere("Watcher", {2, 0, 2}, 4),
                            Sphere("Radio", {5, 0, 5}, 0), flat,
                            Sphere("Yard/Gus", {}, 3)};
    std::vector<std::string> drawn;
    for (const RunTrace::Trigger* trigger : MapProps::DrawnTriggers(trace, MapPainter::FindCast(trace)))
        drawn.push_back(trigger->path);
    // The vectors are compared element by element, so the volumes kept must also stay in the order
    // the scene lists them.
    EXPECT_EQ(drawn, (std::vector<std::string>{"Yard/Gusto", "Watcher"}));
}

// The key has a row for each thing the map draws and for nothing else.
TEST(MapLayersTest, TheKeyListsOnlyWhatTheMapUses) {
    // A trace with nothing in it gives no rows at all, not even headings.
    EXPECT_EQ(MapLegend::KeyRows(RunTrace{}), std::vector<std::string>{});

    RunTrace house;
    house.scene.given = true;
    house.scene.player = "Player";
    house.trails["Player"] = Trail({0, 1, 0}, {5, 1, 0});
    // The box is centred half its height below zero, so its top, the ground one walks on, lies at
    // y = 0.
    house.scene.geometry.push_back({"Floor", "Ground", true, {20, 1, 20}, {0, -0.5f, 0}});
    // This volume lies beneath the keypad's path, but a keypad has no trail and does not move, so
    // the volume is drawn and gets its row.
    RunTrace::Trigger box{"Terminal", "Keypad/Terminal"};
    box.size = {3, 2, 3};
    house.scene.triggers = {box};
    // Two props of kind "keypad" must share one row, and a kind without a row of its own, here
    // "lever", falls under "something else".
    house.scene.props = {{"Keypad", "Keypad", "keypad", {}},
                         {"Lever", "Lever", "lever", {}},
                         {"Pad", "Pad", "keypad", {1, 0, 1}}};
    // The rejection comes before the acceptance in time, yet its row comes after: the rows follow
    // the key's own order, not the order of events.
    house.events = {
        {1, "rejected", "Keypad", "1"}, {2, "accepted", "Keypad", "497"}, {3, "loaded", "", "cellar"}};
    // The colour of a line picks its row: one red line brings the row for the chosen flee point
    // and no other row of that group.
    house.lines = {{0, {0, 0, 0}, {1, 0, 0}, Color::Red()}};
    // The whole list is compared, so an extra row, a repeated one or another order fails as much
    // as a missing one. No NPC is in this scene, hence no row about what one was doing.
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
    // No player is named here, so the player's row must be gone while the row on starts and ends
    // stays for the NPC that moves.
    yard.scene.given = true;
    yard.scene.npcs = {{"Gus", "Gus"}, {"Morty", "Morty"}};
    yard.trails["Gus"] = Trail({0, 0, 0}, {0, 0, 3});
    yard.trails["Morty"] = Trail({4, 0, 0}, {4, 0, 0});
    // "calm" is listed because of Gus, who moves. Morty stands still, so his calm would bring no
    // row, but his hiding does.
    yard.activities = {
        {0, "Gus", "calm"}, {0, "Morty", "calm"}, {1, "Gus", "chasing"}, {2, "Morty", "hiding"}};
    EXPECT_EQ(MapLegend::KeyRows(yard), (std::vector<std::string>{
                                            "What each NPC was doing: calm",
                                            "What each NPC was doing: chasing",
                                            "What each NPC was doing: hiding",
                                            "What each NPC was doing: start, end (names at the start)",
                                        }));
}

// A wall check ends at the first wall it meets at its height, and nothing runs past the level's edge.
TEST(MapLayersTest, WallChecksStopAtTheWallsTheyMeet) {
    RunTrace trace;
    // Sizes are whole extents about the centre. The ground reaches from -10 to 10 in x and z and
    // so sets the level's edge. "Wall" fills x 4.5 to 5.5 up to y = 3, and "Low" fills z -5.5 to
    // -4.5 up to y = 0.5. "Turned" is 1 m by 4 m, turned by 45 degrees about the upright axis.
    trace.scene.geometry = {{"Ground", "Ground", true, {20, 1, 20}, {0, -0.5f, 0}},
                            {"Wall", "Walls", true, {1, 3, 10}, {5, 1.5f, 0}},
                            {"Low", "Walls", true, {10, 0.5f, 1}, {0, 0.25f, -5}},
                            {"Turned", "Walls", true, {1, 3, 4}, {-5, 1.5f, 5}, {0, 45, 0}}};
    const MapWalls walls(trace);
    struct Case {
        Vec3 from, to, end;
    };
    // The first ray is cut at 5 - 1/2 = 4.5. The two rays towards z = -9 differ in height alone:
    // at 1 m they clear the low wall's top of 0.5 m, at 0.2 m they stop at -5 + 1/2 = -4.5. The
    // last aims at 30 and ends at the ground's edge, 10.
    const Case cases[] = {
        {{0, 1, 0}, {9, 1, 0}, {4.5f, 1, 0}},             // cut at the wall's near side
        {{0, 1, 0}, {3, 1, 0}, {3, 1, 0}},                // short of it
        {{5, 1, 0}, {5, 1, 3}, {5, 1, 3}},                // from inside a wall: not stopped by it
        {{0, 1, 0}, {0, 1, -9}, {0, 1, -9}},              // over the low wall
        {{0, 0.2f, 0}, {0, 0.2f, -9}, {0, 0.2f, -4.5f}},  // but not under its top
        {{0, 1, 0}, {0, 1, 30}, {0, 1, 10}},              // the level's edge
    };
    for (const Case& c : cases) {
        const Vec3 end = walls.Clip(c.from, c.to);
        // The plan position is what counts on a map, so the height of the end is not compared. The
        // target's x and z in the message tell which ray failed.
        EXPECT_NEAR(end.x, c.end.x, 1e-4) << c.to.x << " " << c.to.z;
        EXPECT_NEAR(end.z, c.end.z, 1e-4) << c.to.x << " " << c.to.z;
    }
    // A turned wall is met where its turned side is.
    const Vec3 end = walls.Clip({-5, 1, 0}, {-5, 1, 9});
    // The ray runs through the wall's centre at z = 5 and meets the turned side half a thickness
    // times the square root of two before it: 5 - 0.5 * 1.414, about 4.29. The two bounds hold
    // this loosely.
    EXPECT_GT(end.z, 2.5f);
    EXPECT_LT(end.z, 5);
}

// Each drawing is named once, by the object it draws: props, volumes and customers are named by their
// own layers, a character's drawing by the character, a spawner's copies by what they copy, once.
TEST(MapLayersTest, ADrawingIsNamedOnceByItsObject) {
    RunTrace trace;
    trace.scene.props = {{"BearTrap", "BearTrap", "trap", {}}};
    RunTrace::Trigger skip{"Skip", "Skip"};
    skip.size = {3, 3, 3};
    trace.scene.triggers = {skip};
    // Each drawing gets the same sprite name, so a name the layer gives can come from the path or
    // the events but not from the sprite.
    const auto sprite = [] {
        RunTrace::Scenery s;
        s.sprite = TraceSprite{"s"};
        return s;
    };
    for (const char* path : {"BearTrap", "Skip", "Grumlo/Drawing", "Lamps/HallLamp", "Lamps/StudyLamp",
                             "Stools/front thing/Seat", "Stools/left thing 1/Seat", "Customers/Ada"})
        trace.scenery[path] = sprite();
    // A spawned event gives the copy's name first and then what it copies. "front thing" and "left
    // thing 1" turn up as the middle part of the two stool paths, which links those drawings to
    // "Stool".
    trace.events = {{0, "spawned", "front thing", "Stool"},
                    {0, "spawned", "left thing 1", "Stool"},
                    {1, "customer", "Ada", "arrives, patience 12 s"}};
    const MapView view({0, 0}, {1, 1}, 0, 0, 100, 100);
    // Null stands in the first place here and for the scenery below, because nothing is drawn: the
    // layer is just asked for names.
    MapLabels labels(nullptr, {0, 0, 100, 100});
    const MapScenery scenery(nullptr, trace, view, labels);
    struct Case {
        const char* path;
        std::string name;
    };
    const Case cases[] = {{"BearTrap", ""},
                          {"Skip", ""},
                          {"Grumlo/Drawing", "Grumlo"},
                          {"Lamps/HallLamp", "HallLamp"},
                          {"Stools/front thing/Seat", "Stool \u00d72"},
                          {"Stools/left thing 1/Seat", ""},
                          {"Customers/Ada", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(scenery.Name(c.path), c.name) << c.path;
}

// The key tells the contract's and the shift's story: how far the contract got, and who was served.
TEST(MapLayersTest, TheKeySumsUpTheContractAndTheShift) {
    RunTrace contract;
    contract.scene.given = true;
    // The contract's targets are a list in one string, parted by commas: two here. Ada's end in
    // the trash makes it 1 of 2. Dot is not on the list, so that event goes to the row without a
    // target and does not raise the count.
    contract.events = {{0, "contract", "Contract", "Ada, Bert"},
                       {1, "bonked", "Ada", "carried", {-4, 0, 0}},
                       {2, "eliminated", "Ada", "in the trash at Skip", {0, 1, -14}},
                       {3, "eliminated", "Dot", "on the spot", {-6, 0, 8}}};
    std::vector<std::string> rows = MapLegend::KeyRows(contract);
    // These rows are looked up one by one, so the key may hold others between them.
    const std::vector<std::string> told = {
        "The contract: 1 of 2 targets in the trash", "The contract: a target bonked and taken up",
        "The contract: carried to the trash", "The contract: into the trash, who and when",
        "The contract: bonked on the spot (no target)"};
    for (const std::string& row : told)
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    // Bert is the second target, and the "completed" event at 4 s turns the first row from a count
    // into the time taken.
    contract.events.push_back({4, "eliminated", "Bert", "in the trash at Skip", {0, 1, -14}});
    contract.events.push_back({4, "completed", "Contract", "Ada, Bert"});
    rows = MapLegend::KeyRows(contract);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "The contract: 2 targets, complete 4.0 s"), rows.end());

    RunTrace diner;
    diner.scene.given = true;
    // Ada is served with 83. Cyd arrives at 4 s with 12 s of patience and walks out at 16 s. Bo
    // has neither event by the end and so still waits: 3 arrivals - 1 served - 1 gone = 1. The
    // clock starts at 60 s, loses 30 s and runs out at 30 s.
    diner.events = {{0, "clock", "Clock", "starts: 60 s"},
                    {1, "customer", "Ada", "arrives, patience 12 s"},
                    {3, "customer", "Ada", "served: dishScore 83"},
                    {4, "customer", "Cyd", "arrives, patience 12 s"},
                    {16, "customer", "Cyd", "walks out"},
                    {16, "clock", "Clock", "loses 30 s"},
                    {18, "customer", "Bo", "arrives, patience 12 s"},
                    {30, "clock", "Clock", "runs out"}};
    rows = MapLegend::KeyRows(diner);
    for (const char* row :
         {"The shift: served: 1, dishScore 83 in all", "The shift: walked out: 1",
          "The shift: still waiting: 1", "The shift: Clock: 60 s, 30 s lost, ran out at 30.0 s"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    TempFolder folder;
    std::string error;
    // Both stories are drawn to the same name, so the second map also has to replace an existing
    // one.
    for (const RunTrace* trace : {&contract, &diner})
        EXPECT_TRUE(DrawMap(*trace, folder.Path() / "minigame.png", error)) << error;
}

// Every shape and marker, and one of each moment, also where they all fall on one spot.
TEST(MapLayersTest, EveryVolumePropAndMomentDraws) {
    // No geometry, trail or player is given, so the picture has to find its extent from volumes,
    // props and events alone.
    RunTrace trace;
    trace.scene.given = true;
    RunTrace::Trigger box{"Box", "Box"};
    box.size = {3, 2, 3};
    box.rotation = {0, 45, 0};
    RunTrace::Trigger capsule{"Ghost", "Ghost", RunTrace::Trigger::Shape::Capsule};
    capsule.from = {1, 0, 1};
    capsule.to = {1, 0, 1};  // upright: a circle from above
    capsule.radius = 0.5f;
    // The copy keeps the start and radius, and a far end in another place makes it a lying
    // capsule, long when seen from above.
    RunTrace::Trigger lying = capsule;
    lying.to = {4, 0, 2};
    trace.scene.triggers = {box, Sphere("Ball", {-3, 0, 0}, 2), capsule, lying};
    // Every prop sits at the origin, so the markers and their labels all compete for one place.
    for (const char* kind : {"trap", "keypad", "codeNote", "note", "talker", "interactable", "shownNear",
                             "hiddenCrouching", "lever"})
        trace.scene.props.push_back({kind, kind, kind, {0, 0, 0}});
    // The events share one time and are given no position, which piles their marks up as well.
    for (const char* kind :
         {"accepted", "rejected", "secret", "talk", "talked", "loaded", "added", "unloaded", "death", "note"})
        trace.events.push_back({1, kind, "Keypad", "497"});
    TempFolder folder;
    std::string error;
    EXPECT_TRUE(DrawMap(trace, folder.Path() / "all.png", error)) << error;
    // A size above 1000 bytes tells a real picture from an empty or barely begun file.
    EXPECT_GT(std::filesystem::file_size(folder.Path() / "all.png"), 1000u);
}

}  // namespace
}  // namespace gw
