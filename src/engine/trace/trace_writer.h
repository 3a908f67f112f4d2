// The trace: a run written as JSON lines (this writer), with the debug lines drawn during it, for the
// map and other tools to read back. Headless, debug drawing goes nowhere else.

#pragma once

#include <ostream>
#include <string>

#include "engine/trace/trace_records.h"
#include "platform/world.h"

namespace gw {

// Writes a run as JSON lines, for tools and the map: a frame record per frame, listing the active objects
// carrying a component whose type asks to be traced (a UI group's object adds its alpha, a text label's
// its text and size, a sprite renderer's what it shows, a light's its intensity, UI images, toggles and
// sliders their tint, state and value), the ambient light and the screen whenever they change, and log
// and debug line records as they happen. The records are trace_records.h's.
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
    // Reused: a frame writes no new buffers once they have grown.
    FrameRecord frame_;
    Color ambient_ = Lighting::kDefaultAmbient;  // as the last frame record left them
    TraceScreen screen_{Screen().Width(), Screen().Height(), Screen().FullScreen()};
    LogRecord log_;
    std::string line_;
};

}  // namespace gw
