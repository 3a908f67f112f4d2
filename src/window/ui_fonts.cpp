/*
 * Fills ImGui's atlas with four fonts from two files, after checking that both files exist.
 */
#include "window/ui_fonts.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_freetype.h>

#include <filesystem>

namespace gw {

bool UiFonts::Load(std::string& error) {
    for (const char* file : {kRegular, kBold}) {
        // With an error code the check does not throw; a path that cannot be examined is reported
        // as missing too.
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            error =
                fmt::format("grimwalk: the UI font {} is missing (Debian's fonts-dejavu-core has it)", file);
            return false;
        }
    }
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // The builder is chosen before the atlas is built, or the glyphs would come from another
    // rasteriser.
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    panel = atlas.AddFontFromFileTTF(kRegular, 15);
    menu = atlas.AddFontFromFileTTF(kRegular, 24);
    regular = atlas.AddFontFromFileTTF(kRegular, kAtlasSize);
    bold = atlas.AddFontFromFileTTF(kBold, kAtlasSize);
    if (panel == nullptr || menu == nullptr || regular == nullptr || bold == nullptr) {
        error = "grimwalk: the UI fonts cannot be read";
        return false;
    }
    return true;
}

}  // namespace gw
