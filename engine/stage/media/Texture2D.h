#pragma once
// A picture held in memory, shared by every sprite, frame and label that shows a
// part of it. Its size is always known; its pixels only when the file's format
// was decoded (a JPEG keeps its size alone).

#include <cstdint>
#include <string>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/media/ImageLoader.h"

namespace stage {

class Texture2D : public Ref {
public:
    // Null (logged) when the image is empty.
    static Texture2D* createWithImage(Image image, const std::string& path);
    Texture2D() = default;
    bool init(Image image, const std::string& path);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The file it was made from, as the texture cache resolved it.
    const std::string& getPath() const { return path_; }

    // What a renderer reads: RGBA8 rows, top row first; empty when absent.
    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    // Transparent black outside the picture or without pixels.
    Color4B pixelAt(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::string path_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace stage
