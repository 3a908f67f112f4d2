#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/type_catalog.h"
#include "engine/core/worker_pool.h"

namespace gw {

// What a run of a scene is given, headless or in a window. Paths left empty are not given.
struct RunOptions {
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
    std::function<void(TypeRegistry&)> registerTypes = RegisterAllTypes;  // tests add their own types
};

}  // namespace gw
