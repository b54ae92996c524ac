/*
 * Checks how sprite frames get from a property list into the shared cache, how they are looked up
 * by name, and what stays when a list is removed. A test registers pictures and generated lists as
 * files, loads the lists through SpriteFrameCache::get(), and then inspects frames, textures or
 * the log. Registering a file does not load it: a name can be found only after
 * addSpriteFramesWithFile has read its list. The later tests load lists with overlapping names,
 * where the order of loading decides which frame a name gives.
 */
#include "stage/media/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "stage/media/Sprite.h"

namespace stage {
namespace {

using testing::MediaTest;
using testing::SheetFrame;

// Each test reaches the cache through the same get() accessor, so the fixture keeps no cache of
// its own. The count check in the last test relies on the cache being empty when a test begins.
class SpriteFrameCacheTest : public MediaTest {
protected:
    // Two sheets in their own folders, each naming its picture relative to itself.
    void addTwoSheets() {
        // The coin frames are 30 × 28 cut-outs of 32 × 32 originals. The two sizes differ on
        // purpose: a test can tell whether the rect or the original size was used.
        addFile("effect/coin.png", testing::patternPng(64, 32));
        addFile("effect/coin.plist",
                testing::sheetList({{"coin_0.png", "{{0,0},{30,28}}", "{1,-2}", "{32,32}"},
                                    {"coin_1.png", "{{30,0},{30,28}}", "{0,0}", "{32,32}"}},
                                   "coin.png"));
        addFile("map/tiles.png", testing::patternPng(16, 16));
        addFile("map/tiles.plist",
                testing::sheetList({{"tile.png", "{{0,0},{16,16}}", "{0,0}", "{16,16}"}}, "tiles.png"));
    }
};

TEST_F(SpriteFrameCacheTest, SheetFramesCarryTheirRectOffsetOriginalSizeAndTexture) {
    addFile("effect/coin.png", testing::patternPng(64, 32));
    // The fields are name, rect, offset, original size and the rotated flag; the last argument
    // names the picture. The numbers all differ, so a swapped field would show up in the checks
    // below.
    addFile("effect/coin.plist",
            testing::sheetList({{"coin_0.png", "{{2,3},{30,28}}", "{1,-2}", "{32,34}", true}}, "coin.png"));

    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("effect/coin.plist"));

    SpriteFrame* frame = SpriteFrameCache::get().spriteFrameByName("coin_0.png");
    ASSERT_NE(frame, nullptr);
    // The rect keeps the width and height written in the list, 30 × 28, although the frame is
    // marked as rotated.
    EXPECT_EQ(frame->getRect(), Rect(2, 3, 30, 28));
    EXPECT_EQ(frame->getOffset(), Vec2(1, -2));
    EXPECT_EQ(frame->getOriginalSize(), Size(32, 34));
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(frame->getName(), "coin_0.png");
    ASSERT_NE(frame->getTexture(), nullptr);
    // The picture named in the list was found next to the list.
    EXPECT_EQ(frame->getTexture(), TextureCache::get().getTextureForKey("effect/coin.png"));
    EXPECT_TRUE(SpriteFrameCache::get().isSpriteFramesWithFileLoaded("effect/coin.plist"));
}

TEST_F(SpriteFrameCacheTest, ExplicitTextureFileAndDefaultTextureName) {
    addFile("story/board.png", testing::patternPng(8, 8));
    addFile("story/other.png", testing::patternPng(4, 4));
    addFile("story/board.plist", testing::sheetList({{"board.png", "{{0,0},{8,8}}", "{0,0}", "{8,8}"}}, ""));
    addFile("story/caption.plist",
            testing::sheetList({{"caption.png", "{{0,0},{4,4}}", "{0,0}", "{4,4}"}}, ""));

    // Without metadata, the picture is the list's name with ".png".
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("story/board.plist"));
    // Given explicitly, it is an asset name of its own.
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("story/caption.plist", "story/other.png"));

    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName("board.png")->getTexture()->getContentSize(),
              Size(8, 8));
    // The default for this list would be story/caption.png, which was never added, so a 4 × 4
    // texture can only come from the explicit name. That name already holds the folder and is not
    // joined to the list's folder a second time.
    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName("caption.png")->getTexture()->getContentSize(),
              Size(4, 4));
}

TEST_F(SpriteFrameCacheTest, MissingNullAndEmptyNamesGiveNull) {
    addTwoSheets();
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("effect/coin.plist"));

    // A typed variable makes this a call with a null const char*, which a bare nullptr would not
    // pin down.
    const char* nullName = nullptr;
    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName(nullName), nullptr);
    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName(""), nullptr);
    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName("coin_9.png"), nullptr);
    // tile.png is in map/tiles.plist, which exists as a file but was not loaded here. A lookup
    // does not load lists on demand.
    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName(std::string("tile.png")), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingOneListKeepsTheOtherListsAndTheSpritesAlreadyMade) {
    addTwoSheets();
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("effect/coin.plist"));
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("map/tiles.plist"));
    // The sprite has no parent, so this RefPtr is what keeps it alive through the stepFrames call
    // below.
    RefPtr<Sprite> coin(Sprite::createWithSpriteFrameName("coin_0.png"));
    ASSERT_TRUE(coin);
    SpriteFrame* coinFrame = coin->getSpriteFrame();

    SpriteFrameCache::get().removeSpriteFramesFromFile("effect/coin.plist");
    stepFrames(1);  // the frame-end drain: nothing the sprite holds may go

    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName("coin_0.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName("coin_1.png"), nullptr);
    EXPECT_NE(SpriteFrameCache::get().spriteFrameByName("tile.png"), nullptr);
    EXPECT_FALSE(SpriteFrameCache::get().isSpriteFramesWithFileLoaded("effect/coin.plist"));
    // The cache has let the frame go, so the sprite's own hold must keep it and its texture alive.
    // The pointer is compared first, then read through.
    ASSERT_EQ(coin->getSpriteFrame(), coinFrame);
    EXPECT_EQ(coinFrame->getRect(), Rect(0, 0, 30, 28));
    EXPECT_EQ(coin->getTexture()->getContentSize(), Size(64, 32));
    EXPECT_EQ(coin->getContentSize(), Size(32, 32));
}

// Both names of coin.plist are replaced after it was loaded: coin_1.png by a second list and
// coin_0.png by a frame added by hand. Removing the first list may drop only the entries that
// still belong to it, not whatever now stands under its names.
TEST_F(SpriteFrameCacheTest, AFrameTakenOverByALaterListOrByHandStaysWhenTheFirstListGoes) {
    addTwoSheets();
    addFile("effect/more.plist",
            testing::sheetList({{"coin_1.png", "{{0,0},{10,10}}", "{0,0}", "{10,10}"}}, "coin.png"));
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("effect/coin.plist"));
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("effect/more.plist"));
    SpriteFrame* byHand = SpriteFrame::create(nullptr, Rect(0, 0, 5, 5));
    SpriteFrameCache::get().addSpriteFrame(byHand, "coin_0.png");

    SpriteFrameCache::get().removeSpriteFramesFromFile("effect/coin.plist");

    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName("coin_0.png"), byHand);
    ASSERT_NE(SpriteFrameCache::get().spriteFrameByName("coin_1.png"), nullptr);
    // 10 × 10 is the size from more.plist; the entry from coin.plist would be 32 × 32.
    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName("coin_1.png")->getOriginalSize(), Size(10, 10));
}

TEST_F(SpriteFrameCacheTest, ANameTwoListsShareComesBackToTheEarlierListWhenTheLaterGoes) {
    // A popup's sheet that repeats a picture of the screen below it: closing the
    // popup must not take the picture away from the screen.
    addTwoSheets();
    addFile("effect/more.plist",
            testing::sheetList({{"coin_1.png", "{{0,0},{10,10}}", "{0,0}", "{10,10}"}}, "coin.png"));
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("effect/coin.plist"));
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("effect/more.plist"));
    // The later list wins while both are loaded. This is checked first, because otherwise the 32 ×
    // 32 expected after the removal would prove nothing.
    ASSERT_EQ(SpriteFrameCache::get().spriteFrameByName("coin_1.png")->getOriginalSize(), Size(10, 10));

    SpriteFrameCache::get().removeSpriteFramesFromFile("effect/more.plist");

    ASSERT_NE(SpriteFrameCache::get().spriteFrameByName("coin_1.png"), nullptr);
    // The frame from coin.plist is back without a reload, so the cache has to remember a covered
    // entry and not overwrite it.
    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName("coin_1.png")->getOriginalSize(), Size(32, 32));
    SpriteFrameCache::get().removeSpriteFramesFromFile("effect/coin.plist");
    // With both lists gone there is nothing left to fall back to.
    EXPECT_EQ(SpriteFrameCache::get().spriteFrameByName("coin_1.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MissingPictureKeepsTheFramesWithTheirSizes) {
    addFile("lost/sheet.plist",
            testing::sheetList({{"ghost.png", "{{0,0},{20,10}}", "{0,0}", "{24,12}"}}, "sheet.png"));

    // Loading succeeds although sheet.png does not exist: a missing picture is logged but does not
    // fail the list.
    ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("lost/sheet.plist"));

    SpriteFrame* frame = SpriteFrameCache::get().spriteFrameByName("ghost.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), nullptr);
    EXPECT_EQ(frame->getOriginalSize(), Size(24, 12));
    EXPECT_TRUE(logged("lost/sheet.png"));
    // A sprite of it still has the right size for the layout.
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    // The size comes from the original size 24 × 12, not from the 20 × 10 rect and not from a
    // texture.
    EXPECT_EQ(sprite->getContentSize(), Size(24, 12));
}

TEST_F(SpriteFrameCacheTest, UnreadableListsAndMalformedFramesAreLogged) {
    addFile("bad/notxml.plist", "this is not a property list");
    addFile("bad/noframes.plist",
            "<plist version=\"1.0\"><dict><key>x</key><string>y</string></dict></plist>");
    // Four entries, one usable. good.png leaves out the offset, which is therefore optional; the
    // others lack a rect, are not a dictionary, or have a width of -4.
    addFile("bad/mixed.plist",
            "<plist version=\"1.0\"><dict><key>frames</key><dict>"
            "<key>good.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
            "<key>sourceSize</key><string>{4,4}</string></dict>"
            "<key>norect.png</key><dict><key>offset</key><string>{0,0}</string></dict>"
            "<key>notadict.png</key><string>oops</string>"
            "<key>negative.png</key><dict><key>frame</key><string>{{0,0},{-4,4}}</string></dict>"
            "</dict></dict></plist>");

    EXPECT_FALSE(SpriteFrameCache::get().addSpriteFramesWithFile("bad/notxml.plist"));
    EXPECT_FALSE(SpriteFrameCache::get().addSpriteFramesWithFile("bad/noframes.plist"));
    EXPECT_FALSE(SpriteFrameCache::get().addSpriteFramesWithFile("bad/absent.plist"));
    // Emptied so that the names searched for below can come only from loading mixed.plist.
    clearLog();
    // One bad entry costs only that entry; the list itself still counts as loaded.
    EXPECT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("bad/mixed.plist"));

    EXPECT_NE(SpriteFrameCache::get().spriteFrameByName("good.png"), nullptr);
    // This counts the whole cache, so it also shows that the three failed loads left nothing
    // behind.
    EXPECT_EQ(SpriteFrameCache::get().getSpriteFrameCount(), 1u);
    EXPECT_TRUE(logged("norect.png"));
    EXPECT_TRUE(logged("notadict.png"));
    EXPECT_TRUE(logged("negative.png"));
}

}  // namespace
}  // namespace stage
