/*
 * Checks how a run's JSON lines become a RunTrace. Text goes in through a string stream and the
 * records come out as scene, trails, lines, activities and events. ParseRunTrace gives one trace
 * whose map belongs to the first scene, with later scenes kept beside it, while ParseRunTraceParts
 * gives a trace for each scene. The order of lines matters: a frame comes before the events told
 * in it, so a scene change is learned of after the frame it concerns. The last tests cover lines
 * and files that must be refused, with the exact message.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "report/run_trace.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The name "t.jsonl" is not opened; it is what error messages put before the line number.
bool Parse(const std::string& text, RunTrace& trace, std::string& error) {
    std::istringstream in(text);
    return ParseRunTrace(in, "t.jsonl", trace, error);
}

TEST(RunTraceTest, ReadsEveryRecordAndSkipsWhatItDoesNotKnow) {
    // Neighbouring literals are joined by the compiler, so a record ends just where a "\n" is
    // written. Mixed in are things a reader must pass over: a line ending in "\r\n", a blank line,
    // unknown fields such as "mood" and "weather", records of unknown type and one with no type.
    const std::string text =
        R"({"type":"scene","name":"yard","seed":7,"fps":30,"weather":"rain",)"
        R"("geometry":[{"name":"House","layer":"Walls","size":[10,4,8],"position":[0,2,8],"rotation":[0,45,0]},)"
        R"({"name":"Ramp","layer":"Ground","triangles":[[[0,0,0],[1,0,0],[0,0,1]]]}],)"
        R"("navmesh":[[[0,0,0],[2,0,0],[0,0,2]]],"paths":[{"name":"P","waypoints":[[1,0,1],[3,0,1]]}],)"
        R"("hidingSpots":[{"npc":"Morty","name":"Shed","position":[5,0,5]}],)"
        R"("npcs":[{"name":"Gus","path":"Yard/Gus"},{"name":"Morty"}],"player":"Player"})"
        "\n"
        R"({"type":"frame","frame":1,"t":0.5,"objects":[{"path":"Yard/Gus","position":[1,0,2],"rotation":[0,90,0]},)"
        R"({"path":"Canvas","position":[0,0,0],"rotation":[0,0,0],"alpha":1}]})"
        "\r\n"
        "\n"
        R"({"type":"log","t":0.5,"level":"information","text":"hello"})"
        "\n"
        R"({"type":"line","t":0.6,"from":[0,1,0],"to":[4,1,0],"color":[0,1,0,0.5],"duration":0.25})"
        "\n"
        R"({"type":"activity","t":0.7,"npc":"Gus","activity":"chasing","mood":"cross"})"
        "\n"
        R"({"type":"event","t":0.8,"kind":"spotted","npc":"Gus","target":"Player","position":[1,0,2],)"
        R"("heading":90,"viewRadius":12,"viewAngle":110})"
        "\n"
        R"({"type":"event","t":9,"kind":"call","npc":"Brenda","position":[3,0,3]})"
        "\n"
        R"({"type":"sound","t":9.5,"clip":"siren"})"
        "\n"
        R"({"type":"weather","t":"later","rain":true})"  // what a kind not known holds is not checked
        "\n"
        R"({"note":"no type"})"
        "\n"
        R"({"type":"end","t":10,"frames":300})"
        "\n";
    RunTrace trace;
    std::string error;
    ASSERT_TRUE(Parse(text, trace, error)) << error;

    const RunTrace::Scene& scene = trace.scene;
    EXPECT_TRUE(scene.given);
    EXPECT_EQ(scene.name, "yard");
    EXPECT_EQ(scene.seed, 7);
    EXPECT_EQ(scene.fps, 30);
    ASSERT_EQ(scene.geometry.size(), 2u);
    // The first shape has a size and is a box; the second brings triangles instead and is not.
    EXPECT_TRUE(scene.geometry[0].box);
    EXPECT_EQ(scene.geometry[0].layer, "Walls");
    EXPECT_EQ(scene.geometry[0].size, Vec3(10, 4, 8));
    EXPECT_EQ(scene.geometry[0].position, Vec3(0, 2, 8));
    EXPECT_EQ(scene.geometry[0].rotation, Vec3(0, 45, 0));
    EXPECT_FALSE(scene.geometry[1].box);
    ASSERT_EQ(scene.geometry[1].triangles.size(), 1u);
    EXPECT_EQ(scene.geometry[1].triangles[0][1], Vec3(1, 0, 0));
    ASSERT_EQ(scene.navmesh.size(), 1u);
    EXPECT_EQ(scene.navmesh[0][2], Vec3(0, 0, 2));
    ASSERT_EQ(scene.paths.size(), 1u);
    EXPECT_EQ(scene.paths[0].waypoints, (std::vector<Vec3>{{1, 0, 1}, {3, 0, 1}}));
    ASSERT_EQ(scene.hidingSpots.size(), 1u);
    EXPECT_EQ(scene.hidingSpots[0].name, "Shed");
    EXPECT_EQ(scene.hidingSpots[0].position, Vec3(5, 0, 5));
    ASSERT_EQ(scene.npcs.size(), 2u);
    EXPECT_EQ(scene.npcs[0].path, "Yard/Gus");
    EXPECT_EQ(scene.npcs[1].path, "Morty");  // no path: the name is the path
    EXPECT_EQ(scene.player, "Player");

    // Trails are found by path, not by name, so Gus is under "Yard/Gus".
    ASSERT_EQ(trace.trails.at("Yard/Gus").size(), 1u);
    const RunTrace::Sample& gus = trace.trails.at("Yard/Gus")[0];
    EXPECT_EQ(gus.frame, 1);
    EXPECT_EQ(gus.t, 0.5);
    EXPECT_EQ(gus.position, Vec3(1, 0, 2));
    // The heading is the middle number of the rotation, the turn about the upright axis.
    EXPECT_EQ(gus.heading, 90);
    // An object that is neither the player nor an NPC gets a trail too.
    EXPECT_EQ(trace.trails.count("Canvas"), 1u);
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0].to, Vec3(4, 1, 0));
    EXPECT_EQ(trace.lines[0].color, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(trace.lines[0].duration, 0.25f);
    ASSERT_EQ(trace.activities.size(), 1u);
    EXPECT_EQ(trace.activities[0].npc, "Gus");
    EXPECT_EQ(trace.activities[0].activity, "chasing");
    // Just the two "event" records count; the "sound" and "weather" records have left nothing
    // here.
    ASSERT_EQ(trace.events.size(), 2u);
    EXPECT_EQ(trace.events[0].kind, "spotted");
    EXPECT_EQ(trace.events[0].target, "Player");
    EXPECT_EQ(trace.events[0].heading, 90);
    EXPECT_EQ(trace.events[0].viewRadius, 12);
    EXPECT_EQ(trace.events[0].viewAngle, 110);
    EXPECT_EQ(trace.events[1].kind, "call");
    EXPECT_EQ(trace.events[1].position, Vec3(3, 0, 3));
    EXPECT_TRUE(trace.ended);
    // The end record decides: 10 s and 300 frames, although the one frame read is number 1 at 0.5
    // s.
    EXPECT_EQ(trace.endTime, 10);
    EXPECT_EQ(trace.frames, 300);
}

TEST(RunTraceTest, ATraceWithoutSceneOrEndStillReads) {
    RunTrace trace;
    std::string error;
    // The text has no line break at its end and the object has no rotation; both must be accepted.
    ASSERT_TRUE(Parse(R"({"type":"frame","frame":4,"t":2,"objects":[{"path":"A","position":[1,2,3]}]})",
                      trace, error))
        << error;
    EXPECT_FALSE(trace.scene.given);
    EXPECT_FALSE(trace.ended);
    // Without an end record the last frame stands in for it: its time 2 and its number 4.
    EXPECT_EQ(trace.endTime, 2);
    EXPECT_EQ(trace.frames, 4);
}

// The map is of the first scene; those loaded later are kept beside it, each from the time it came.
TEST(RunTraceTest, ScenesLoadedLaterAreKeptApartFromTheFirst) {
    RunTrace trace;
    std::string error;
    // The frame at 37.5 s is read before the "loaded" event of the same time, and in it P already
    // stands at the new scene's origin. The reader therefore has to take that sample back once it
    // meets the load, or the first map would show a jump from (7, 1, -9) to (0, 0, 0).
    ASSERT_TRUE(Parse(
        R"({"type":"scene","name":"house","props":[{"name":"K","kind":"keypad","position":[1,0,1]}]})"
        "\n"
        R"({"type":"frame","frame":1,"t":37.48,"objects":[{"path":"P","position":[7,1,-9]}]})"
        "\n"
        R"({"type":"frame","frame":2,"t":37.5,"objects":[{"path":"P","position":[0,0,0]}]})"
        "\n"
        R"({"type":"event","t":37.5,"kind":"loaded","target":"cellar","position":[7,1,-9]})"
        "\n"
        R"({"type":"scene","name":"cellar","triggers":[{"name":"T","shape":"sphere","position":[0,0,0]}]})"
        "\n"
        R"({"type":"frame","frame":3,"t":37.52,"objects":[{"path":"P","position":[0,0,0]}]})"
        "\n",
        trace, error))
        << error;
    EXPECT_EQ(trace.scene.name, "house");
    ASSERT_EQ(trace.scene.props.size(), 1u);
    // The later scene's trigger must not leak into the first scene, nor, below, the first scene's
    // keypad into the later one.
    EXPECT_TRUE(trace.scene.triggers.empty());
    ASSERT_EQ(trace.laterScenes.size(), 1u);
    EXPECT_EQ(trace.laterScenes[0].name, "cellar");
    // The scene record itself carries no time; 37.5 is that of the load before it.
    EXPECT_EQ(trace.laterScenes[0].t, 37.5);
    ASSERT_EQ(trace.laterScenes[0].triggers.size(), 1u);
    EXPECT_TRUE(trace.laterScenes[0].props.empty());
    // The map's trails end with its scene, in the frame the load is told in.
    EXPECT_EQ(trace.sceneEnd, 37.5);
    // One of three samples is left: that of 37.5 s belongs to the load and that of 37.52 s comes
    // after it.
    ASSERT_EQ(trace.trails.at("P").size(), 1u);
    EXPECT_EQ(trace.trails.at("P")[0].position, Vec3(7, 1, -9));
    // The frame count still covers the whole run, though the trail stops early.
    EXPECT_EQ(trace.frames, 3);
}

// Each scene's part is read as a trace of its own: the frame the load is told in is the new scene's first.
TEST(RunTraceTest, EachScenesPartIsReadApart) {
    // The same change of scene as in the test before, now with an event on either side of it and
    // an end record, to see which part each one goes to.
    std::istringstream in(
        R"({"type":"scene","name":"house","props":[{"name":"K","kind":"keypad","position":[1,0,1]}]})"
        "\n"
        R"({"type":"frame","frame":1,"t":37.48,"objects":[{"path":"P","position":[7,1,-9]}]})"
        "\n"
        R"({"type":"event","t":37.48,"kind":"spotted","npc":"Gus","position":[1,0,1]})"
        "\n"
        R"({"type":"frame","frame":2,"t":37.5,"objects":[{"path":"P","position":[0,0,0]}]})"
        "\n"
        R"({"type":"event","t":37.5,"kind":"loaded","target":"cellar","position":[7,1,-9]})"
        "\n"
        R"({"type":"scene","name":"cellar","triggers":[{"name":"T","shape":"sphere","position":[0,0,0]}]})"
        "\n"
        R"({"type":"frame","frame":3,"t":37.52,"objects":[{"path":"P","position":[1,0,0]}]})"
        "\n"
        R"({"type":"event","t":38,"kind":"death","position":[1,0,0]})"
        "\n"
        R"({"type":"end","t":38,"frames":3})"
        "\n");
    std::vector<RunTrace> parts;
    std::string error;
    ASSERT_TRUE(ParseRunTraceParts(in, "t.jsonl", parts, error)) << error;
    ASSERT_EQ(parts.size(), 2u);
    const RunTrace &house = parts[0], &cellar = parts[1];
    EXPECT_EQ(house.scene.name, "house");
    ASSERT_EQ(house.laterScenes.size(), 1u);
    EXPECT_EQ(house.laterScenes[0].name, "cellar");
    EXPECT_EQ(house.sceneEnd, 37.5);
    // The first part ends where its scene does, at 37.5 s, not at the run's 38 s. It counts as
    // ended because the next scene took over, although the one end record comes much later.
    EXPECT_EQ(house.endTime, 37.5);
    EXPECT_TRUE(house.ended);
    ASSERT_EQ(house.trails.at("P").size(), 1u);
    ASSERT_EQ(house.events.size(), 2u);  // the sighting and the load
    EXPECT_EQ(cellar.scene.name, "cellar");
    EXPECT_TRUE(cellar.scene.given);
    ASSERT_EQ(cellar.scene.triggers.size(), 1u);
    EXPECT_TRUE(cellar.laterScenes.empty());
    EXPECT_EQ(cellar.sceneStart, 37.5);
    // The frame at 37.5 s, kept out of the first part, opens this one, and that at 37.52 s
    // follows. Between them the two parts hold each of the three samples once.
    ASSERT_EQ(cellar.trails.at("P").size(), 2u);
    EXPECT_EQ(cellar.trails.at("P")[0].position, Vec3(0, 0, 0));
    // The load is told in the part that it ends, so the death is the one event here.
    ASSERT_EQ(cellar.events.size(), 1u);
    EXPECT_EQ(cellar.events[0].kind, "death");
    EXPECT_TRUE(cellar.ended);
    // The end record's count is taken as it stands: 3 for the run, although this part has two
    // frames.
    EXPECT_EQ(cellar.frames, 3);
}

// Behind a loading screen the next scene is added first; it takes over as the one before is unloaded.
TEST(RunTraceTest, AnAddedSceneTakesOverItsPartWhenTheSceneBeforeIsUnloaded) {
    // Adding the cellar at 0.5 s must not yet change parts, and neither must the unloading of
    // "menu", which is not the scene being shown. The change comes at 0.6 s, when "title" itself
    // is unloaded.
    std::istringstream in(
        R"({"type":"scene","name":"title"})"
        "\n"
        R"({"type":"frame","frame":1,"t":0.5,"objects":[{"path":"P","position":[1,0,0]}]})"
        "\n"
        R"({"type":"event","t":0.5,"kind":"added","target":"cellar"})"
        "\n"
        R"({"type":"scene","name":"cellar","props":[{"name":"K","kind":"keypad","position":[0,0,0]}]})"
        "\n"
        R"({"type":"event","t":0.5,"kind":"unloaded","target":"menu"})"
        "\n"
        R"({"type":"frame","frame":2,"t":0.6,"objects":[{"path":"P","position":[2,0,0]}]})"
        "\n"
        R"({"type":"event","t":0.6,"kind":"unloaded","target":"title"})"
        "\n"
        R"({"type":"frame","frame":3,"t":0.7,"objects":[{"path":"P","position":[3,0,0]}]})"
        "\n");
    std::vector<RunTrace> parts;
    std::string error;
    ASSERT_TRUE(ParseRunTraceParts(in, "t.jsonl", parts, error)) << error;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].scene.name, "title");
    ASSERT_EQ(parts[0].laterScenes.size(), 1u);
    EXPECT_EQ(parts[0].laterScenes[0].name, "cellar");
    // The frame at 0.6 s precedes the unloading it belongs to, so it goes to the next part: one
    // sample here, and two there, at 0.6 s and 0.7 s.
    EXPECT_EQ(parts[0].trails.at("P").size(), 1u);
    EXPECT_EQ(parts[1].scene.name, "cellar");
    EXPECT_EQ(parts[1].scene.props.size(), 1u);
    // Unlike 37.5, 0.6 has no exact binary form, so it is compared as a float with a small
    // tolerance.
    EXPECT_FLOAT_EQ(float(parts[1].sceneStart), 0.6f);
    EXPECT_EQ(parts[1].trails.at("P").size(), 2u);
    EXPECT_FALSE(parts[1].ended);  // the run has no end record
}

// The frame that tells of an added scene already holds its drawings: they are the added scene's.
TEST(RunTraceTest, AnAddedScenesDrawingsStayOffThePartBefore) {
    // Both objects carry a sprite, which is what makes them scenery as well as something with a
    // position.
    const std::string sign = R"({"path":"Sign","position":[0,0,0],"sprite":{"name":"s","color":[1,1,1,1]}})";
    const std::string note = R"({"path":"Note","position":[1,0,0],"sprite":{"name":"n","color":[1,1,1,1]}})";
    // Sign is there from frame 1, Note first in frame 2, right before the "added" event of the
    // same time. Being new in that frame is the one thing that marks Note as the added scene's,
    // for its own record says nothing of a scene.
    std::istringstream in(R"({"type":"scene","name":"yard"})"
                          "\n"
                          R"({"type":"frame","frame":1,"t":0.5,"objects":[)" +
                          sign + "]}\n" + R"({"type":"frame","frame":2,"t":0.6,"objects":[)" + sign + "," +
                          note + "]}\n" +
                          R"({"type":"event","t":0.6,"kind":"added","target":"house"})"
                          "\n"
                          R"({"type":"frame","frame":3,"t":0.7,"objects":[)" +
                          sign + "," + note + "]}\n");
    RunTrace trace;
    std::string error;
    ASSERT_TRUE(ParseRunTrace(in, "t.jsonl", trace, error)) << error;
    // Note is seen again in frame 3, after the scene was added, and must stay out then too.
    ASSERT_EQ(trace.scenery.size(), 1u);
    EXPECT_TRUE(trace.scenery.contains("Sign"));
}

// Behind a loading screen both scenes run for a few frames: what the added one brings and does then is
// its own, not the part of the scene it replaces.
TEST(RunTraceTest, WhatAnAddedSceneBringsGoesWithItsPart) {
    // Gus first appears in the frame at 0.6 s, in which "yard" is added, and the yard's activity
    // and spawning are told before "title" is unloaded at 0.7 s. Sorted by time alone, all of
    // these would fall to the title.
    std::istringstream in(
        R"({"type":"scene","name":"title","player":"P"})"
        "\n"
        R"({"type":"frame","frame":1,"t":0.5,"objects":[{"path":"P","position":[1,0,0]}]})"
        "\n"
        R"({"type":"frame","frame":2,"t":0.6,"objects":[{"path":"P","position":[1,0,0]},{"path":"Gus","position":[9,0,9]}]})"
        "\n"
        R"({"type":"event","t":0.6,"kind":"added","target":"yard"})"
        "\n"
        R"({"type":"scene","name":"yard","npcs":[{"name":"Gus"}]})"
        "\n"
        R"({"type":"activity","t":0.6,"npc":"Gus","activity":"calm"})"
        "\n"
        R"({"type":"event","t":0.6,"kind":"spawned","npc":"front thing","target":"Stool"})"
        "\n"
        R"({"type":"frame","frame":3,"t":0.7,"objects":[{"path":"P","position":[1,0,0]},{"path":"Gus","position":[9,0,8]}]})"
        "\n"
        R"({"type":"event","t":0.7,"kind":"unloaded","target":"title"})"
        "\n"
        R"({"type":"frame","frame":4,"t":0.8,"objects":[{"path":"P","position":[2,0,0]},{"path":"Gus","position":[9,0,7]}]})"
        "\n");
    std::vector<RunTrace> parts;
    std::string error;
    ASSERT_TRUE(ParseRunTraceParts(in, "t.jsonl", parts, error)) << error;
    ASSERT_EQ(parts.size(), 2u);
    const RunTrace &title = parts[0], &yard = parts[1];
    EXPECT_FALSE(title.trails.contains("Gus"));
    // The player was there before the yard, so he keeps his samples at 0.5 s and 0.6 s in the
    // title's part.
    EXPECT_EQ(title.trails.at("P").size(), 2u);
    EXPECT_TRUE(title.activities.empty());
    // The adding and the unloading stay with the title; the spawning between them does not.
    ASSERT_EQ(title.events.size(), 2u);
    EXPECT_EQ(title.events[0].kind, "added");
    EXPECT_EQ(title.events[1].kind, "unloaded");
    // This activity was told at 0.6 s, before the yard's part began, and is carried over. Without
    // it Gus would have no known state at the start of his own part.
    ASSERT_EQ(yard.activities.size(), 1u);
    EXPECT_EQ(yard.activities[0].npc, "Gus");
    ASSERT_EQ(yard.events.size(), 1u);
    EXPECT_EQ(yard.events[0].kind, "spawned");
    // These are the samples at 0.7 s and 0.8 s. That of 0.6 s is in neither part: it came with the
    // added scene, but before that scene took over.
    EXPECT_EQ(yard.trails.at("Gus").size(), 2u);
}

TEST(RunTraceTest, ABadLineIsReportedWithItsNumber) {
    // One good line before the bad one makes its number 2, which shows that lines are counted from
    // 1 and that good ones count.
    const std::string good = R"({"type":"log","t":0,"level":"information","text":"x"})"
                             "\n";
    struct Case {
        std::string line, error;
    };
    // Each message names the file and line, then the kind of record and the field where these are
    // known. 1e39 fits a double but not a float, whose largest value is about 3.4e38, and 1e300
    // fits no integer type. The last line is one byte over the limit of 64 * 2^20 = 67108864.
    // Fields of a known type are checked even in a log record, whereas those of an unknown type
    // are let through.
    const Case cases[] = {
        {"{\"type\":", "t.jsonl:2: not a JSON line"},
        {"[1, 2]", "t.jsonl:2: expected a JSON object"},
        {R"({"type":"frame","t":"soon"})", "t.jsonl:2: frame record: 't' must be a number"},
        {R"({"type":"frame","objects":[{"path":"A","position":"here"}]})",
         "t.jsonl:2: frame record: 'position' must be 3 numbers"},
        {R"({"type":"frame","objects":[{"position":[0,0,0]}]})",
         "t.jsonl:2: frame record: 'path' is missing"},
        {R"({"type":"activity","t":1,"activity":"calm"})", "t.jsonl:2: activity record: 'npc' is missing"},
        {R"({"type":"line","from":[0,0,0],"to":[1,0,0],"color":[1,0]})",
         "t.jsonl:2: line record: 'color' must be 3 or 4 numbers"},
        {R"({"type":"event","kind":"call","position":[1e39,0,0]})",
         "t.jsonl:2: event record: 'position' is out of range"},
        {R"({"type":"scene","geometry":{"name":"House"}})",
         "t.jsonl:2: scene record: 'geometry' must be a list"},
        {R"({"type":"end","frames":1e300})", "t.jsonl:2: end record: 'frames' is out of range"},
        {R"({"type":"log","t":1e39,"text":"x"})", "t.jsonl:2: log record: 't' is out of range"},
        {R"({"type":"log","text":["x"]})", "t.jsonl:2: log record: 'text' must be a string"},
        // Held whole it would grow without end on a file with no line breaks.
        {std::string((size_t(64) << 20) + 1, ' '), "t.jsonl:2: the line is longer than 67108864 bytes"},
    };
    for (const Case& c : cases) {
        // The line is cut to 80 characters, or a failure would print all 64 MiB of the longest
        // case.
        SCOPED_TRACE(c.line.substr(0, 80));
        RunTrace trace;
        std::string error;
        // A good line also follows, so the failure must come from the bad line and must not be
        // lost by reading on.
        EXPECT_FALSE(Parse(good + c.line + "\n" + good, trace, error));
        EXPECT_EQ(error, c.error);
    }
}

// A FIFO would wait for a writer for ever and a device may never end: only regular files are read.
TEST(RunTraceTest, FilesThatAreNoTraces) {
    TempFolder folder;
    // An empty file can be read well enough, so it has a message of its own, apart from those for
    // files that cannot be read.
    const std::string empty = folder.Write("empty.jsonl", "");
    const std::string absent = (folder.Path() / "absent.jsonl").string();
    const std::string fifo = (folder.Path() / "fifo.jsonl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each message begins with the path as it was given. The folder, the FIFO and the device all
    // exist, so the kind of file has to be looked at and not merely whether it is there.
    const std::pair<std::string, std::string> cases[] = {
        {empty, empty + ": the trace is empty"},
        {absent, absent + ": cannot read the file: it does not exist"},
        {folder.Path().string(), folder.Path().string() + ": cannot read the file: it is a folder"},
        {fifo, fifo + ": cannot read the file: it is not a regular file"},
        {"/dev/zero", "/dev/zero: cannot read the file: it is not a regular file"},
    };
    for (const auto& [file, expected] : cases) {
        RunTrace trace;
        std::string error;
        EXPECT_FALSE(ReadRunTrace(file, trace, error));
        EXPECT_EQ(error, expected);
    }
}

}  // namespace
}  // namespace gw
