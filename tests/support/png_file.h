#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace gw {

// A PNG of one colour, written with libpng, as a scene's sprite file.
inline void WritePng(const std::filesystem::path& file, int width, int height, std::array<uint8_t, 4> rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rgba[i % 4];
    png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr);
}

}  // namespace gw
