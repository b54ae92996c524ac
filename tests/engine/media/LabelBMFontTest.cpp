/*
 * Parses a small bitmap font and checks the labels laid out from it. Advances and kerning move the
 * pen along a line, offsets place each glyph from there, and the line height stacks the lines from
 * the top down. The widest line and the number of lines give the content size. Missing glyphs,
 * missing fonts and malformed lines are tolerated, and a label is created in each of these tests.
 */
#include "stage/media/LabelBMFont.h"

#include <gtest/gtest.h>

#include "PictureFixtures.h"

namespace stage {
namespace {

using testing::MediaTest;

// Three glyphs: '1' (advance 12), '2' (advance 15), and 'é' (advance 10), with a
// kerning of −2 between '1' and '2'.
const char* const kFont =
    "info face=\"digits\" size=24 bold=0 italic=0 charset=\"\" unicode=1\n"
    "common lineHeight=28 base=22 scaleW=64 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"digits.png\"\n"
    "chars count=3\n"
    "char id=49 x=0 y=0 width=10 height=22 xoffset=1 yoffset=3 xadvance=12 page=0 chnl=0\n"
    "char id=50 x=10 y=0 width=14 height=20 xoffset=0 yoffset=4 xadvance=15 page=0 chnl=0\n"
    "char id=233 x=24 y=0 width=9 height=24 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=0\n"
    "kernings count=1\n"
    "kerning first=49 second=50 amount=-2\n";

class LabelBMFontTest : public MediaTest {
protected:
    // The base SetUp prepares the engine before the font and its page picture are added. The two
    // share a folder because the list names the picture without a path.
    void SetUp() override {
        MediaTest::SetUp();
        addFile("font/digits.fnt", kFont);
        addFile("font/digits.png", testing::patternPng(64, 32));
    }
};

TEST_F(LabelBMFontTest, ContentSizeComesFromTheAdvancesAndTheLineHeight) {
    struct Case {
        const char* text;
        Size size;
    };
    // Width is that of the widest line: "12\n1" has lines of 25 and 12, so it measures 25 × 56. An
    // empty string has no line at all and so no height.
    const Case cases[] = {
        {"1", {12, 28}},         {"11", {24, 28}}, {"12", {25, 28}},  // 12 + 15 − 2 of kerning
        {"2\xC3\xA9", {25, 28}},                                      // UTF-8 'é'
        {"12\n1", {25, 56}},     {"", {0, 0}},
    };
    for (const Case& c : cases) {
        LabelBMFont* label = LabelBMFont::create(c.text, "font/digits.fnt");
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
    }
}

TEST_F(LabelBMFontTest, GlyphsSitOnTheirLineByTheirOffsets) {
    LabelBMFont* label = LabelBMFont::create("12\n1", "font/digits.fnt");
    ASSERT_NE(label, nullptr);

    const auto& quads = label->getGlyphQuads();
    ASSERT_EQ(quads.size(), 3u);
    // Height 56: the first line's top is at 56, the second's at 28.
    EXPECT_EQ(quads[0].quad, Rect(1, 56 - 3 - 22, 10, 22));
    // The pen stands at 12 − 2 = 10 after '1' and the kerning, and '2' has no x offset. Its y is
    // the line top minus the y offset and the height: 56 − 4 − 20 = 32.
    EXPECT_EQ(quads[1].quad, Rect(10, 56 - 4 - 20, 14, 20));
    // The newline puts the pen back at 0, so x is just the offset of 1, and no kerning carries
    // over.
    EXPECT_EQ(quads[2].quad, Rect(1, 28 - 3 - 22, 10, 22));
    EXPECT_EQ(quads[1].textureRect, Rect(10, 0, 14, 20));
    ASSERT_NE(label->getPageTexture(0), nullptr);
    EXPECT_EQ(label->getPageTexture(0)->getContentSize(), Size(64, 32));
}

TEST_F(LabelBMFontTest, SetStringScaleAndAnchor) {
    LabelBMFont* label = LabelBMFont::create("1", "font/digits.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    label->setString("121");
    label->setScale(0.7f);

    EXPECT_EQ(label->getString(), "121");
    // 12 − 2 + 15 + 12 = 37: kerning depends on order, so it applies to '1' then '2' but not to
    // '2' then '1'.
    EXPECT_EQ(label->getContentSize(), Size(37, 28));
    EXPECT_FLOAT_EQ(label->boundingBox().size.width, 37 * 0.7f);
}

TEST_F(LabelBMFontTest, MissingGlyphsAreSkippedAndAMissingFontGivesAnEmptyLabel) {
    LabelBMFont* label = LabelBMFont::create("1x1", "font/digits.fnt");
    ASSERT_NE(label, nullptr);
    // 'x' has no glyph and adds no advance, which leaves 12 + 12. LabelAtlas differs here: it
    // keeps a blank place.
    EXPECT_EQ(label->getContentSize(), Size(24, 28));
    EXPECT_EQ(label->getGlyphQuads().size(), 2u);
    EXPECT_TRUE(logged("U+0078"));

    LabelBMFont* orphan = LabelBMFont::create("12", "font/absent.fnt");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->getContentSize(), Size(0, 0));
    EXPECT_TRUE(orphan->getGlyphQuads().empty());
    EXPECT_TRUE(logged("font/absent.fnt"));
}

TEST_F(LabelBMFontTest, MalformedLinesAreSkipped) {
    // Only the first char line counts. The others have a value that is not a number, no id, and a
    // negative width. The accepted line shows that offsets and page may be left out.
    const std::optional<BitmapFont> font = BitmapFont::parse(
        "common lineHeight=20\n"
        "char id=49 x=0 y=0 width=5 height=5 xadvance=6\n"
        "char id=50 x=zero y=0 width=5 height=5 xadvance=6\n"
        "char x=0 y=0 width=5 height=5 xadvance=6\n"
        "char id=51 x=0 y=0 width=-5 height=5 xadvance=6\n",
        "font/bad.fnt");

    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->getGlyphCount(), 1u);
    EXPECT_FLOAT_EQ(font->getLineHeight(), 20);
    // A font without a single glyph is a failed parse, even with a valid line height.
    EXPECT_FALSE(BitmapFont::parse("info face=\"x\"\ncommon lineHeight=20\n", "font/empty.fnt").has_value());
}

}  // namespace
}  // namespace stage
