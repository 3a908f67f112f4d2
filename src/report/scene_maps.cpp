/*
 * Draws a PNG map for each part of a run trace. DrawSceneMaps takes the parts in order, gets a
 * path from SceneMapFile, has OutputRefusal check it against the named files and only then calls
 * DrawMap. The first refusal or failed drawing ends the loop, with the maps finished before it
 * still listed in written.
 */
#include "report/scene_maps.h"

#include <fmt/format.h>

#include <cctype>

#include "report/map_drawing.h"

namespace gw {

namespace {

constexpr size_t kMaxNameInFile = 64;

}  // namespace

bool NamesMapFolder(const std::string& out) {
    return !out.empty() && out.back() == '/';
}

std::filesystem::path SceneMapFile(const std::filesystem::path& folder, size_t part,
                                   const std::string& scene) {
    std::string name = scene.substr(0, kMaxNameInFile);
    for (char& c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '-') c = '_';
    }
    if (name.empty()) name = "scene";
    // The number keeps apart scenes whose names come out the same: part 0 named "a b" gives
    // 1-a_b.png.
    return folder / fmt::format("{}-{}.png", part + 1, name);
}

bool DrawSceneMaps(const std::vector<RunTrace>& parts, const std::filesystem::path& folder,
                   const std::vector<NamedFile>& named, std::vector<std::filesystem::path>& written,
                   std::string& error) {
    written.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::filesystem::path file = SceneMapFile(folder, i, parts[i].scene.name);
        if (const std::string refusal = OutputRefusal(file, named); !refusal.empty()) {
            error = fmt::format("grimwalk: cannot write the map '{}': {}", file.string(), refusal);
            return false;
        }
        if (!DrawMap(parts[i], file, error)) return false;
        written.push_back(file);
    }
    return true;
}

}  // namespace gw
