#pragma once
// One picture of a sheet: where it lies in its texture and how big it was
// before the sheet packer trimmed it. A sprite showing the frame takes the
// original size as its content size, so layouts do not depend on trimming.
//
// A frame may have no texture (its sheet's picture is missing): its sizes are
// still right, and a renderer draws it as a placeholder box.

#include <string>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/media/Texture2D.h"

namespace stage {

class SpriteFrame : public Ref {
public:
    // The whole rectangle untrimmed: offset zero, original size = the rect's size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    // `rect` is in texture pixels, origin top-left; when `rotated`, the picture
    // lies turned 90° clockwise in the texture and `rect` keeps its upright size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    SpriteFrame() = default;
    ~SpriteFrame() override;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    // Centre of the trimmed rectangle relative to the centre of the original.
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // The name it has in the frame cache ("" for a frame made by hand); a
    // renderer derives a placeholder colour from it.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace stage
