/*
 * Loads pictures from virtual asset files and checks the resulting Image. PNG input must give a
 * size and RGBA pixels, while JPEG input gives only the size from its header. Files pass through a
 * global pre-decode hook first, which lets a scrambled PNG decode like a plain one. Input that
 * can't be decoded gives an invalid Image, and the log names the file.
 */
#include "stage/media/ImageLoader.h"

#include <gtest/gtest.h>

#include "PictureFixtures.h"

namespace stage {
namespace {

using testing::MediaTest;

class ImageLoaderTest : public MediaTest {};

TEST_F(ImageLoaderTest, PngDecodesToItsSizeAndRgbaPixels) {
    addFile("pics/pattern.png", testing::patternPng(5, 3));

    const Image image = ImageLoader::loadFromFile("pics/pattern.png");

    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.format, ImageFormat::Png);
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.pixels, testing::patternPixels(5, 3));
}

TEST_F(ImageLoaderTest, ScrambledPictureLoadsLikeThePlainOneWhenTheHookUnscrambles) {
    const std::string plain = testing::patternPng(7, 4);
    addFile("plain.png", plain);
    addFile("scrambled.png", testing::scramble(plain));
    ImageLoader::setPreDecodeHook(testing::unscrambleLikeTheGame);

    // The hook is already installed here, so this load also shows that it leaves plain files
    // alone: a plain PNG starts with 0x89, while the hook looks for 0x89 ^ 0xA7 = 0x2E.
    const Image fromPlain = ImageLoader::loadFromFile("plain.png");
    const Image fromScrambled = ImageLoader::loadFromFile("scrambled.png");

    ASSERT_TRUE(fromPlain.isValid());
    ASSERT_TRUE(fromScrambled.isValid());
    EXPECT_EQ(fromScrambled.width, fromPlain.width);
    EXPECT_EQ(fromScrambled.height, fromPlain.height);
    EXPECT_EQ(fromScrambled.pixels, fromPlain.pixels);
}

TEST_F(ImageLoaderTest, ScrambledPictureFailsWithoutTheHookAndIsLogged) {
    addFile("scrambled.png", testing::scramble(testing::patternPng(7, 4)));

    const Image image = ImageLoader::loadFromFile("scrambled.png");

    EXPECT_FALSE(image.isValid());
    EXPECT_FALSE(image.hasPixels());
    EXPECT_TRUE(logged("scrambled.png"));
}

TEST_F(ImageLoaderTest, JpegGivesItsSizeWithoutPixels) {
    addFile("photo.jpg", testing::jpegHeader(321, 123));

    const Image image = ImageLoader::loadFromFile("photo.jpg");

    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.format, ImageFormat::Jpeg);
    EXPECT_EQ(image.width, 321);
    EXPECT_EQ(image.height, 123);
    EXPECT_FALSE(image.hasPixels());
}

TEST_F(ImageLoaderTest, BadInputGivesAnEmptyImageAndALogLine) {
    const std::string png = testing::patternPng(4, 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The rows stop at different depths: no signature at all, PNG data cut halfway, a PNG
    // signature with nothing after it, and a JPEG cut inside its first segment, before the frame
    // header that holds the size.
    const Case cases[] = {
        {"text.png", "not a picture at all"},
        {"cut.png", png.substr(0, png.size() / 2)},
        {"signature-only.png", png.substr(0, 8)},
        {"cut.jpg", testing::jpegHeader(10, 10).substr(0, 12)},
    };
    for (const Case& c : cases) {
        addFile(c.name, c.bytes);
        // Clearing before each load makes sure that the line found below comes from this case.
        clearLog();
        const Image image = ImageLoader::loadFromFile(c.name);
        EXPECT_FALSE(image.isValid()) << c.name;
        EXPECT_TRUE(logged(c.name)) << c.name;
    }
    clearLog();
    EXPECT_FALSE(ImageLoader::loadFromFile("absent.png").isValid());
    EXPECT_TRUE(logged("absent.png"));
    EXPECT_FALSE(ImageLoader::loadFromFile("").isValid());
}

TEST_F(ImageLoaderTest, AbsurdSizeInAHeaderIsRefused) {
    // Each side fits the header's 16-bit field, but RGBA pixels would take 65000 × 65000 × 4
    // bytes, about 17 GB.
    addFile("huge.jpg", testing::jpegHeader(65000, 65000));

    EXPECT_FALSE(ImageLoader::loadFromFile("huge.jpg").isValid());
}

}  // namespace
}  // namespace stage
