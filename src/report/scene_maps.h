#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report/output_target.h"
#include "report/run_trace.h"

namespace gw {

// Whether a map output names a folder ("out/"): each scene's part of the run is drawn there.
bool NamesMapFolder(const std::string& out);

// The map of a scene's part in the folder: <n>-<scene>.png, n counting the parts from 1. The name is the
// trace's, so anything but letters, digits, '_' and '-' becomes '_'.
std::filesystem::path SceneMapFile(const std::filesystem::path& folder, size_t part,
                                   const std::string& scene);

// Draws the map of each part of the trace into the folder; none may replace a named file. The maps
// written, in order; false with a one-line reason in error at the first that cannot be drawn.
bool DrawSceneMaps(const std::vector<RunTrace>& parts, const std::filesystem::path& folder,
                   const std::vector<NamedFile>& named, std::vector<std::filesystem::path>& written,
                   std::string& error);

}  // namespace gw
