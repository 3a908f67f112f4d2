#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/world_service.h"

namespace gw {

// Integers by key, kept in one YAML file. Nothing touches the file until Load or Save,
// so a corrupt file stays as it was until the next Save replaces it. A run adds it to its
// world as a service, where game code finds it.
class StoredSettings : public WorldService {
  public:
    StoredSettings(std::filesystem::path file, Log& log);
    // Kept in memory only, as a file that does not exist yet would be: a headless run changes no
    // player's file. Save keeps the set for the next Load.
    explicit StoredSettings(Log& log);

    // $XDG_CONFIG_HOME/grimwalk/settings.yaml, else $HOME/.config/grimwalk/settings.yaml,
    // else ./grimwalk-settings.yaml.
    static std::filesystem::path DefaultPath();

    // Empty for settings kept in memory.
    const std::filesystem::path& File() const { return file_; }

    int GetInt(std::string_view key, int defaultValue) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Replaces the whole file atomically and durably (a crash or a second saver leaves the old file or
    // the new one, whole); false and a warning on failure, with the old file kept.
    bool Save();
    // Replaces the set with the file's; a missing file is empty, a bad one warns and leaves it empty.
    void Load();
    // Whether the last Load found the file unreadable and gave the defaults (the file is then as it was).
    bool Unreadable() const { return unreadable_; }

  private:
    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, int, std::less<>> values_;
    std::map<std::string, int, std::less<>> saved_;  // what Save kept, without a file
    bool unreadable_ = false;
};

}  // namespace gw
