#pragma once

#include "platform/world.h"
#include "platform/world_service.h"
#include "report/log_printer.h"

namespace gw {

// Gives a printer the run's real clock at the end of every frame, so that lines held under a repeating
// one go out on time also while nothing else is said, and while the game's time stands still.
class PrinterClock final : public WorldService {
  public:
    PrinterClock(const World& world, LogPrinter& printer) : world_(world), printer_(printer) {}
    void EndFrame() override { printer_.Tick(world_.GetTime().realPrecise); }

  private:
    const World& world_;
    LogPrinter& printer_;
};

}  // namespace gw
