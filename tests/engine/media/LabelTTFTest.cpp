/*
 * Checks the size a text label estimates without measuring a real font. Width is 0.6 of the font
 * size for each character of the longest line, and height is 1.2 of it for each line. A fixed box
 * given at creation replaces the estimate.
 */
#include "stage/media/LabelTTF.h"

#include <gtest/gtest.h>

#include "support/HeadlessEngine.h"

namespace stage {
namespace {

class LabelTTFTest : public testing::HeadlessEngine {};

TEST_F(LabelTTFTest, DefaultsAreCentredTopAlignedWithAnEstimatedSize) {
    LabelTTF* label = LabelTTF::create("Loading...", "arial", 15);
    ASSERT_NE(label, nullptr);

    EXPECT_EQ(label->getString(), "Loading...");
    EXPECT_EQ(label->getFontName(), "arial");
    EXPECT_FLOAT_EQ(label->getFontSize(), 15);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Top);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(label->getContentSize().width, 10 * 0.6f * 15);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 1.2f * 15);
}

TEST_F(LabelTTFTest, SizeFollowsTheTextByCharactersAndLines) {
    struct Case {
        const char* text;
        float characters;
        float lines;
    };
    // Characters are counted, not bytes. In the last row the closing newline opens a third, empty
    // line, so at size 25 the label is 4 × 15 = 60 wide and 3 × 30 = 90 high.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 1},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 2, 1},  // two characters of three bytes each
        {"ab\nabcd\n", 4, 3},
    };
    // One label is reused, so each setString must replace the size left by the text before it.
    LabelTTF* label = LabelTTF::create("", "arial", 25);
    ASSERT_NE(label, nullptr);
    for (const Case& c : cases) {
        label->setString(c.text);
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.characters * 0.6f * 25) << c.text;
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.lines * 1.2f * 25) << c.text;
    }
}

TEST_F(LabelTTFTest, AFixedBoxIsTheContentSizeAndColourIsKept) {
    LabelTTF* label =
        LabelTTF::create("tip", "arial", 25, Size(300, 40), TextHAlignment::Left, TextVAlignment::Center);
    ASSERT_NE(label, nullptr);
    label->setString("a much longer tip than the box");
    label->setColor(Color3B{255, 255, 0});

    // The 30 characters would be estimated at 450 wide, but the box wins.
    EXPECT_EQ(label->getContentSize(), Size(300, 40));
    EXPECT_EQ(label->getColor(), (Color3B{255, 255, 0}));
    // A negative font size is ignored and the earlier 25 stays.
    label->setFontSize(-3);
    EXPECT_FLOAT_EQ(label->getFontSize(), 25);
}

}  // namespace
}  // namespace stage
