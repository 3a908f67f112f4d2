/*
 * Reads the current framebuffer back as RGB and encodes it as a PNG into the given stream. A GL
 * context must be current, and the frame must still be in the buffer being read. Failures in
 * libpng come back as false with a reason.
 */
#include "window/screenshot.h"

#include <epoxy/gl.h>
#include <png.h>

#include <csetjmp>
#include <vector>

namespace gw {

namespace {

// libpng hands back the stream pointer registered with png_set_write_fn.
void WriteTo(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::ostream*>(png_get_io_ptr(png))
        ->write(reinterpret_cast<const char*>(data), std::streamsize(length));
}

// Without a flush function of ours, libpng would use its default, which treats the stream pointer
// as a C FILE.
void FlushNothing(png_structp) {}

}  // namespace

bool WriteScreenshot(std::ostream& out, int width, int height, std::string& error) {
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
    // The default alignment of 4 pads rows: at width 5, 15 bytes would become 16 and overrun the
    // tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run from the bottom; a picture's from the top.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // With height 3, picture row 0 points at GL row 2.
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = pixels.data() + size_t(height - 1 - y) * size_t(width) * 3;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory for the picture";
        return false;
    }
    // libpng reports errors by jumping back here. The vectors already exist by then, so the jump
    // skips none of their destructors.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        error = "the picture cannot be encoded";
        return false;
    }
    png_set_write_fn(png, &out, WriteTo, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace gw
