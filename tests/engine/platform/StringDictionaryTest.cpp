/*
 * Loads dictionaries of texts from virtual files and checks lookup, ownership and failure. The
 * creator returns an autoreleased object, so a test holds it through a RefPtr or an explicit
 * retain if it must outlive a drain of the pool. A file that cannot give a dictionary yields null
 * and a line in the log.
 */
#include "stage/platform/StringDictionary.h"

#include <gtest/gtest.h>

#include "stage/platform/FileUtils.h"
#include "support/FreshServices.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

// The reset also drains the autorelease pool of the dictionaries made.
class StringDictionaryTest : public testing::FreshServices {
protected:
    testing::LogCapture log;
};

TEST_F(StringDictionaryTest, LooksUpTextsByKey) {
    FileUtils::get().addVirtualFile("cn_string.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>tip1</key><string>Jump over the gaps</string>
  <key>task_3</key><string>收集 %d 个宝箱</string>
  <key>count</key><integer>3</integer>
  <key>nested</key><dict/>
</dict></plist>)");
    RefPtr<StringDictionary> texts = StringDictionary::createWithContentsOfFile("cn_string.xml");
    ASSERT_TRUE(texts);
    EXPECT_STREQ(texts->valueForKey("tip1"), "Jump over the gaps");
    EXPECT_STREQ(texts->valueForKey("task_3"), "收集 %d 个宝箱");
    EXPECT_STREQ(texts->valueForKey("count"), "3") << "a scalar keeps its text";
    EXPECT_EQ(texts->valueForKey("nested"), nullptr) << "containers have no text";
    EXPECT_EQ(texts->valueForKey("missing"), nullptr);
    // The three are tip1, task_3 and count; the nested container is left out of the total as well
    // as of the lookup.
    EXPECT_EQ(texts->count(), 3u);
    // This compares addresses, not characters, so a lookup that built a new string each time would
    // fail.
    EXPECT_EQ(texts->valueForKey("tip1"), texts->valueForKey("tip1")) << "the same pointer for every lookup";
}

TEST_F(StringDictionaryTest, IsOwnedByWhoeverRetainsIt) {
    FileUtils::get().addVirtualFile("t.xml", "<plist><dict><key>a</key><string>b</string></dict></plist>");
    StringDictionary* texts = StringDictionary::createWithContentsOfFile("t.xml");
    ASSERT_NE(texts, nullptr);
    texts->retain();
    AutoreleasePool::shared().drain();
    // The retain made two references and the drain took back the pool's one, which leaves the one
    // given up by the release below.
    EXPECT_EQ(texts->referenceCount(), 1u);
    EXPECT_STREQ(texts->valueForKey("a"), "b");
    texts->release();
}

TEST_F(StringDictionaryTest, MissingMalformedOrNonDictionaryFilesGiveNullAndALogLine) {
    FileUtils::get().addVirtualFile("broken.xml", "<plist><dict><key>a</key>");
    // This one is a well-formed property list; it fails because its root is an array.
    FileUtils::get().addVirtualFile("array.xml", "<plist><array><string>a</string></array></plist>");
    for (const char* name : {"absent.xml", "broken.xml", "array.xml"}) {
        log.clear();
        EXPECT_EQ(StringDictionary::createWithContentsOfFile(name), nullptr) << name;
        EXPECT_FALSE(log.problems().empty()) << name;
    }
}

}  // namespace
}  // namespace stage
