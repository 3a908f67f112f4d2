// Loads arbitrary bytes as a settings file. Whatever loads must save, and load back to what it saved:
// settings that survive one restart survive every restart.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "platform/stored_settings.h"

namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads the file and saves what it holds back over it; false when the save refused (a key that is not
// UTF-8). Warnings of the load count in `warnings`.
bool LoadAndSave(const std::filesystem::path& file, size_t& warnings) {
    gw::Log log;
    gw::LogCapture capture(log);
    gw::StoredSettings settings(file, log);
    settings.Load();
    warnings = capture.Lines().size();
    return settings.Save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = gw::WriteFuzzFile("settings/settings.yaml", gw::FuzzText(data, size));
    size_t warnings = 0;
    if (!LoadAndSave(file, warnings)) return 0;
    const std::string saved = Bytes(file);
    if (!LoadAndSave(file, warnings) || warnings != 0 || Bytes(file) != saved) std::abort();
    return 0;
}
