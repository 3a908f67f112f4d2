#pragma once

#include <ostream>

namespace gw {

class World;

// Steps the frames of a run once its first scene is loaded: sim's own loop, or a window that shows them.
class FrameDriver {
  public:
    virtual ~FrameDriver() = default;
    // A driver that takes something of the machine (a window) has the first scene's file errors told
    // before it opens, from a load of that scene on its own.
    virtual bool OpensWindow() const { return false; }
    // Once the options and every file they name have been checked, before the world is made: what the
    // driver needs of the machine is had here. False ends the run with status 1, the one line that says
    // why written to `err`.
    virtual bool Open(std::ostream& /*err*/) { return true; }
    // Before the first scene loads, with every service of a run in place: add services of its own.
    virtual void Prepare(World& /*world*/) {}
    // Runs `frames` frames of `dt` seconds; a window may stop sooner, when it is closed. What the
    // frames throw leaves through it.
    virtual void Run(World& world, long long frames, float dt) = 0;
};

}  // namespace gw
