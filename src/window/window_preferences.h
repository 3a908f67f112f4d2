#pragma once

#include <filesystem>
#include <ostream>

namespace gw {

// What the pause menu sets for the window alone, kept in a file of its own beside the game's stored
// settings (never among them), written as they are: whole or not at all, and durably.
struct WindowPreferences {
    static constexpr float kLeastSensitivity = 0.1f, kMostSensitivity = 5;

    float mouseSensitivity = 1;  // times the game's own look sensitivity
    bool invertLook = false;     // moving the mouse up looks down
    float volume = 1;            // 0..1, of everything the game plays

    bool operator==(const WindowPreferences&) const = default;

    // window.yaml in the folder of the stored settings file.
    static std::filesystem::path FileBeside(const std::filesystem::path& settingsFile);
    // A missing file gives the defaults; an unreadable one, the defaults and one line on err.
    static WindowPreferences Load(const std::filesystem::path& file, std::ostream& err);
    bool Save(const std::filesystem::path& file, std::ostream& err) const;  // false, and a line on err
};

}  // namespace gw
