#include "app/sim_command.h"

#include <optional>

#include "app/frame_driver.h"
#include "app/progress_bar.h"
#include "app/run_setup.h"
#include "platform/world.h"

namespace gw {

namespace {

// Sim's own frames: as fast as they go, with a progress bar on a terminal, wiped once they are run.
class FixedFrames final : public FrameDriver {
  public:
    FixedFrames(const SimOptions& options, std::ostream& err) : fps_(options.fps) {
        if (options.progress) bar_.emplace(err);
    }

    void Run(World& world, long long frames, float dt) override {
        for (long long i = 0; i < frames && !world.QuitRequested(); ++i) {
            world.Frame(dt);
            if (bar_) bar_->Update(double(i + 1) / fps_, double(frames) / fps_);
        }
        bar_.reset();
    }

  private:
    double fps_;
    std::optional<ProgressBar> bar_;
};

}  // namespace

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    FixedFrames frames(options, err);
    return RunScene(options, frames, out, err);
}

}  // namespace gw
