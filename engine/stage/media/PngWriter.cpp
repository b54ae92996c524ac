/*
 * Writes 8-bit RGBA pixels to PNG files and reads PNG files back into the same layout through
 * libpng. The public functions check their input, own the file and the buffers and log failures,
 * while the two row helpers hold the libpng calls. A libpng error jumps back to the `setjmp` in
 * the active helper, which frees the libpng structures and returns false.
 */
#include "stage/media/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "stage/base/Log.h"

namespace stage {

namespace {

constexpr const char* kTag = "png";
// Far beyond any screen; keeps a damaged header from asking for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through a longjmp; these only log, the jump does the rest.
void onPngError(png_structp png, png_const_charp message) {
    STAGE_LOG_ERROR(kTag, "%s", message);
    // Does not return. Control resumes at the `setjmp` of the helper that is running, so each
    // helper must set its jump point before its first call that can fail.
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp message) {
    STAGE_LOG_DEBUG(kTag, "%s", message);
}

// `rgba` must hold width × height × 4 bytes, top row first and without padding between rows.
bool writeRows(std::FILE* file, const std::uint8_t* rgba, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // `setjmp` gives 0 when first reached and 1 when an error jumps back, so one branch cleans up
    // after both a failed allocation and a later error. Neither pointer is changed after this
    // point, which keeps their values defined after the jump.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba + stride * static_cast<std::size_t>(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The buffers belong to the caller: a longjmp out of libpng skips this frame's destructors.
bool readRows(std::FILE* file, std::vector<std::uint8_t>& pixels, std::vector<png_bytep>& rows,
              png_uint_32& width, png_uint_32& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    // Has to come before the header is read, since that is where libpng compares the picture's
    // sides with the limits and raises an error.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);

    // Whatever the stored form, hand out 8-bit RGBA.
    png_set_expand(png);
    // Together these turn palette, grey, low-depth and 16-bit pictures into four bytes per pixel.
    // The opaque alpha is added only where the picture has no alpha of its own.
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the conversions to the row layout; the stride of width × 4 below holds only after
    // they are set.
    png_read_update_info(png, info);

    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    pixels.assign(stride * height, 0);
    // The row pointers lead into `pixels`, so that buffer must not be resized until the image is
    // read.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + stride * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool writePng(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || width <= 0 || height <= 0) {
        STAGE_LOG_ERROR(kTag, "cannot write %s: empty picture (%d x %d)", path.c_str(), width, height);
        return false;
    }
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        STAGE_LOG_ERROR(kTag, "cannot open %s for writing", path.c_str());
        return false;
    }
    bool written = writeRows(file.get(), rgba, width, height);
    // A full disk shows only when the buffered bytes are flushed.
    bool closed = std::fclose(file.release()) == 0;
    // The file is closed even when writing the rows failed, and `release` has given up ownership,
    // so the deleter does not close it a second time.
    if (written && closed) return true;
    STAGE_LOG_ERROR(kTag, "failed to write %s", path.c_str());
    return false;
}

std::vector<std::uint8_t> readPng(const std::string& path, int& width, int& height) {
    width = 0;
    height = 0;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        STAGE_LOG_ERROR(kTag, "cannot open %s", path.c_str());
        return {};
    }
    png_byte signature[8] = {};
    // A file shorter than eight bytes fails the first test, so the signature is compared only when
    // it was read in full.
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        STAGE_LOG_ERROR(kTag, "%s is not a PNG file", path.c_str());
        return {};
    }
    // libpng expects to read the signature itself, so the file goes back to its start.
    std::rewind(file.get());
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 w = 0, h = 0;
    if (!readRows(file.get(), pixels, rows, w, h)) {
        STAGE_LOG_ERROR(kTag, "cannot decode %s", path.c_str());
        return {};
    }
    // Copied only after a successful decode, so on failure the caller sees 0 by 0 with an empty
    // vector. The side limit keeps both values well within an int.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return pixels;
}

}  // namespace stage
