/*
 * Turns a picture file into an Image in a fixed order: read the bytes, run the pre-decode hook,
 * recognise the format by its leading bytes, then decode. A PNG goes through libpng to RGBA
 * pixels, while a JPEG is only scanned for its frame header. The failures checked here are logged
 * and give an empty Image, so callers test isValid. The hook is shared static state without a
 * lock.
 */
#include "stage/media/ImageLoader.h"

#include <png.h>

#include <cstring>
#include <utility>

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

namespace stage {

namespace {

constexpr const char* kTag = "image";

constexpr std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// A damaged header may claim any size; refusing absurd ones keeps a bad file
// from turning into a huge allocation. Real textures stay far below this.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

ImageLoader::PreDecodeHook& preDecodeHook() {
    static ImageLoader::PreDecodeHook hook;
    return hook;
}

bool acceptableSize(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return false;
    if (width > kMaxSide || height > kMaxSide) return false;
    // Both sides may pass and the product still fail: 16384 x 4096 is exactly the limit of
    // 67108864 pixels, 16384 x 4097 is over it.
    return std::uint64_t{width} * height <= kMaxPixels;
}

Image decodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        STAGE_LOG_ERROR(kTag, "cannot decode PNG '%s': %s", name.c_str(), png.message);
        return {};
    }
    // Only the header has been read so far, so a refused size costs no pixel buffer. Giving up
    // here needs png_image_free, as libpng still holds its read state.
    if (!acceptableSize(png.width, png.height)) {
        STAGE_LOG_ERROR(kTag, "PNG '%s' has an unusable size %ux%u", name.c_str(), png.width, png.height);
        png_image_free(&png);
        return {};
    }
    // Set before PNG_IMAGE_SIZE, which works out the byte count from the format: four bytes a
    // pixel here.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        STAGE_LOG_ERROR(kTag, "cannot decode PNG '%s': %s", name.c_str(), png.message);
        png_image_free(&png);
        return {};
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.format = ImageFormat::Png;
    return image;
}

// The caller must make sure that at + 1 is within the buffer; bytes 01 2C give 300.
unsigned readBigEndian16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (unsigned{bytes[at]} << 8) | bytes[at + 1];
}

bool isStartOfFrame(std::uint8_t marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// These markers stand alone, so reading a length after them would take the next marker's bytes for
// one.
bool hasNoLength(std::uint8_t marker) {
    return marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks the marker segments up to the first start-of-frame; the pixels are
// never decoded (nothing in the game needs more than a JPEG's size).
Image readJpegSize(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) break;
        const std::uint8_t marker = bytes[at + 1];
        // Extra FF bytes may pad a marker, so step one byte and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        if (hasNoLength(marker)) continue;
        // End of image or start of scan: the frame header should have come before either.
        if (marker == 0xD9 || marker == 0xDA) break;
        const unsigned length = readBigEndian16(bytes, at);
        // The length counts its own two bytes, so less than 2 is malformed, and a segment running
        // past the buffer is cut short.
        if (length < 2 || at + length > bytes.size()) break;
        // Seven bytes cover the length (2), precision (1), height (2) and width (2), so the reads
        // at +3 and +5 stay inside the segment.
        if (isStartOfFrame(marker) && length >= 7) {
            const unsigned height = readBigEndian16(bytes, at + 3);
            const unsigned width = readBigEndian16(bytes, at + 5);
            if (!acceptableSize(width, height)) break;
            Image image;
            image.width = static_cast<int>(width);
            image.height = static_cast<int>(height);
            image.format = ImageFormat::Jpeg;
            return image;
        }
        at += length;
    }
    STAGE_LOG_ERROR(kTag, "cannot read the size of JPEG '%s'", name.c_str());
    return {};
}

}  // namespace

void ImageLoader::setPreDecodeHook(PreDecodeHook hook) {
    preDecodeHook() = std::move(hook);
}

bool ImageLoader::hasPreDecodeHook() {
    return static_cast<bool>(preDecodeHook());
}

ImageFormat ImageLoader::detectFormat(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= sizeof kPngSignature &&
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return ImageFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

Image ImageLoader::decode(const std::vector<std::uint8_t>& bytes, const std::string& nameForLog) {
    switch (detectFormat(bytes)) {
        case ImageFormat::Png:
            return decodePng(bytes, nameForLog);
        case ImageFormat::Jpeg:
            return readJpegSize(bytes, nameForLog);
        case ImageFormat::Unknown:
            break;
    }
    STAGE_LOG_ERROR(kTag, "'%s' is not a picture this engine can read", nameForLog.c_str());
    return {};
}

Image ImageLoader::loadFromFile(const std::string& file) {
    if (file.empty()) {
        STAGE_LOG_ERROR(kTag, "cannot load a picture without a file name");
        return {};
    }
    std::vector<std::uint8_t> bytes = FileUtils::get().getDataFromFile(file);
    if (bytes.empty()) {
        STAGE_LOG_ERROR(kTag, "cannot load picture '%s': missing or empty", file.c_str());
        return {};
    }
    // Copied so that a hook replacing itself from inside its own call stays alive.
    if (PreDecodeHook hook = preDecodeHook()) hook(bytes);
    // The format is recognised only after the hook, so bytes that matched no format on disk can
    // become a PNG here.
    return decode(bytes, file);
}

}  // namespace stage
