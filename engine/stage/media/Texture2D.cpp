/*
 * Turns a loaded image into a texture by checking it and then taking over its pixel buffer. `init`
 * is the gate: it refuses a buffer that does not match the size, and `pixelAt` relies on that when
 * it indexes.
 */
#include "stage/media/Texture2D.h"

#include <utility>

#include "stage/base/Log.h"

namespace stage {

Texture2D* Texture2D::createWithImage(Image image, const std::string& path) {
    return createObject<Texture2D>(std::move(image), path);
}

bool Texture2D::init(Image image, const std::string& path) {
    if (!image.isValid()) {
        STAGE_LOG_ERROR("texture", "no texture for '%s': the picture is empty", path.c_str());
        return false;
    }
    // Each side is widened before multiplying, so the product is not computed in int; 2x3 pixels
    // give 24.
    const std::size_t expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.hasPixels() && image.pixels.size() != expected) {
        STAGE_LOG_ERROR("texture", "no texture for '%s': %zu pixel bytes for %dx%d", path.c_str(),
                        image.pixels.size(), image.width, image.height);
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    path_ = path;
    pixels_ = std::move(image.pixels);
    return true;
}

Color4B Texture2D::pixelAt(int x, int y) const {
    if (!hasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B{0, 0, 0, 0};
    // Rows follow each other without padding: at width 10, pixel (2, 1) starts at byte (10 + 2) *
    // 4 = 48.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return Color4B{pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

}  // namespace stage
