// Scrambled pictures: the marker test on the first eight bytes, and the engine's
// image loading with the flag on and off.

#include "app/ImageEncrypGlobal.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "stage/media/ImageLoader.h"
#include "stage/media/PngWriter.h"
#include "stage/platform/FileUtils.h"
#include "support/GameFixtures.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using stage::ImageLoader;

constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Each byte is XORed with the key, then five plain bytes are appended, so the eight signature
// bytes become 13. With key 0xA7 the first byte is 0x89 ^ 0xA7 = 0x2E. XOR is its own inverse, so
// the same key restores the data.
Bytes scrambled(const Bytes& plain, std::uint8_t key) {
    Bytes out;
    for (const std::uint8_t byte : plain)
        out.push_back(byte ^ key);
    for (std::uint8_t spare : {1, 2, 3, 4, 5})
        out.push_back(spare);
    return out;
}

Bytes signatureAnd(std::initializer_list<std::uint8_t> rest) {
    Bytes bytes;
    for (const std::uint8_t byte : kSignature)
        bytes.push_back(byte);
    for (const std::uint8_t byte : rest)
        bytes.push_back(byte);
    return bytes;
}

// Four scrambled bytes of the signature and five spare ones that happen to
// continue the marker: the marker test passes, four bytes are left.
Bytes nineByteScrambledFile() {
    Bytes bytes;
    for (const std::uint8_t byte : kSignature)
        bytes.push_back(byte ^ 0xA7);
    // The ninth byte is needed because the marker test refuses a size of exactly 8.
    bytes.push_back(0);
    return bytes;
}

class ImageEncrypGlobalTest : public apptest::HeadlessGame {
protected:
    void SetUp() override {
        // The variable is cleared before anything can read the key, so a value from the
        // surrounding shell cannot replace the default the tests count on.
        unsetenv("RUNNER_IMAGE_KEY");
        HeadlessGame::SetUp();
    }
    void TearDown() override {
        HeadlessGame::TearDown();
        // Cleared again so that a key set in one test does not reach the next.
        unsetenv("RUNNER_IMAGE_KEY");
    }

    static ImageEncrypGlobal* images() { return ImageEncrypGlobal::getInstance(); }
    static bool marked(const Bytes& bytes) {
        return images()->isEncrypPng(bytes.data(), static_cast<long>(bytes.size()));
    }

    // A real 2 × 2 PNG file, as the asset tools write it.
    static Bytes plainPng() {
        // The last pixel is half transparent, so comparing pixels covers alpha as well.
        const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 128};
        const stage::testing::TempFolder folder("appdata");
        // EXPECT is used because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_TRUE(stage::writePng(folder.file("plain.png"), rgba, 2, 2));
        // The bytes are copied out while the temporary folder object still exists.
        const std::string bytes = folder.read("plain.png");
        return Bytes(bytes.begin(), bytes.end());
    }
    static void addFile(const std::string& name, const Bytes& bytes) {
        stage::FileUtils::get().addVirtualFile(name, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(ImageEncrypGlobalTest, TheMarkerIsThePngSignatureXoredWithTheDefaultKey) {
    const Bytes marker = scrambled(Bytes(std::begin(kSignature), std::end(kSignature)), 0xA7);  // 13 bytes
    struct Case {
        const char* what;
        Bytes bytes;
        bool expected;
    };
    const Case cases[] = {
        {"a scrambled file", marker, true},
        {"9 bytes: 4 scrambled and 5 spare", nineByteScrambledFile(), true},
        {"exactly 8 bytes, the marker alone", Bytes(marker.begin(), marker.begin() + 8), false},
        {"fewer bytes", Bytes(marker.begin(), marker.begin() + 3), false},
        {"nothing", Bytes{}, false},
        {"a plain PNG", signatureAnd({0, 0, 0, 13, 'I', 'H', 'D', 'R'}), false},
        {"scrambled with another key", scrambled(Bytes(std::begin(kSignature), std::end(kSignature)), 0xA6),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marked(c.bytes), c.expected) << c.what;

    // One flipped bit in the eighth byte is enough to fail, so the comparison runs to the end of
    // the marker.
    Bytes lastByteOff = marker;
    lastByteOff[7] ^= 0x01;
    EXPECT_FALSE(marked(lastByteOff));
    // The buffer holds 13 bytes, but the call states 8, which is too few.
    EXPECT_FALSE(images()->isEncrypPng(marker.data(), 8)) << "the size given counts, not the buffer";
    EXPECT_FALSE(images()->isEncrypPng(nullptr, 100));
    EXPECT_FALSE(images()->getIsImageEncryp()) << "off until the launch switches it on";
}

TEST_F(ImageEncrypGlobalTest, TheKeyIsASettingReadFromTheEnvironmentAtFirstUse) {
    const Bytes signature(std::begin(kSignature), std::end(kSignature));
    // A new key moves the marker with it: files scrambled with the default key are no longer
    // recognised.
    images()->setImageKey(0x3C);
    EXPECT_TRUE(marked(scrambled(signature, 0x3C)));
    EXPECT_FALSE(marked(scrambled(signature, 0xA7)));

    // The key is kept after its first use, so the object has to be dropped before a changed
    // variable can take effect. The next call to marked makes it afresh and reads the setting.
    ImageEncrypGlobal::resetForTests();
    setenv("RUNNER_IMAGE_KEY", "0x5a", 1);
    EXPECT_TRUE(marked(scrambled(signature, 0x5A)));

    // 300 is above a byte, -1 below it, 0x1G has a letter left over and zebra holds no number.
    // Each is refused as a whole, so 0x1G does not become 0x1.
    for (const char* bad : {"300", "-1", "0x1G", "zebra"}) {
        ImageEncrypGlobal::resetForTests();
        setenv("RUNNER_IMAGE_KEY", bad, 1);
        clearLog();
        EXPECT_TRUE(marked(scrambled(signature, 0xA7))) << bad << " keeps the default";
        EXPECT_TRUE(logged("RUNNER_IMAGE_KEY is not a number")) << bad;
        for (const auto& line : logLines())
            EXPECT_EQ(line.text.find(bad), std::string::npos) << "the setting's value is never logged";
    }
}

TEST_F(ImageEncrypGlobalTest, UnscramblingCutsTheSpareBytesAndXorsTheRestInPlace) {
    images()->setIsImageEncryp(true);
    Bytes nine = nineByteScrambledFile();
    ASSERT_TRUE(marked(nine));
    images()->unscrambleIfScrambled(nine);
    // Five of the nine bytes are cut, and the other four are XORed back, for instance 0x2E ^ 0xA7
    // = 0x89, giving the first half of the signature.
    EXPECT_EQ(nine, Bytes(std::begin(kSignature), std::begin(kSignature) + 4));

    Bytes plain = signatureAnd({1, 2, 3});
    const Bytes before = plain;
    // Even with the flag on, data without the marker keeps both its length and its content.
    images()->unscrambleIfScrambled(plain);
    EXPECT_EQ(plain, before);
}

TEST_F(ImageEncrypGlobalTest, PlainPicturesLoadTheSameWithTheFlagOnOrOff) {
    addFile("plain.png", plainPng());
    const stage::Image off = ImageLoader::loadFromFile("plain.png");
    ASSERT_TRUE(off.isValid());
    images()->setIsImageEncryp(true);
    const stage::Image on = ImageLoader::loadFromFile("plain.png");
    ASSERT_TRUE(on.isValid());
    EXPECT_EQ(on.width, 2);
    EXPECT_EQ(on.pixels, off.pixels);
}

TEST_F(ImageEncrypGlobalTest, ScrambledPicturesLoadOnlyWithTheFlagOn) {
    const Bytes png = plainPng();
    addFile("plain.png", png);
    addFile("scrambled.png", scrambled(png, 0xA7));

    // With the flag off the decoder gets the scrambled bytes as they are and finds no picture.
    EXPECT_FALSE(ImageLoader::loadFromFile("scrambled.png").isValid()) << "before the launch switches it on";
    images()->setIsImageEncryp(true);
    const stage::Image image = ImageLoader::loadFromFile("scrambled.png");
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.pixels, ImageLoader::loadFromFile("plain.png").pixels);

    // The flag counts at each load: the picture decoded a moment ago under this name is not
    // reused.
    images()->setIsImageEncryp(false);
    EXPECT_FALSE(ImageLoader::loadFromFile("scrambled.png").isValid());
}

TEST_F(ImageEncrypGlobalTest, ANineByteScrambledFilePassesTheMarkerButDoesNotDecode) {
    images()->setIsImageEncryp(true);
    addFile("tiny.png", nineByteScrambledFile());
    clearLog();
    // Only four bytes are left after unscrambling, too few for a PNG, so the load fails and the
    // log names the file.
    EXPECT_FALSE(ImageLoader::loadFromFile("tiny.png").isValid());
    EXPECT_TRUE(logged("tiny.png"));
}

}  // namespace
