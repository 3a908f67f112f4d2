/*
 * Makes sprites from a PNG file, a single colour or another sprite's pixels. Each factory hands
 * the private state over complete: packed RGBA, four bytes a pixel, row after row from the top,
 * with sides already checked or clamped. The bytes sit behind a shared pointer to const, so
 * sprites can share them and none can change them.
 */
#include "platform/sprite.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cmath>

#include "engine/files/file_failure.h"
#include "engine/files/regular_file.h"

namespace gw {

namespace {

// NaN is turned to 0 first, because clamp lets it through and lround has no defined answer for it.
// Halves round up: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float channel) {
    const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
    return uint8_t(std::lround(clamped * 255.0f));
}

// libpng's simplified reader frees what it holds on every failure it reports; this covers ours.
struct PngImage {
    // libpng wants the struct zeroed and its version set before reading begins; zeroed, it can
    // also be freed without ever having been read into.
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    // A copy would free the same decoder state twice.
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

// A scale that is zero, negative, infinite or NaN falls back to the default. The pixel buffer is
// taken as it is, so callers must pass width x height x 4 bytes.
Sprite::Sprite(std::string name, int width, int height, float pixelsPerUnit,
               std::shared_ptr<const std::vector<uint8_t>> pixels)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      pixelsPerUnit_(std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit
                                                                       : kDefaultPixelsPerUnit),
      pixels_(std::move(pixels)) {}

Color Sprite::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Widened before multiplying. In a sprite 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    const uint8_t* p = &(*pixels_)[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<const Sprite> Sprite::FromFile(const std::filesystem::path& file, std::string name,
                                               float pixelsPerUnit, std::string& error) {
    // Read through our own open: a FIFO named as a sprite must not block the load.
    std::string bytes;
    if (std::optional<std::string> refused = ReadRegularFile(file, bytes)) {
        error = FileFailure("open", file, *refused);
        return nullptr;
    }
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        error = FileFailure("decode", file, png.image.message);
        return nullptr;
    }
    // Only the header has been read so far, so an oversized image is refused before its pixels are
    // allocated.
    if (png.image.width > unsigned(kMaxSide) || png.image.height > unsigned(kMaxSide)) {
        error = FileFailure("decode", file,
                            fmt::format("{} x {} pixels is larger than {} a side", png.image.width,
                                        png.image.height, kMaxSide));
        return nullptr;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it.
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, pixels.data(), 0, nullptr)) {
        error = FileFailure("decode", file, png.image.message);
        return nullptr;
    }
    return std::shared_ptr<const Sprite>(
        new Sprite(std::move(name), int(png.image.width), int(png.image.height), pixelsPerUnit,
                   std::make_shared<const std::vector<uint8_t>>(std::move(pixels))));
}

std::shared_ptr<const Sprite> Sprite::Swatch(std::string name, Color color, int width, int height,
                                             float pixelsPerUnit) {
    // At least one pixel a side, so the buffer is never empty.
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rgba[i % 4];
    return std::shared_ptr<const Sprite>(
        new Sprite(std::move(name), width, height, pixelsPerUnit,
                   std::make_shared<const std::vector<uint8_t>>(std::move(pixels))));
}

std::shared_ptr<const Sprite> Sprite::Sharing(std::string name, float pixelsPerUnit) const {
    return std::shared_ptr<const Sprite>(
        new Sprite(std::move(name), width_, height_, pixelsPerUnit, pixels_));
}

}  // namespace gw
