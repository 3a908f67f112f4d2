#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace gw {

struct CheckOptions {
    std::vector<std::string> files;
    std::string game = "game/game.yaml";  // its layers are the names scene files may use
    bool gameGiven = false;               // a game file not asked for may be missing
};

// grimwalk check: reads each file as what its name says it is (NAME.input.yaml an input track,
// game.yaml or the --game file a game file, any other a scene file, loaded into a scratch world).
// Prints "FILE: ok" for each good one and every error line of the others; 0 when all load, 2 otherwise.
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gw
