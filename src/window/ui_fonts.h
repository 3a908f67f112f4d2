#pragma once

#include <string>

struct ImFont;

namespace gw {

// The UI's typeface, Debian's DejaVu Sans in regular and bold, rasterised by FreeType into ImGui's atlas
// at a size large enough to be drawn smaller at any label's font size.
struct UiFonts {
    static constexpr float kAtlasSize = 64;
    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    ImFont* panel = nullptr;  // the debug panels' text
    ImFont* menu = nullptr;   // the pause menu's

    // Into the current ImGui context's atlas; false and a one-line reason when a font file is missing.
    bool Load(std::string& error);
};

}  // namespace gw
