// The text form of saved values: standard Base64 out, and a decoder that reads
// as far as the text is valid and ignores the rest.

#include "app/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string encode(const std::string& bytes) {
    return saveData(reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<unsigned>(bytes.size()));
}

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

TEST(Base64, EncodesStandardPaddedTextAndDecodesItBack) {
    struct Case {
        std::string plain;
        std::string encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"0", "MA=="},
        {"1000", "MTAwMA=="},
        {"-1", "LTE="},
        {"-2147483648", "LTIxNDc0ODM2NDg="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(parseData(c.encoded), c.plain) << c.encoded;
    }
}

TEST(Base64, EveryByteValueSurvivesTheRoundTrip) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    for (std::size_t length = 0; length <= bytes.size(); length += 37)
        EXPECT_EQ(parseData(encode(bytes.substr(0, length))), bytes.substr(0, length)) << length;
    EXPECT_EQ(parseData(encode(bytes)), bytes);
    EXPECT_EQ(encode(bytes).find_first_not_of(kAlphabet + "="), std::string::npos);
}

TEST(Base64, NullOrEmptyInputEncodesToTheEmptyText) {
    EXPECT_EQ(saveData(nullptr, 4), "");
    EXPECT_EQ(saveData(reinterpret_cast<const unsigned char*>("x"), 0), "");
}

TEST(Base64, DecodingStopsAtPaddingOrTheFirstForeignByte) {
    struct Case {
        std::string encoded;
        std::string plain;
    };
    const Case cases[] = {
        {"MTAwMA", "1000"},           // padding missing
        {"MTAw!MA==", "100"},         // stops at the exclamation mark
        {"MQ==MQ==", "1"},            // stops at the first "="
        {"MTAwM", "100"},             // a lone last character gives nothing
        {"MTAw MA==", "100"},         // white space is not part of the alphabet
        {"MTAw\xC3\xA9MA==", "100"},  // nor are bytes above 127
        {"MTAw\xB5MA==", "100"},      // a letter in some 8-bit locales
        {std::string("MTAw\0MA==", 9), "100"},
        {"!MTAw", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseData(c.encoded), c.plain) << c.encoded;
}

TEST(Base64, OnlyTheSixtyFourAlphabetBytesAreRead) {
    // Two characters make one byte, so a pair decodes to something only when its
    // first byte belongs to the alphabet.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool inAlphabet = kAlphabet.find(c) != std::string::npos;
        EXPECT_EQ(parseData(std::string(1, c) + "A").size(), inAlphabet ? 1u : 0u) << b;
    }
}

}  // namespace
