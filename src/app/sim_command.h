#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/type_catalog.h"
#include "engine/core/worker_pool.h"

namespace gw {

class World;

// Steps the frames of a run once its first scene is loaded: sim's own loop, or a window that shows them.
class FrameDriver {
  public:
    virtual ~FrameDriver() = default;
    // Once the options and every file they name have been checked, before the world is made: what the
    // driver needs of the machine (a window) is had here. False ends the run with status 1, the one
    // line that says why written to `err`.
    virtual bool Open(std::ostream& /*err*/) { return true; }
    // Before the first scene loads, with every service of a run in place: add services of its own.
    virtual void Prepare(World& /*world*/) {}
    // Runs `frames` frames of `dt` seconds; a window may stop sooner, when it is closed. What the
    // frames throw leaves through it.
    virtual void Run(World& world, long long frames, float dt) = 0;
};

// Paths left empty are not given.
struct SimOptions {
    std::string scene;  // empty: the game's first
    std::string game = "game/game.yaml";
    double seconds = 10;
    uint32_t seed = 1;
    double fps = 60;
    int threads = WorkerPool::MachineThreads();  // engine threads; the run is the same on any count
    std::string log;                             // appended to, as well as printed
    std::string input;
    std::string
        tracks;  // a folder of one track per scene, <scene>-demo.input.yaml, chained by the scene changes
    std::string trace;
    std::string map;           // ending in '/': a folder, with a map of each scene's part of the run
    std::string settings;      // empty: kept in memory, from a first run's defaults
    std::string screenshot;    // a window's picture, refused where the other outputs would be
    bool timestamps = false;   // the game time before each printed line
    bool foldRepeats = false;  // a run of one line printed once, with its count
    bool progress = false;     // a progress bar on err for runs longer than a second (a terminal)
    std::function<void(TypeRegistry&)> registerTypes = RegisterAllTypes;  // tests add their own types
    FrameDriver* driver = nullptr;  // null: sim's loop, with its progress bar when asked
};

// grimwalk sim: runs a scene of the game headless for a fixed number of frames, printing the game's
// log to out and a one-line summary to err. A run with tracks prints each scene's story under its name,
// at most a screen of it, and a table of the scenes reached. 0 when the run ends; 1 when it fails or an
// output (trace, log, map) was lost; 2 for bad options or files, or an output that would replace a folder, a
// device or a file the run reads.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

// How a run's game time compared with the real time it took, as its summary says it.
std::string Pace(double simulated, double real);

}  // namespace gw
