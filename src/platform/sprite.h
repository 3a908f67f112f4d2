#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace gw {

// A picture that sprite renderers and UI images show: decoded from a PNG file or generated as a
// swatch of one colour. Immutable once made, so that every user shares it.
class Sprite {
  public:
    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixels per world unit: a sprite renderer draws the sprite Width() / PixelsPerUnit() units wide.
    // A value that is not above 0 is taken as kDefaultPixelsPerUnit.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Rows from the top, four bytes a pixel: red, green, blue and straight (not premultiplied) alpha.
    std::span<const uint8_t> Pixels() const { return *pixels_; }
    Color PixelAt(int x, int y) const;  // (0, 0) is the top left; outside the picture, transparent

    // A PNG file of at most kMaxSide pixels a side. nullptr and a one-line reason in `error` when the
    // file cannot be read or decoded.
    static std::shared_ptr<const Sprite> FromFile(const std::filesystem::path& file, std::string name,
                                                  float pixelsPerUnit, std::string& error);
    // Every pixel the colour, clamped to 0..1; sides are clamped to 1..kMaxSide.
    static std::shared_ptr<const Sprite> Swatch(std::string name, Color color, int width, int height,
                                                float pixelsPerUnit);
    // The same pixels, not copied, under another name and scale.
    std::shared_ptr<const Sprite> Sharing(std::string name, float pixelsPerUnit) const;

    static constexpr int kMaxSide = 4096;
    static constexpr float kDefaultPixelsPerUnit = 100;

  private:
    Sprite(std::string name, int width, int height, float pixelsPerUnit,
           std::shared_ptr<const std::vector<uint8_t>> pixels);

    std::string name_;
    int width_;
    int height_;
    float pixelsPerUnit_;
    std::shared_ptr<const std::vector<uint8_t>> pixels_;
};

}  // namespace gw
