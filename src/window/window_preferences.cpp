/*
 * Keeps the preferences in a settings file as whole numbers and turns them back into floats and a
 * flag on loading. Load and Save each open their own StoredSettings with a log that writes to err,
 * so no state passes between calls.
 */
#include "window/window_preferences.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/stored_settings.h"

namespace gw {

namespace {

// Kept as whole numbers by key, as the stored settings are.
constexpr const char* kSensitivity = "mouse sensitivity percent";
constexpr const char* kInvert = "invert look";
constexpr const char* kVolume = "volume percent";

// The settings file's warnings, said on err as the program's own lines.
struct ErrLog {
    // The sink holds err by reference, so the stream must outlive the log.
    explicit ErrLog(std::ostream& err) {
        log.AddSink([&err](LogLevel, std::string_view text) { err << "grimwalk: window " << text << '\n'; });
    }
    Log log;
};

}  // namespace

std::filesystem::path WindowPreferences::FileBeside(const std::filesystem::path& settingsFile) {
    return settingsFile.parent_path() / "window.yaml";
}

WindowPreferences WindowPreferences::Load(const std::filesystem::path& file, std::ostream& err) {
    ErrLog errors(err);
    StoredSettings stored(file, errors.log);
    stored.Load();
    WindowPreferences p;
    // A stored 250 gives 2.5, while 900 gives 9 and is cut to kMostSensitivity, 5.
    p.mouseSensitivity =
        std::clamp(float(stored.GetInt(kSensitivity, 100)) / 100, kLeastSensitivity, kMostSensitivity);
    p.invertLook = stored.GetInt(kInvert, 0) != 0;
    p.volume = std::clamp(float(stored.GetInt(kVolume, 100)) / 100, 0.0f, 1.0f);
    return p;
}

bool WindowPreferences::Save(const std::filesystem::path& file, std::ostream& err) const {
    ErrLog errors(err);
    StoredSettings stored(file, errors.log);
    // Rounded, because the product can fall just short of a whole number and a plain cast would
    // then lose a percent; 1.25 is stored as 125.
    stored.SetInt(kSensitivity, int(std::lround(mouseSensitivity * 100)));
    stored.SetInt(kInvert, invertLook ? 1 : 0);
    stored.SetInt(kVolume, int(std::lround(volume * 100)));
    return stored.Save();
}

}  // namespace gw
