/*
 * Lays out text from a picture cut into equal glyph cells and checks the quads, the content size
 * and the inherited node properties. A character's code minus the start character selects the
 * cell; its place in the string sets where the quad goes. Size depends on the string and the cell
 * size, not on the picture, so it holds even when a character has no cell or the picture is
 * missing.
 */
#include "stage/media/LabelAtlas.h"

#include <gtest/gtest.h>

#include "PictureFixtures.h"

namespace stage {
namespace {

using testing::MediaTest;

class LabelAtlasTest : public MediaTest {
protected:
    // The base SetUp goes first so that the engine is ready before files are added to it.
    void SetUp() override {
        MediaTest::SetUp();
        // Twelve 10 × 17 glyphs in one row ("0".."9", ':' and ';' from '0').
        addFile("game/digits.png", testing::patternPng(120, 17));
        // Six 15 × 22 glyphs in two rows of three.
        addFile("ui/grid.png", testing::patternPng(45, 44));
    }
};

TEST_F(LabelAtlasTest, GlyphIsTheCodeMinusTheFirstCharacter) {
    struct Case {
        const char* text;
        int startChar;
        std::vector<int> glyphs;
    };
    // The index is a plain difference of character codes, so the start character need not be a
    // digit: with '.' (46) as the start, '5' (53) is glyph 7, cut from x = 70.
    const Case cases[] = {
        {"09:;", '0', {0, 9, 10, 11}},
        {"/01", '/', {0, 1, 2}},
        {".5", '.', {0, 7}},
    };
    for (const Case& c : cases) {
        LabelAtlas* label = LabelAtlas::create(c.text, "game/digits.png", 10, 17, c.startChar);
        ASSERT_NE(label, nullptr) << c.text;
        const auto& quads = label->getGlyphQuads();
        // This must be an ASSERT: the loop below indexes both lists and the text by the same i, so
        // unequal lengths would read out of range.
        ASSERT_EQ(quads.size(), c.glyphs.size()) << c.text;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(label->glyphIndexOf(c.text[i]), c.glyphs[i]) << c.text << " #" << i;
            EXPECT_EQ(quads[i].textureRect, Rect(static_cast<float>(c.glyphs[i] * 10), 0, 10, 17))
                << c.text << " #" << i;
            EXPECT_EQ(quads[i].quad, Rect(static_cast<float>(i * 10), 0, 10, 17)) << c.text << " #" << i;
        }
    }
}

TEST_F(LabelAtlasTest, GlyphsCountLeftToRightThenTopToBottom) {
    LabelAtlas* label = LabelAtlas::create("0245", "ui/grid.png", 15, 22, '0');
    ASSERT_NE(label, nullptr);

    const auto& quads = label->getGlyphQuads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].textureRect, Rect(0, 0, 15, 22));
    EXPECT_EQ(quads[1].textureRect, Rect(30, 0, 15, 22));
    // With three columns, glyph 4 is in row 1, column 1, which gives x = 15 and y = 22. Texture
    // rows count downwards from the top of the picture.
    EXPECT_EQ(quads[2].textureRect, Rect(15, 22, 15, 22));
    EXPECT_EQ(quads[3].textureRect, Rect(30, 22, 15, 22));
}

TEST_F(LabelAtlasTest, ContentSizeIsLengthTimesGlyphWidthByGlyphHeight) {
    LabelAtlas* label = LabelAtlas::create("00:00", "game/digits.png", 10, 17, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(50, 17));

    label->setString("1234567");
    EXPECT_EQ(label->getContentSize(), Size(70, 17));
    EXPECT_EQ(label->getString(), "1234567");
    EXPECT_EQ(label->getGlyphQuads().size(), 7u);

    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 17));
    // A character beyond the atlas still takes its place, drawn blank.
    label->setString("1z");
    // 'z' lies 74 places after '0' but the picture has 12 cells, so the width still counts two
    // characters while only one quad is made.
    EXPECT_EQ(label->getContentSize(), Size(20, 17));
    EXPECT_EQ(label->getGlyphQuads().size(), 1u);
    EXPECT_TRUE(logged("game/digits.png"));
}

TEST_F(LabelAtlasTest, NodePropertiesAreTheLabelsOwn) {
    LabelAtlas* label = LabelAtlas::create("12", "game/digits.png", 10, 17, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));

    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setScale(0.72f);
    label->setOpacity(100);
    label->setColor(Color3B{255, 0, 0});
    label->setPosition(100, 100);

    // Anchor points in points use the unscaled content: half of 20 × 17 is 10 × 8.5. Scale shows
    // up only in the bounding box below.
    EXPECT_EQ(label->getAnchorPointInPoints(), Vec2(10, 8.5f));
    EXPECT_FLOAT_EQ(label->boundingBox().size.width, 20 * 0.72f);
    EXPECT_EQ(label->getOpacity(), 100);
    EXPECT_EQ(label->getColor(), (Color3B{255, 0, 0}));
}

TEST_F(LabelAtlasTest, MissingPictureKeepsTheLayoutAndBadGlyphSizesFail) {
    LabelAtlas* label = LabelAtlas::create("123", "game/absent.png", 14, 24, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(42, 24));
    // Quads are built without a texture too, so a missing picture does not change the layout. Only
    // a glyph width or height of zero or less makes create return null.
    EXPECT_EQ(label->getGlyphQuads().size(), 3u);
    EXPECT_TRUE(logged("game/absent.png"));

    EXPECT_EQ(LabelAtlas::create("1", "game/digits.png", 0, 17, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "game/digits.png", 10, -1, '0'), nullptr);
}

}  // namespace
}  // namespace stage
