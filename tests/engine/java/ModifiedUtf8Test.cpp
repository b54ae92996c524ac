/*
 * Text is converted between standard UTF-8 and the modified form Java uses, which writes NUL as
 * two bytes and characters above U+FFFF as two three-byte surrogates. Well-formed text must
 * survive both directions, and malformed input becomes replacement characters instead of an error.
 */
#include "stage/java/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace stage {
namespace {

using namespace std::string_literals;

struct Conversion {
    const char* name;
    std::string utf8;
    std::string modified;
};

// U+1F600 shows the split: less 0x10000 it is 0xF600, whose upper ten bits give D83D and lower ten
// DE00, each then written in three bytes. Literals are broken after a hex escape where the next
// letter would otherwise be read as another hex digit.
const Conversion kConversions[] = {
    {"ascii", "Not enough stones", "Not enough stones"},
    {"empty", "", ""},
    {"two and three bytes", "\xC3\xA9 \xE4\xB8\xAD", "\xC3\xA9 \xE4\xB8\xAD"},
    {"embedded NUL", "a\0b"s,
     "a\xC0\x80"
     "b"},
    {"U+1F600 as two surrogates", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
};

TEST(ModifiedUtf8Test, convertsBothWays) {
    for (const Conversion& c : kConversions) {
        EXPECT_EQ(toModifiedUtf8(c.utf8), c.modified) << c.name;
        EXPECT_EQ(fromModifiedUtf8(c.modified), c.utf8) << c.name;
    }
}

TEST(ModifiedUtf8Test, theResultNeverHoldsANulByte) {
    // The `s` suffix keeps all four characters; built from a plain C string, the text would end at
    // the first NUL and be empty.
    const std::string text = "\0\0x\0"s;
    EXPECT_EQ(toModifiedUtf8(text).find('\0'), std::string::npos);
    EXPECT_EQ(fromModifiedUtf8(toModifiedUtf8(text)), text);
}

struct Broken {
    const char* name;
    std::string input;
    std::string expected;
};

const std::string kReplacement = "\xEF\xBF\xBD";

// A sequence that starts well but is cut short gives one replacement, as E4 B8 does. Where the
// second byte is not allowed after its lead, as in E0 80 AF, each byte is replaced separately,
// which makes three.
TEST(ModifiedUtf8Test, malformedUtf8BecomesReplacementCharacters) {
    const Broken cases[] = {
        {"stray continuation",
         "a\x80"
         "b",
         "a" + kReplacement + "b"},
        {"invalid lead byte", "\xFF", kReplacement},
        {"cut at the end", "ab\xE4\xB8", "ab" + kReplacement},
        {"cut by a new lead",
         "\xE4"
         "A",
         kReplacement + "A"},
        {"overlong NUL", "\xC0\x80", kReplacement + kReplacement},
        {"overlong three bytes", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
        {"encoded surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
    };
    for (const Broken& c : cases)
        EXPECT_EQ(toModifiedUtf8(c.input), c.expected) << c.name;
}

// A surrogate without its partner counts as one unit here, so its three bytes give one
// replacement, while the UTF-8 reader above gives three for an encoded surrogate.
TEST(ModifiedUtf8Test, unpairedSurrogatesFromJavaBecomeReplacementCharacters) {
    const Broken cases[] = {
        {"lone high at the end", "x\xED\xA0\xBD", "x" + kReplacement},
        {"high before a letter",
         "\xED\xA0\xBD"
         "a",
         kReplacement + "a"},
        {"lone low", "\xED\xB8\x80", kReplacement},
        {"two highs", "\xED\xA0\xBD\xED\xA0\xBD", kReplacement + kReplacement},
        {"cut unit", "\xED\xA0", kReplacement},
        // Not modified UTF-8, but plain 4-byte UTF-8 is read as meant.
        {"standard four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Broken& c : cases)
        EXPECT_EQ(fromModifiedUtf8(c.input), c.expected) << c.name;
}

}  // namespace
}  // namespace stage
