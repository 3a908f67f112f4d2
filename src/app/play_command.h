#pragma once

#include <ostream>
#include <string>

#include "app/run_options.h"

namespace gw {

struct PlayOptions {
    RunOptions run;                 // scene, game, seed, fps, input, trace, log, settings, screenshot
    bool secondsGiven = false;      // else the run lasts until the window closes, or its screenshot is taken
    std::string size = "1280x720";  // WIDTHxHEIGHT
    bool fullScreen = false;
    bool mute = false;
    double at = 0;  // when the screenshot is taken, seconds of real time from the start
};

// grimwalk play: the scene in a window, run as sim runs it (the same loading, errors, trace and fixed
// frames) and shown as it goes; the keyboard and mouse play it unless an input track does. 0 when the
// run ends or the window is closed; 1 when there is no display (no DISPLAY or Wayland, or no OpenGL 3.3)
// or the run fails; 2 for bad options or files, with no window left open.
int RunPlay(PlayOptions options, std::ostream& out, std::ostream& err);

}  // namespace gw
