#pragma once
// The one synchronous way a picture file becomes pixels: every sprite, sheet and
// texture made from a file name comes through here. The whole file is read, the
// pre-decode hook (where the game unscrambles its scrambled pictures) may rewrite
// the bytes, and the format is then recognised from the content: PNG is decoded
// to RGBA8, JPEG only yields its size.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stage {

enum class ImageFormat { Unknown, Png, Jpeg };

// A decoded picture. Rows run top to bottom, four bytes (R, G, B, A, not
// premultiplied) per pixel. A JPEG has its size but no pixels.
struct Image {
    int width = 0;
    int height = 0;
    ImageFormat format = ImageFormat::Unknown;
    std::vector<std::uint8_t> pixels;

    bool isValid() const { return width > 0 && height > 0; }
    bool hasPixels() const { return !pixels.empty(); }
};

class ImageLoader {
public:
    // Runs on the raw bytes of every file before decoding; it may change them in
    // place and shrink the buffer. Null removes the hook.
    using PreDecodeHook = std::function<void(std::vector<std::uint8_t>& bytes)>;
    static void setPreDecodeHook(PreDecodeHook hook);
    static bool hasPreDecodeHook();

    // An invalid (empty) image, logged with the file name, when the file is
    // missing, unrecognised or damaged.
    static Image loadFromFile(const std::string& file);
    // Decodes bytes already in memory; the hook does not run here.
    static Image decode(const std::vector<std::uint8_t>& bytes, const std::string& nameForLog);

    static ImageFormat detectFormat(const std::vector<std::uint8_t>& bytes);
};

}  // namespace stage
