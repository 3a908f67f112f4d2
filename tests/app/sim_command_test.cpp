#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <string>

#include "app/run_summary.h"
#include "app/sim_command.h"
#include "platform/scenes.h"
#include "platform/world.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// Asks to be traced and draws a line on its first frame.
class Marked : public Component {
  public:
    // Without Traced an object stays out of the frame lines, as object A shows in the trace test.
    static void Describe(TypeBuilder<Marked>& t) { t.Traced(); }
    void OnFirstFrame() override { GetWorld().Debug().Line({0, 0, 0}, {1, 0, 0}, Color::Red(), 0.5f); }
};

// Says when it starts and, as the world closes, how many frames it saw.
class FrameCounter : public Component {
  public:
    int frames = 0;
    void OnFirstFrame() override {
        // The count is already 1 on the first frame, and OnFrame runs on that frame too, so a run
        // of 30 frames ends with frames at 30.
        GetWorld().GetLog().Info(fmt::format("first frame at {}", GetWorld().GetTime().frameCount));
    }
    void OnFrame() override { ++frames; }
    // Runs as the world is torn down, after the trace's end line has been written.
    void OnDestroyed() override { GetWorld().GetLog().Warning(fmt::format("frames: {}", frames)); }
};

// Replaces the scene with the game's scene "y" on its first frame.
class LoadsY : public Component {
  public:
    // The game lists y but the fixture writes no file for it, so the name is known and the loading
    // fails.
    void OnFirstFrame() override { GetWorld().GetService<Scenes>()->LoadScene("y"); }
};

// Runs out of memory as the scene loads (setting its size) or on its first frame.
class OutOfMemoryOnLoad : public Component {
  public:
    static void Describe(TypeBuilder<OutOfMemoryOnLoad>& t) {
        // A property goes through its setter, so the exception comes while the size from the scene
        // file is being applied, before the first frame.
        t.Property("size", &OutOfMemoryOnLoad::Size, &OutOfMemoryOnLoad::SetSize);
    }
    int Size() const { return 0; }
    void SetSize(int) { throw std::bad_alloc(); }
};
class OutOfMemoryOnFrame : public Component {
  public:
    void OnFirstFrame() override { throw std::bad_alloc(); }
};

// Gives each test its own folder with a game of two scenes, of which only x has a file. The
// options point into that folder, and a test changes just what it needs before it calls RunSim.
struct SimCommandTest : ::testing::Test {
    TempFolder folder;
    std::ostringstream out, err;
    SimOptions options;

    SimCommandTest() {
        options.game = folder.Write("game.yaml", "name: T\nscenes: [x, y]\n");
        options.settings = (folder.Path() / "settings.yaml").string();  // never the user's own
        folder.Write("scenes/x.scene.yaml",
                     "objects:\n  - name: A\n    components:\n      - type: FrameCounter\n");
        options.scene = "x";
        options.registerTypes = [](TypeRegistry& types) {
            types.Add<FrameCounter>();
            types.Add<Marked>();
            types.Add<LoadsY>();
            types.Add<OutOfMemoryOnLoad>();
            types.Add<OutOfMemoryOnFrame>();
        };
    }
};

TEST_F(SimCommandTest, RunsTheSceneForSecondsTimesFps) {
    options.seconds = 1;
    options.fps = 30;
    options.log = (folder.Path() / "run.log").string();
    EXPECT_EQ(RunSim(options, out, err), 0);
    // 1 second at 30 frames per second is 30 frames. Both lines come from FrameCounter's log, and
    // out holds nothing else.
    EXPECT_EQ(out.str(), "first frame at 1\nframes: 30\n");
    // The real time in the middle differs from run to run, so only the start and the end of the
    // text are compared.
    EXPECT_TRUE(err.str().starts_with("simulated 1 s in ")) << err.str();
    EXPECT_TRUE(
        err.str().ends_with(" times faster than real time)\n"
                            "0 sightings, 0 flights, 0 hides, 0 police calls; the police did not arrive\n"))
        << err.str();
    std::ifstream log(options.log);
    std::stringstream logText;
    logText << log.rdbuf();
    EXPECT_EQ(logText.str(), out.str());
}

TEST_F(SimCommandTest, TraceHasAFrameLinePerFrameAndTheLogAndLinesAsTheyHappen) {
    folder.Write("scenes/x.scene.yaml",
                 "objects:\n  - name: A\n    position: [1, 2, 3]\n    components: [{type: FrameCounter}]\n"
                 "  - name: B\n    components: [{type: Marked}]\n");
    folder.Write("walk.yaml", "events:\n  - {at: 0.05, key: E}\n");
    // 0.1 s at 20 frames per second gives two frames, at 0.05 and 0.1; the key is timed to the
    // first.
    options.seconds = 0.1;
    options.fps = 20;
    options.trace = (folder.Path() / "run.jsonl").string();
    options.input = (folder.Path() / "walk.yaml").string();
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    std::ifstream trace(options.trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);)
        lines.push_back(line);
    // The order is part of the check: what a component logs or draws in a frame comes before that
    // frame's line, and the warning from OnDestroyed comes after the end line. Only B is listed in
    // the frames, since FrameCounter does not ask to be traced.
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"({"type":"scene","name":"x","seed":1,"fps":20,"geometry":[],"navmesh":[],"paths":[],)"
            R"("hidingSpots":[],"npcs":[],"player":"","triggers":[],"props":[]})",
            R"({"type":"log","t":0.05,"level":"information","text":"first frame at 1"})",
            R"({"type":"line","t":0.05,"from":[0,0,0],"to":[1,0,0],"color":[1,0,0,1],"duration":0.5})",
            R"({"type":"frame","frame":1,"t":0.05,"objects":[{"path":"B","position":[0,0,0],"rotation":[0,0,0]}]})",
            R"({"type":"frame","frame":2,"t":0.1,"objects":[{"path":"B","position":[0,0,0],"rotation":[0,0,0]}]})",
            R"({"type":"end","t":0.1,"frames":2})",
            R"({"type":"log","t":0.1,"level":"warning","text":"frames: 2"})"}));
}

// The arguments are simulated, then real seconds. 20 / 16 = 1.25 is shown as 1.2, and when real
// time is the longer one the ratio is turned round: 34 / 20 = 1.7. A real time of zero still gives
// a finite number.
TEST(SimPaceTest, SaysFasterOrSlowerThanRealTime) {
    EXPECT_EQ(Pace(300, 0.5), "600 times faster than real time");
    EXPECT_EQ(Pace(20, 16), "1.2 times faster than real time");
    EXPECT_EQ(Pace(20, 34), "1.7 times slower than real time");
    EXPECT_EQ(Pace(1, 0), "1000000 times faster than real time");
}

TEST_F(SimCommandTest, ACorruptSettingsFileWarnsOnceAndTheRunGoesOn) {
    // The bracket is never closed, so this is not valid YAML. The run still succeeds, with 6
    // frames in 0.1 s at the default rate of 60.
    folder.Write("settings.yaml", "fullscreen: [1\n");
    options.seconds = 0.1;
    EXPECT_EQ(RunSim(options, out, err), 0);
    EXPECT_TRUE(out.str().starts_with("settings file " + options.settings + " is unreadable")) << out.str();
    EXPECT_TRUE(out.str().ends_with("first frame at 1\nframes: 6\n")) << out.str();
}

// The example game's player, walked by its input track in a real run.
TEST(SimExampleTest, TheInputTrackWalksAndTurnsThePlayer) {
    TempFolder folder;
    SimOptions options;
    options.scene = "example";
    options.game = std::string(GW_SOURCE_DIR) + "/tests/data/game/game.yaml";
    options.input = std::string(GW_SOURCE_DIR) + "/tests/data/game/input/walk.input.yaml";
    options.trace = (folder.Path() / "run.jsonl").string();
    options.settings = (folder.Path() / "settings.yaml").string();
    options.seconds = 3;
    std::ostringstream out, err;
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    std::ifstream trace(options.trace);
    std::string line, last;
    // Each frame line replaces the one before, so what is left shows where the player stood at the
    // end of the 3 seconds.
    while (std::getline(trace, line)) {
        if (line.starts_with(R"({"type":"frame")")) last = line;
    }
    const std::string player = R"({"path":"Player","position":[)";
    const size_t at = last.find(player);
    // Has to hold before the scan below, where at is added to a pointer; npos would lead outside
    // the string.
    ASSERT_NE(at, std::string::npos) << last;
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(last.c_str() + at + player.size(), "%f,%f,%f", &x, &y, &z), 3);
    EXPECT_GT(z, -2);          // started at z = -8 and walked forward, then toward (0, 0, 4)
    EXPECT_NEAR(y, 1, 0.05f);  // on the floor
}

TEST_F(SimCommandTest, RefusesBadOptionsAndFiles) {
    const std::string track = folder.Write("walk.yaml", "events:\n  - {at: 0.05, key: E}\n");
    folder.Write("settings.yaml", "volume: 3\n");
    const std::string fifo = (folder.Path() / "fifo").string();
    // Opening a FIFO for writing normally waits for a reader, so the refusal has to come before
    // the file is opened, or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A second name for the track. The path strings differ, so the refusal has to find out that
    // both lead to the same file, as it must for the rows with .. and . in their paths.
    std::filesystem::create_symlink(track, folder.Path() / "walk-link.yaml");
    const std::string root = folder.Path().string();
    struct Case {
        const char* what;
        // Applied to a copy of the fixture's options, so a row states just what it changes.
        std::function<void(SimOptions&)> change;
        std::string err;
    };
    const Case cases[] = {
        {"unknown scene", [](SimOptions& o) { o.scene = "z"; }, "grimwalk: unknown scene 'z' (scenes: x, y)"},
        {"no seconds", [](SimOptions& o) { o.seconds = 0; },
         "grimwalk: --seconds must be above 0 and at most 1000000"},
        {"no fps", [](SimOptions& o) { o.fps = 0.5; }, "grimwalk: --fps must be from 1 to 1000"},
        {"too many fps", [](SimOptions& o) { o.fps = 1001; }, "grimwalk: --fps must be from 1 to 1000"},
        {"no threads", [](SimOptions& o) { o.threads = 0; }, "grimwalk: --threads must be from 1 to 256"},
        {"too many threads", [](SimOptions& o) { o.threads = 257; },
         "grimwalk: --threads must be from 1 to 256"},
        {"missing input track", [](SimOptions& o) { o.input = "/nonexistent/t.yaml"; },
         "/nonexistent/t.yaml: cannot read the file: it does not exist"},
        {"unwritable trace", [](SimOptions& o) { o.trace = "/dev/null/t.jsonl"; },
         "grimwalk: cannot write the trace file '/dev/null/t.jsonl': cannot create the folder /dev/null: Not "
         "a directory"},
        {"trace onto a FIFO", [&](SimOptions& o) { o.trace = fifo; },
         "grimwalk: cannot write the trace file '" + fifo + "': it is a FIFO"},
        {"trace onto a folder", [&](SimOptions& o) { o.trace = root; },
         "grimwalk: cannot write the trace file '" + root + "': it is a folder"},
        {"trace onto the settings", [](SimOptions& o) { o.trace = o.settings; },
         "grimwalk: cannot write the trace file '" + options.settings + "': it is the settings file"},
        {"trace onto the track through a symlink",
         [&](SimOptions& o) {
             o.input = track;
             o.trace = root + "/walk-link.yaml";
         },
         "grimwalk: cannot write the trace file '" + root + "/walk-link.yaml': it is the input track"},
        {"trace onto the game file by another name",
         [&](SimOptions& o) { o.trace = root + "/scenes/../game.yaml"; },
         "grimwalk: cannot write the trace file '" + root + "/scenes/../game.yaml': it is the game file"},
        {"trace onto a scene file", [&](SimOptions& o) { o.trace = root + "/./scenes/x.scene.yaml"; },
         "grimwalk: cannot write the trace file '" + root +
             "/./scenes/x.scene.yaml': it is a scene file of the game"},
        {"map onto a folder", [&](SimOptions& o) { o.map = root; },
         "grimwalk: cannot write the map '" + root + "': it is a folder"},
        {"map onto the trace",
         [&](SimOptions& o) {
             o.trace = root + "/run.jsonl";
             o.map = root + "/run.jsonl";
         },
         "grimwalk: cannot write the map '" + root + "/run.jsonl': it is the trace file"},
        {"log onto the track",
         [&](SimOptions& o) {
             o.input = track;
             o.log = track;
         },
         "grimwalk: cannot write the log file '" + track + "': it is the input track"},
        {"log onto a folder", [&](SimOptions& o) { o.log = root; },
         "grimwalk: cannot write the log file '" + root + "': it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimOptions changed = options;
        c.change(changed);
        std::ostringstream caseOut, caseErr;
        EXPECT_EQ(RunSim(changed, caseOut, caseErr), 2);
        EXPECT_EQ(caseErr.str(), c.err + "\n");
        EXPECT_EQ(caseOut.str(), "");
    }
    // Nothing was written over what was refused.
    EXPECT_EQ(ReadFileBytes(options.settings), "volume: 3\n");
    EXPECT_EQ(ReadFileBytes(track), "events:\n  - {at: 0.05, key: E}\n");
    EXPECT_EQ(ReadFileBytes(options.game), "name: T\nscenes: [x, y]\n");
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    // One row names this file as both trace and map; it is refused before either is created.
    EXPECT_FALSE(std::filesystem::exists(root + "/run.jsonl"));
}

// Output the disk did not take fails the run with one line after it; the old trace is kept whole.
TEST_F(SimCommandTest, LostOutputFailsTheRun) {
    options.seconds = 1;
    options.trace = folder.Write("run.jsonl", "the old trace");
    {
        // The limit ends with this block, so the files read and written afterwards are not held to
        // it. "File too large" is the system's message for a write past such a limit.
        const FileSizeLimit limit(1000);
        // 1 and not 2, because the simulation itself went through, as the summary before the error
        // shows.
        EXPECT_EQ(RunSim(options, out, err), 1);
    }
    EXPECT_TRUE(err.str().ends_with("the police did not arrive\ngrimwalk: cannot write the trace file '" +
                                    options.trace + "': File too large\n"))
        << err.str();
    EXPECT_EQ(ReadFileBytes(options.trace), "the old trace");

    SimOptions toFullDevice = options;
    // With no trace, the log is the one output file that can fail. On Linux, writes to /dev/full
    // fail with "No space left on device".
    toFullDevice.trace.clear();
    toFullDevice.log = "/dev/full";  // appended to, so a device may take it
    std::ostringstream caseOut, caseErr;
    EXPECT_EQ(RunSim(toFullDevice, caseOut, caseErr), 1);
    EXPECT_TRUE(
        caseErr.str().ends_with("the police did not arrive\ngrimwalk: cannot write the log file '/dev/full': "
                                "No space left on device\n"))
        << caseErr.str();
}

// Without --trace the map's trace goes to a scratch file, removed after.
TEST_F(SimCommandTest, AMapWithoutATraceLeavesNoScratchFile) {
    const std::string tmp = (folder.Path() / "tmp").string();
    std::filesystem::create_directory(tmp);
    const char* saved = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string before = saved ? saved : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    options.seconds = 0.5;
    options.map = (folder.Path() / "run.png").string();
    const int status = RunSim(options, out, err);
    // Put back before the checks, and removed again if it was not set, so other tests in the
    // process do not inherit this folder.
    saved ? setenv("TMPDIR", before.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_GT(std::filesystem::file_size(options.map), 1000u);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(SimCommandTest, AMapIsDrawnAfterTheRunAndOneThatCannotBeWrittenFailsIt) {
    options.seconds = 0.1;
    options.map = (folder.Path() / "maps/run.svg").string();  // its folder is made
    ASSERT_EQ(RunSim(options, out, err), 0) << err.str();
    std::ifstream map(options.map);
    std::string first;
    std::getline(map, first);
    // The .svg ending chooses the format: SVG is XML text, and here it opens with an XML
    // declaration.
    EXPECT_TRUE(first.starts_with("<?xml")) << first;

    options.map = "/dev/null/run.png";
    options.trace = (folder.Path() / "run.jsonl").string();
    err.str("");
    // A trace under /dev/null is refused with 2 at the start, but a map whose folder cannot be
    // made fails with 1 after the run.
    EXPECT_EQ(RunSim(options, out, err), 1);
    EXPECT_TRUE(
        err.str().ends_with("grimwalk: cannot write the map '/dev/null/run.png': cannot create the folder "
                            "/dev/null: Not a directory\n"))
        << err.str();
    EXPECT_TRUE(std::filesystem::exists(options.trace));  // written all the same
}

TEST_F(SimCommandTest, SceneFileErrorsAreReported) {
    // The game lists y, so it passes the check that stops z above and fails when its file is read.
    // As the first scene it gives 2; the same missing file loaded during a run gives 1.
    options.scene = "y";
    EXPECT_EQ(RunSim(options, out, err), 2);
    EXPECT_EQ(err.str(), (folder.Path() / "scenes" / "y.scene.yaml").string() +
                             ": cannot read the file: it does not exist\n");
}

TEST_F(SimCommandTest, ARunWhoseMeshOrNextSceneFailsFails) {
    struct Case {
        std::string scene;
        std::string logLine;
        std::string verdict;
    };
    const std::string x = (folder.Path() / "scenes" / "x.scene.yaml").string();
    // Neither problem makes the run stop with an error of its own: it is logged to out, counted
    // and told in the verdict at the end. In the first case 3e38 still fits a float, whose limit
    // is about 3.4e38, but lies too far out to be measured in cells.
    const Case cases[] = {
        {"geometry:\n  - {name: Far, box: [20, 1, 20], position: [3e38, 0, 0]}\n",
         x + ":2:3: navigation mesh: the level is too far out for its size to be measured in cells",
         "1 navigation mesh not built, 0 scenes not loaded"},
        {"objects:\n  - name: A\n    components: [{type: LoadsY}]\n",
         (folder.Path() / "scenes" / "y.scene.yaml").string() + ": cannot read the file: it does not exist",
         "0 navigation meshes not built, 1 scene not loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        folder.Write("scenes/x.scene.yaml", c.scene);
        std::ostringstream caseOut, caseErr;
        EXPECT_EQ(RunSim(options, caseOut, caseErr), 1);
        EXPECT_NE(caseOut.str().find(c.logLine + "\n"), std::string::npos) << caseOut.str();
        EXPECT_TRUE(caseErr.str().ends_with("grimwalk: the run failed: " + c.verdict + "\n"))
            << caseErr.str();
    }
}

// Out of memory is the program's failure, not the scene's: it reaches main's one line and exit 1.
TEST_F(SimCommandTest, OutOfMemoryWhileLoadingOrRunningIsNotTakenForABadScene) {
    for (const char* component : {"{type: OutOfMemoryOnLoad, size: 1}", "{type: OutOfMemoryOnFrame}"}) {
        SCOPED_TRACE(component);
        // Only the {} in the format string is replaced; the braces inside component are inserted
        // as they are.
        folder.Write("scenes/x.scene.yaml",
                     fmt::format("objects:\n  - name: A\n    components: [{}]\n", component));
        std::ostringstream caseOut, caseErr;
        EXPECT_THROW(RunSim(options, caseOut, caseErr), std::bad_alloc);
        EXPECT_EQ(caseErr.str(), "");
    }
}

}  // namespace
}  // namespace gw
