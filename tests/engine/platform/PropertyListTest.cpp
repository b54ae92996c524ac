/*
 * Parses small XML property lists and checks the value tree that comes out: the order of keys, the
 * kinds, the conversions and the reason given for a refusal. Most inputs go as strings straight to
 * parsePropertyList. One test goes through loadPropertyList and the virtual files of FileUtils,
 * which are shared state and so are reset before and after it. The last test covers points, sizes
 * and rectangles written in braces, whose parsers return a plain value and report bad text through
 * the log.
 */
#include "stage/platform/PropertyList.h"

#include <gtest/gtest.h>

#include <limits>

#include "stage/platform/FileUtils.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

// The line breaks around the body put white space beside the root value, so every document built
// here also needs the parser to skip it.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist>\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

TEST(PropertyListTest, ParsesNestedContainersAndEveryScalarType) {
    const std::string xml = plist(R"(<dict>
      <key>frames</key>
      <dict>
        <key>b.png</key><dict><key>frame</key><string>{{2,3},{40,50}}</string><key>rotated</key><true/></dict>
        <key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>rotated</key><false/></dict>
      </dict>
      <key>list</key>
      <array><integer>-42</integer><real>2.5</real><string> spaced &amp; escaped </string><array/></array>
      <key>format</key><integer> 2 </integer>
      <key>when</key><date>2014-03-01T10:00:00Z</date>
      <key>blob</key><data>
        AAEC/w==
      </data>
      <key>empty</key><string/>
    </dict>)");
    std::string error;
    std::optional<PlistValue> root = parsePropertyList(xml, &error);
    ASSERT_TRUE(root) << error;
    ASSERT_TRUE(root->isDict());
    EXPECT_EQ(root->keys(), (std::vector<std::string>{"frames", "list", "format", "when", "blob", "empty"}));

    const PlistValue* frames = root->find("frames");
    ASSERT_TRUE(frames && frames->isDict());
    EXPECT_EQ(frames->keys(), (std::vector<std::string>{"b.png", "a.png"})) << "file order, not sorted";
    EXPECT_EQ(frames->find("b.png")->find("frame")->asString(), "{{2,3},{40,50}}");
    EXPECT_TRUE(frames->find("b.png")->find("rotated")->asBool());
    EXPECT_FALSE(frames->find("a.png")->find("rotated")->asBool());

    const PlistValue* list = root->find("list");
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->size(), 4u);
    EXPECT_TRUE(list->at(0)->isInteger());
    EXPECT_EQ(list->at(0)->asInt(), -42);
    EXPECT_TRUE(list->at(1)->isReal());
    EXPECT_DOUBLE_EQ(list->at(1)->asDouble(), 2.5);
    EXPECT_EQ(list->at(1)->asInt(), 2);
    EXPECT_EQ(list->at(2)->asString(), " spaced & escaped ") << "string text is kept as written";
    EXPECT_TRUE(list->at(3)->isArray());
    EXPECT_EQ(list->at(3)->size(), 0u);
    // One past the last element gives null instead of failing, so a caller can probe an index
    // without asking for the size first.
    EXPECT_EQ(list->at(4), nullptr);

    // The blanks in " 2 " are dropped for a number, while the string in the list above keeps its
    // own.
    EXPECT_EQ(root->find("format")->asInt(), 2);
    EXPECT_TRUE(root->find("when")->isDate());
    EXPECT_EQ(root->find("when")->asString(), "2014-03-01T10:00:00Z");
    // AAEC gives the bytes 00 01 02 and /w== the single byte FF. The line breaks and indentation
    // around the text must not count as data.
    EXPECT_EQ(root->find("blob")->asData(), (std::vector<std::uint8_t>{0x00, 0x01, 0x02, 0xFF}));
    EXPECT_EQ(root->find("empty")->asString(), "");

    EXPECT_EQ(root->find("absent"), nullptr);
    EXPECT_EQ(list->find("frames"), nullptr) << "find on an array";
}

TEST(PropertyListTest, ScalarsConvertBetweenKinds) {
    // Particle and sheet lists are loose about kinds: numbers as strings, integers as reals.
    auto value = [](const std::string& element) {
        std::optional<PlistValue> parsed = parsePropertyList(plist(element));
        EXPECT_TRUE(parsed) << element;
        // A fatal assertion cannot be used in a lambda that returns a value, so a failed parse
        // falls back to a default value and the remaining checks still run.
        return parsed.value_or(PlistValue());
    };
    EXPECT_FLOAT_EQ(value("<string>0.75</string>").asFloat(), 0.75f);
    EXPECT_EQ(value("<string>12</string>").asInt(), 12);
    EXPECT_EQ(value("<string>abc</string>").asInt(), 0);
    EXPECT_FLOAT_EQ(value("<integer>3</integer>").asFloat(), 3.0f);
    EXPECT_EQ(value("<integer>7</integer>").asString(), "7");
    // C++ leaves the conversion of a double outside the range of int undefined, so the value has
    // to be limited before it is cast.
    EXPECT_EQ(value("<real>1e300</real>").asInt(), std::numeric_limits<int>::max()) << "clamped, no overflow";
    EXPECT_EQ(value("<true/>").asInt(), 1);
    EXPECT_EQ(value("<true/>").asString(), "true");
    EXPECT_EQ(value("<dict/>").asString(), "");
    EXPECT_EQ(value("<integer>+5</integer>").asInt(), 5);
}

TEST(PropertyListTest, DuplicateKeysKeepTheFirstPlaceAndTheLastValue) {
    std::optional<PlistValue> root =
        parsePropertyList(plist("<dict><key>a</key><string>1</string><key>b</key><string>2</string>"
                                "<key>a</key><string>3</string></dict>"));
    ASSERT_TRUE(root);
    // The second "a" overwrites 1 with 3 in place: the key list neither grows to three entries nor
    // moves "a" behind "b".
    EXPECT_EQ(root->keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root->find("a")->asString(), "3");
}

TEST(PropertyListTest, MalformedDocumentsAreRejectedWithAReason) {
    // The long row of nines is about 1e20, beyond the 64-bit limit of about 9.2e18, and is refused
    // at parsing, whereas a real too large for int is accepted and clamped on reading. An empty
    // integer is refused too, although an empty string is a valid value.
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</dict></plist>",  // not well-formed
        "<plist></plist>",
        "<plist><string>a</string><string>b</string></plist>",
        "<plist><dict><key>a</key></dict></plist>",        // key without a value
        "<plist><dict><string>a</string></dict></plist>",  // value without a key
        "<plist><integer>12abc</integer></plist>",
        "<plist><integer>99999999999999999999</integer></plist>",  // overflow
        "<plist><real>fast</real></plist>",
        "<plist><data>#not base64#</data></plist>",
        "<plist><true>yes</true></plist>",
        "<plist><string>a<b/></string></plist>",
        "<plist><color>red</color></plist>",
        "<plist><array><dict><key>k</key><integer/></dict></array></plist>",
    };
    for (const char* xml : cases) {
        // Declared inside the loop so that a reason left by one case cannot satisfy the check of
        // the next.
        std::string error;
        EXPECT_FALSE(parsePropertyList(xml, &error)) << xml;
        EXPECT_FALSE(error.empty()) << xml;
    }
}

TEST(PropertyListTest, LoadingLogsMissingAndDamagedFilesWithTheirPath) {
    testing::LogCapture log;
    FileUtils::reset();
    // The root is put before the relative name in the logged path, which is how "bad.plist"
    // becomes "/assets/bad.plist" below.
    FileUtils::get().setAssetRoot("/assets");
    FileUtils::get().addVirtualFile("good.plist", plist("<dict><key>k</key><string>v</string></dict>"));
    FileUtils::get().addVirtualFile("bad.plist", "<plist><dict><key>k</key>");

    std::optional<PlistValue> good = loadPropertyList("good.plist");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->find("k")->asString(), "v");
    EXPECT_TRUE(log.problems().empty());

    EXPECT_FALSE(loadPropertyList("bad.plist"));
    // Exactly one line: the parser and the loader must not both report the same damage.
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].text.find("/assets/bad.plist"), std::string::npos) << log.problems()[0].text;

    log.clear();
    EXPECT_FALSE(loadPropertyList("missing.plist"));
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].text.find("/assets/missing.plist"), std::string::npos);
    FileUtils::reset();
}

TEST(PropertyListTest, GeometryStringsOfSheetLists) {
    struct PointCase {
        const char* text;
        Vec2 expected;
        bool wellFormed;
    } points[] = {
        {"{12,34}", {12, 34}, true},
        {"{ -1.5 , 2.25 }", {-1.5f, 2.25f}, true},
        {"{0,0}", {0, 0}, true},
        {"{+3,4}", {3, 4}, true},
        {"", {}, false},
        {"{1}", {}, false},
        {"{1,2,3}", {}, false},
        {"1,2", {}, false},
        {"{1,2}junk", {}, false},
        {"{a,b}", {}, false},
        {"{1,2", {}, false},
    };
    for (const PointCase& c : points) {
        // A new capture for each case keeps the lines of a malformed text from counting against
        // the next one.
        testing::LogCapture log;
        EXPECT_EQ(parsePlistPoint(c.text), c.expected) << c.text;
        EXPECT_EQ(parsePlistSize(c.text), Size(c.expected.x, c.expected.y)) << c.text;
        // Both calls above write to the same capture, so good text must be silent in both, while
        // for bad text a line from either is enough.
        EXPECT_EQ(log.problems().empty(), c.wellFormed) << c.text;
    }

    // A rectangle is read whole or not at all: "{{2,3},{40}}" gives the default Rect, not one with
    // the origin 2,3 filled in. The word nan is refused as a number.
    struct RectCase {
        const char* text;
        Rect expected;
    } rects[] = {
        {"{{2,3},{40,50}}", {2, 3, 40, 50}},
        {"{ { 0 , 1 } , { 2.5 , 3 } }", {0, 1, 2.5f, 3}},
        {"{{2,3},{40}}", {}},
        {"{2,3,40,50}", {}},
        {"{{2,3},{40,50}", {}},
        {"{{2,3},{40,50}},", {}},
        {"{{nan,3},{40,50}}", {}},
    };
    for (const RectCase& c : rects) {
        testing::LogCapture log;
        EXPECT_EQ(parsePlistRect(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace stage
