#pragma once

#include <filesystem>
#include <string>

namespace gw {

// A fresh folder under the system's temporary one, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes text to a file under the folder, making folders on the way; returns its path.
    std::string Write(const std::string& relative, const std::string& text) const;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A file's bytes, empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);

}  // namespace gw
