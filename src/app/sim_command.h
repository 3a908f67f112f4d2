#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/type_catalog.h"

namespace gw {

// Paths left empty are not given.
struct SimOptions {
    std::string scene;
    std::string game = "game/game.yaml";
    double seconds = 10;
    uint32_t seed = 1;
    double fps = 60;
    std::string log;  // appended to, as well as printed
    std::string input;
    std::string trace;
    std::string map;
    std::string settings;  // empty: the user's default settings file
    bool timestamps = false;   // the game time before each printed line
    bool foldRepeats = false;  // a run of one line printed once, with its count
    bool progress = false;     // a progress bar on err for runs longer than a second (a terminal)
    std::function<void(TypeRegistry&)> registerTypes = RegisterAllTypes;  // tests add their own types
};

// grimwalk sim: runs a scene of the game headless for a fixed number of frames, printing the game's
// log to out and a one-line summary to err. 0 when the run ends; 1 when it fails or an output (trace,
// log, map) was lost; 2 for bad options or files, or an output that would replace a folder, a device or
// a file the run reads.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gw
