// The trace: a run written as JSON lines (this writer), with the debug lines drawn during it, for the
// map and other tools to read back. Headless, debug drawing goes nowhere else.

#pragma once

#include <ostream>
#include <string>

#include "platform/world.h"

namespace gw {

// Writes a run as JSON lines, for tools and the map:
//   {"type":"frame","frame":3,"t":0.05,"objects":[{"path":"Yard/NPC","position":[x,y,z],"rotation":[x,y,z]}]}
//   {"type":"log","t":0.05,"level":"warning","text":"..."}
//   {"type":"line","t":0.05,"from":[...],"to":[...],"color":[r,g,b,a],"duration":0.25}
// A frame line lists the active objects carrying a component whose type asks to be traced (a UI group's
// object adds "alpha"); log and line entries are written as they happen.
class TraceWriter final : public WorldService {
  public:
    TraceWriter(World& world, std::ostream& out);
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void Record() override;

  private:
    void Flush();

    World& world_;
    std::ostream& out_;
    Log::SinkId sink_;
    std::string line_;  // reused: a frame writes no new buffers once it has grown
};

}  // namespace gw
