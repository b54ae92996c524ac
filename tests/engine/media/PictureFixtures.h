#pragma once
// Inputs for the picture, sheet and label tests: tiny PNG files encoded here
// with libpng, their scrambled form, a JPEG header, sheet lists and bitmap fonts,
// all served as virtual asset files. The fixture starts every test with empty
// caches and no pre-decode hook.

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "stage/media/AnimationCache.h"
#include "stage/media/BitmapFont.h"
#include "stage/media/ImageLoader.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {

constexpr std::uint8_t kImageKey = 0xA7;

// RGBA8 pixels, top row first; pixel (x, y) gets a colour derived from its place
// so that any mix-up of rows, columns or channels shows.
inline std::vector<std::uint8_t> patternPixels(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<std::uint8_t>(10 + x * 20));
            pixels.push_back(static_cast<std::uint8_t>(5 + y * 30));
            pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF));
            pixels.push_back(static_cast<std::uint8_t>(255 - x - y));
        }
    }
    return pixels;
}

// A PNG file's bytes for the pixels (RGBA8, top row first).
inline std::string encodePng(int width, int height, const std::vector<std::uint8_t>& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << "png size: " << image.message;
        return {};
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << "png write: " << image.message;
        return {};
    }
    bytes.resize(size);
    return bytes;
}

inline std::string patternPng(int width, int height) {
    return encodePng(width, height, patternPixels(width, height));
}

// The shipped scrambled form: every byte XORed with the key, then five bytes of any value.
inline std::string scramble(const std::string& plain) {
    std::string bytes = plain;
    for (char& c : bytes)
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ kImageKey);
    bytes += "\x01\x02\x03\x04\x05";
    return bytes;
}

// What the game installs: a file that starts with the PNG signature XORed with
// the key loses its five trailing bytes and is XORed back in place.
inline void unscrambleLikeTheGame(std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() <= 8) return;
    for (int i = 0; i < 8; ++i)
        if (bytes[static_cast<std::size_t>(i)] != (kSignature[i] ^ kImageKey)) return;
    bytes.resize(bytes.size() - 5);
    for (std::uint8_t& b : bytes)
        b ^= kImageKey;
}

// The start of a baseline JPEG up to its frame header: enough to know the size.
inline std::string jpegHeader(int width, int height) {
    const std::uint8_t bytes[] = {0xFF,
                                  0xD8,  // start of image
                                  0xFF,
                                  0xE0,
                                  0x00,
                                  0x10,
                                  'J',
                                  'F',
                                  'I',
                                  'F',
                                  0x00,
                                  0x01,
                                  0x01,
                                  0x00,
                                  0x00,
                                  0x01,
                                  0x00,
                                  0x01,
                                  0x00,
                                  0x00,  // APP0, 16 bytes
                                  0xFF,
                                  0xC0,
                                  0x00,
                                  0x11,
                                  0x08,
                                  static_cast<std::uint8_t>(height >> 8),
                                  static_cast<std::uint8_t>(height),
                                  static_cast<std::uint8_t>(width >> 8),
                                  static_cast<std::uint8_t>(width),
                                  0x03,
                                  0x01,
                                  0x22,
                                  0x00,
                                  0x02,
                                  0x11,
                                  0x01,
                                  0x03,
                                  0x11,
                                  0x01,  // SOF0, 17 bytes
                                  0xFF,
                                  0xD9};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

struct SheetFrame {
    std::string name;
    std::string rect;  // "{{x,y},{w,h}}"
    std::string offset = "{0,0}";
    std::string sourceSize;  // "{w,h}"
    bool rotated = false;
};

// A sheet list in the generator's format; `textureFileName` "" leaves the metadata out.
inline std::string sheetList(const std::vector<SheetFrame>& frames, const std::string& textureFileName) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const SheetFrame& f : frames) {
        xml += "<key>" + f.name + "</key><dict><key>frame</key><string>" + f.rect +
               "</string><key>offset</key><string>" + f.offset + "</string><key>rotated</key>" +
               (f.rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + f.sourceSize +
               "</string></dict>";
    }
    xml += "</dict>";
    if (!textureFileName.empty())
        xml +=
            "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</"
            "key><string>" +
            textureFileName + "</string></dict>";
    xml += "</dict></plist>\n";
    return xml;
}

// The engine's reset leaves the caches, the image hook and the files empty.
class MediaTest : public HeadlessEngine {
protected:
    static void addFile(const std::string& name, const std::string& contents) {
        FileUtils::get().addVirtualFile(name, contents);
    }
};

}  // namespace stage::testing
