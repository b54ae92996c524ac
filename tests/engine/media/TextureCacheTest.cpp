/*
 * Checks that the texture cache gives out one shared texture per picture and lets go of it only
 * when nothing else holds it. Each test writes its pictures through addFile, loads them by name,
 * then compares the pointers and counts the cache reports. The exact counts need a cache that is
 * empty when a test starts. Sprite frames come in as a second kind of holder, one that keeps a
 * sheet's picture in use indirectly.
 */
#include "stage/media/TextureCache.h"

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "stage/media/Sprite.h"

namespace stage {
namespace {

using testing::MediaTest;

class TextureCacheTest : public MediaTest {};

TEST_F(TextureCacheTest, LoadsAPictureOnceWhateverThePathSpelling) {
    addFile("ui/button.png", testing::patternPng(6, 2));

    Texture2D* first = TextureCache::get().addImage("ui/button.png");
    // The ".." spelling names the same file, so the path has to be brought to one form before the
    // lookup; comparing raw strings would load a second texture.
    Texture2D* again = TextureCache::get().addImage("ui/../ui/button.png");

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(TextureCache::get().getTextureCount(), 1u);
    EXPECT_EQ(first->getContentSize(), Size(6, 2));
    EXPECT_TRUE(first->hasPixels());
    EXPECT_EQ(TextureCache::get().getTextureForKey("ui/button.png"), first);
}

TEST_F(TextureCacheTest, MissingPictureIsNullAndNotCached) {
    EXPECT_EQ(TextureCache::get().addImage("nowhere.png"), nullptr);
    EXPECT_EQ(TextureCache::get().getTextureCount(), 0u);
    EXPECT_TRUE(logged("nowhere.png"));
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsTheOnesSomeoneHolds) {
    addFile("held.png", testing::patternPng(2, 2));
    addFile("loose.png", testing::patternPng(3, 3));
    // The RefPtr adds a holder besides the cache, and that alone separates this texture from
    // loose.png, whose returned pointer is only compared with null.
    RefPtr<Texture2D> held(TextureCache::get().addImage("held.png"));
    ASSERT_NE(TextureCache::get().addImage("loose.png"), nullptr);

    TextureCache::get().removeUnusedTextures();

    EXPECT_EQ(TextureCache::get().getTextureForKey("held.png"), held.get());
    EXPECT_EQ(TextureCache::get().getTextureForKey("loose.png"), nullptr);
    // A holder keeps a texture it took even after the cache forgot it.
    TextureCache::get().removeTextureForKey("held.png");
    EXPECT_EQ(TextureCache::get().getTextureCount(), 0u);
    EXPECT_EQ(held->getContentSize(), Size(2, 2));
    // Loaded again, it is a new texture.
    EXPECT_NE(TextureCache::get().addImage("held.png"), held.get());
}

TEST_F(TextureCacheTest, ASheetsPictureIsUnusedOnceItsFramesAndTheirSpritesAreGone) {
    addFile("story/story1.png", testing::patternPng(8, 8));
    addFile("story/story1.plist",
            testing::sheetList({{"board.png", "{{0,0},{8,8}}", "{0,0}", "{8,8}"}}, "story1.png"));
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("story/story1.plist"));
    RefPtr<Sprite> board(Sprite::createWithSpriteFrameName("board.png"));
    stepFrames(1);

    // With the frames out of their cache, the sprite is what still keeps the picture in use, so
    // the first sweep must spare it and the one after board.reset() must drop it.
    SpriteFrameCache::get().removeSpriteFramesFromFile("story/story1.plist");
    TextureCache::get().removeUnusedTextures();
    EXPECT_NE(TextureCache::get().getTextureForKey("story/story1.png"), nullptr)
        << "the sprite still shows it";

    board.reset();
    TextureCache::get().removeUnusedTextures();
    EXPECT_EQ(TextureCache::get().getTextureForKey("story/story1.png"), nullptr);
}

TEST_F(TextureCacheTest, JpegTextureHasItsSizeButNoPixels) {
    addFile("bg/sky.jpg", testing::jpegHeader(800, 480));

    Texture2D* texture = TextureCache::get().addImage("bg/sky.jpg");

    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(800, 480));
    EXPECT_FALSE(texture->hasPixels());
    // Without pixels, pixelAt answers transparent black instead of reading from an empty buffer.
    EXPECT_EQ(texture->pixelAt(0, 0), (Color4B{0, 0, 0, 0}));
}

}  // namespace
}  // namespace stage
