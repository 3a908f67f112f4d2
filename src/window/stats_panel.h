#pragma once

#include <array>
#include <deque>
#include <string>

#include "platform/log.h"

namespace gw {

class World;

// F2: a panel with the frame time, the number of NPCs and the log's last lines.
class StatsPanel {
  public:
    static constexpr size_t kLogLines = 14;

    explicit StatsPanel(World& world);
    ~StatsPanel();
    StatsPanel(const StatsPanel&) = delete;
    StatsPanel& operator=(const StatsPanel&) = delete;

    void AddFrameTime(double seconds);  // the wall time one frame took, world and drawing
    void Draw(const World& world);      // an ImGui window

  private:
    World& world_;
    Log::SinkId sink_;
    std::deque<std::string> lines_;
    std::array<double, 60> times_{};  // a ring of the last frames' times
    size_t next_ = 0;
    size_t counted_ = 0;
};

}  // namespace gw
