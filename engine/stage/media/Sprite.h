#pragma once
// A node that shows one sprite frame: a rectangle of a texture, with the frame's
// original size as its content size and its centre as its anchor. Game objects
// (actors, roads, boxes) derive from it and swap frames as they change look.

#include <string>

#include "stage/core/Node.h"
#include "stage/media/SpriteFrame.h"
#include "stage/media/Texture2D.h"

namespace stage {

class Sprite : public Node {
public:
    // A sprite without a picture yet (a frame or texture is set later).
    static Sprite* create();
    // The whole picture, loaded through the texture cache; null when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // Null (logged "Invalid spriteFrameName: <name>") when the cache has no such frame.
    static Sprite* createWithSpriteFrameName(const char* name);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // Null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    // Public so that `createObject` and the game's subclasses can build sprites.
    Sprite();
    ~Sprite() override;
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithSpriteFrameName(const std::string& name);
    // Fails for a null frame.
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    // Fails for a null texture; `rect` in texture pixels, origin top-left.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Shows another frame: texture, rectangle and content size change; position,
    // parent, timers, actions and flags stay. A null frame is logged and ignored.
    virtual void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    // From the frame cache; a missing name is logged and leaves the sprite as it is.
    void setSpriteFrame(const std::string& name);
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame != nullptr && frame == frame_; }
    // The frame shown now (a sprite made from a texture has one for the whole picture).
    SpriteFrame* getSpriteFrame() const { return frame_; }

    // Shows a whole picture: the rectangle resets to the full image and the
    // content size to its size. A file that cannot be loaded is logged and ignored.
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    // Another part of the current texture; content size becomes the rect's size.
    void setTextureRect(const Rect& rect);

    // What a renderer reads: the texture (null for a frame whose picture is
    // missing), the rectangle in it, whether it lies rotated, and where the
    // trimmed rectangle sits inside the content size (its centre's offset).
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect(); }
    bool isTextureRectRotated() const { return frame_ != nullptr && frame_->isRotated(); }
    Vec2 getFrameOffset() const { return frame_ ? frame_->getOffset() : Vec2(); }

private:
    void showFrame(SpriteFrame* frame);

    SpriteFrame* frame_ = nullptr;
};

}  // namespace stage
