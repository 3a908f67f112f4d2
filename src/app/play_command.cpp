#include "app/play_command.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>

#include "app/frame_driver.h"
#include "app/run_setup.h"
#include "platform/stored_settings.h"
#include "window/game_window.h"
#include "window/play_driver.h"
#include "window/window_preferences.h"

namespace gw {

namespace {

constexpr int kLargestSide = 16384;

std::optional<GameWindow::Size> ParseSize(std::string_view text) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    GameWindow::Size size;
    auto number = [](std::string_view digits, int& value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() && end == digits.data() + digits.size() && value >= 1 &&
               value <= kLargestSide;
    };
    if (!number(text.substr(0, x), size.width) || !number(text.substr(x + 1), size.height))
        return std::nullopt;
    return size;
}

// The window's run of the frames, as a run's driver.
class WindowFrames final : public FrameDriver {
  public:
    explicit WindowFrames(PlayDriver& window) : window_(window) {}
    bool OpensWindow() const override { return true; }
    bool Open(std::ostream& err) override { return window_.Open(err); }
    void Prepare(World& world) override { window_.Prepare(world); }
    void Run(World& world, long long frames, float dt) override { window_.Run(world, frames, dt); }

  private:
    PlayDriver& window_;
};

}  // namespace

int RunPlay(PlayOptions options, std::ostream& out, std::ostream& err) {
    const std::optional<GameWindow::Size> size = ParseSize(options.size);
    if (!size) {
        err << fmt::format(
            "grimwalk: --size must be WIDTHxHEIGHT, each 1 to {} (such as 1280x720), not '{}'\n",
            kLargestSide, options.size);
        return 2;
    }
    const bool shooting = !options.run.screenshot.empty();
    if (shooting && !(options.at >= 0 && options.at <= 1e6)) {
        err << "grimwalk: --at must be from 0 to 1000000 seconds\n";
        return 2;
    }
    // Without a length of its own the run lasts until the window closes, or until its picture is taken.
    if (!options.secondsGiven) options.run.seconds = 1e6;

    PlayDriver::Settings settings;
    settings.start = {*size, options.fullScreen};
    settings.keyboard = options.run.input.empty();
    // A track's picture at a moment is wanted as soon as it can be had; a player plays at the game's speed.
    settings.paced = settings.keyboard || !shooting;
    settings.mute = options.mute;
    settings.endAfterScreenshot = shooting && !options.secondsGiven;
    settings.screenshot = options.run.screenshot;
    settings.at = options.at;
    settings.preferences = WindowPreferences::FileBeside(options.run.settings.empty()
                                                             ? StoredSettings::DefaultPath()
                                                             : std::filesystem::path(options.run.settings));
    PlayDriver window(std::move(settings), err);
    WindowFrames frames(window);
    out << std::unitbuf;  // the game's log shows as it happens, also where the console is a pipe
    // A chase's line, said every few frames, is told once with its count, as sim's story tells it.
    options.run.foldRepeats = true;
    return RunScene(options.run, frames, out, err);
}

}  // namespace gw
