/*
 * Gives a node its picture by holding a reference to one sprite frame at a time. Files, cache
 * names, bare textures and rectangles are all first turned into a frame, and each way of setting
 * the picture ends in showFrame, which swaps the reference and matches the content size. When no
 * frame can be had, the init methods return false and the setters leave the current picture in
 * place.
 */
#include "stage/media/Sprite.h"

#include "stage/base/Log.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"

namespace stage {

namespace {

constexpr const char* kTag = "sprite";

// Reads the texture without a check, so callers must rule out null first.
Rect wholeTexture(const Texture2D* texture) {
    return Rect(Vec2(), texture->getContentSize());
}

// The picture of a sprite made from a file, or null (logged).
Texture2D* textureForSprite(const std::string& file) {
    Texture2D* texture = TextureCache::get().addImage(file);
    if (texture == nullptr) STAGE_LOG_ERROR(kTag, "cannot make a sprite from '%s'", file.c_str());
    return texture;
}

}  // namespace

Sprite* Sprite::create() {
    return createObject<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    // initWithFile is overloaded, so its bare address would be ambiguous; the lambda picks the
    // overload by its arguments.
    return createObject<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createObject<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(file, rect); });
}

Sprite* Sprite::createWithSpriteFrameName(const char* name) {
    SpriteFrame* frame = SpriteFrameCache::get().spriteFrameByName(name);
    if (frame == nullptr) {
        // A null name is replaced in the log because a %s must not be given a null pointer.
        STAGE_LOG_ERROR(kTag, "Invalid spriteFrameName: %s", name ? name : "(null)");
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name.c_str());
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createObject<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Checked here as well as in initWithTexture, because wholeTexture reads the texture before
    // that method is reached.
    if (texture == nullptr) {
        STAGE_LOG_ERROR(kTag, "cannot make a sprite from a null texture");
        return nullptr;
    }
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createObject<Sprite>(&Sprite::initWithTexture, texture, rect);
}

Sprite::Sprite() = default;

// Gives back the one reference that showFrame took for the frame still shown.
Sprite::~Sprite() {
    if (frame_) frame_->release();
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = textureForSprite(file);
    // The null test must come first: it keeps wholeTexture from reading a texture that failed to
    // load.
    return texture != nullptr && initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = textureForSprite(file);
    return texture != nullptr && initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::get().spriteFrameByName(name);
    if (frame == nullptr) {
        STAGE_LOG_ERROR(kTag, "Invalid spriteFrameName: %s", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        STAGE_LOG_ERROR(kTag, "cannot make a sprite from a null sprite frame");
        return false;
    }
    // The qualified call runs this class's init even when a subclass overrides it, so a subclass's
    // own init steps do not run on this path. It comes before showFrame, so the frame's size is
    // what remains as the content size.
    if (!Sprite::init()) return false;
    showFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture == nullptr) {
        STAGE_LOG_ERROR(kTag, "cannot make a sprite from a null texture");
        return false;
    }
    // A bare texture is wrapped in a frame of its own, so the rest of the class deals with frames
    // alone. If no frame can be made, init is not run and the sprite is not set up.
    SpriteFrame* frame = SpriteFrame::create(texture, rect);
    if (frame == nullptr) return false;
    if (!Sprite::init()) return false;
    showFrame(frame);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        STAGE_LOG_WARN(kTag, "a sprite cannot show a null frame; kept its frame");
        return;
    }
    showFrame(frame);
}

// Goes straight to showFrame, not through the virtual setDisplayFrame, so a subclass that
// overrides the latter is not told of changes made by name. The texture setters below do the same.
void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::get().spriteFrameByName(name);
    if (frame == nullptr) {
        STAGE_LOG_ERROR(kTag, "Invalid spriteFrameName: %s", name.c_str());
        return;
    }
    showFrame(frame);
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::get().addImage(file);
    if (texture == nullptr) {
        STAGE_LOG_ERROR(kTag, "cannot show '%s'; the sprite keeps its picture", file.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == nullptr) {
        STAGE_LOG_WARN(kTag, "a sprite cannot show a null texture; kept its picture");
        return;
    }
    if (SpriteFrame* frame = SpriteFrame::create(texture, wholeTexture(texture))) showFrame(frame);
}

// Makes a new frame on the same texture instead of altering the shown one, which may come from the
// cache and be on show in other sprites. The rectangle is relative to the texture, not to the part
// shown now, so successive calls do not nest.
void Sprite::setTextureRect(const Rect& rect) {
    if (SpriteFrame* frame = SpriteFrame::create(getTexture(), rect)) showFrame(frame);
}

// The frame must not be null; callers check.
void Sprite::showFrame(SpriteFrame* frame) {
    if (frame != frame_) {
        // The new frame is retained before the old one is released, so it cannot be lost if the
        // old one was what kept it alive. Showing the same frame again leaves the count as it is.
        frame->retain();
        if (frame_) frame_->release();
        frame_ = frame;
    }
    // Runs for an unchanged frame too, which restores the frame's size if the content size was
    // altered in between.
    setContentSize(frame->getOriginalSize());
}

}  // namespace stage
