/*
 * Builds the picture record of a sheet and holds one reference to its texture for as long as the
 * frame lives: init takes it, the destructor gives it back.
 */
#include "stage/media/SpriteFrame.h"

#include "stage/base/Log.h"

namespace stage {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createObject<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    // Sizes are checked before anything is retained, so a refused frame owns nothing. Zero passes,
    // and so does a null texture.
    if (rect.size.width < 0 || rect.size.height < 0 || originalSize.width < 0 || originalSize.height < 0) {
        STAGE_LOG_ERROR("sprite", "a sprite frame cannot have a negative size");
        return false;
    }
    if (texture) texture->retain();
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace stage
