// The text table read from "cn_string.xml": lookups by key, missing keys, and a
// missing or broken file.

#include "app/KXStaticData.h"

#include <gtest/gtest.h>

#include <string>

#include "stage/platform/FileUtils.h"
#include "support/GameFixtures.h"

namespace {

using stage::FileUtils;

// The three entries cover plain ASCII, multi-byte text and a key whose value is present but empty,
// so a test can tell an empty text from a missing key.
const char* const kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>tip1</key><string>Jump over the gaps</string>
  <key>task_1</key><string>任务完成</string>
  <key>empty</key><string></string>
</dict></plist>
)";

class KXStaticDataTest : public apptest::HeadlessGame {
protected:
    // Asks for the shared instance on each call and keeps no pointer, so a test that purges the
    // table gets the new one from its next call. A test's virtual file must be added before the
    // first lookup.
    static KXStaticData* table() { return KXStaticData::sharedStaticData(); }
};

TEST_F(KXStaticDataTest, LooksUpTextsByKeyAndHandsOutTheSamePointer) {
    FileUtils::get().addVirtualFile("cn_string.xml", kTable);
    ASSERT_NE(table(), nullptr);
    EXPECT_STREQ(table()->getString1("tip1"), "Jump over the gaps");
    EXPECT_STREQ(table()->getString1("task_1"), "任务完成");
    EXPECT_STREQ(table()->getString1("empty"), "");
    // EXPECT_EQ on two const char* compares addresses, not characters. These three checks
    // therefore need one stored string behind all the getters, and a getter returning a fresh copy
    // would fail.
    EXPECT_EQ(table()->getString1("tip1"), table()->getString1("tip1"));
    EXPECT_EQ(table()->getString0("tip1"), table()->getString1("tip1"));
    EXPECT_EQ(table()->getLabelText("tip1"), table()->getString1("tip1"));
    EXPECT_EQ(KXStaticData::sharedStaticData(), table());
}

TEST_F(KXStaticDataTest, AMissingKeyIsNullForLookupsAndEmptyForLabelsLoggedOnce) {
    FileUtils::get().addVirtualFile("cn_string.xml", kTable);
    EXPECT_EQ(table()->getString0("tip9"), nullptr);
    EXPECT_EQ(table()->getString1("tip9"), nullptr);
    const char* labelText = table()->getLabelText("tip9");
    ASSERT_NE(labelText, nullptr);
    EXPECT_STREQ(labelText, "");
    // A null key gets the same answers as an unknown one: null from the lookup, an empty string
    // from the label getter.
    EXPECT_EQ(table()->getString1(nullptr), nullptr);
    EXPECT_STREQ(table()->getLabelText(nullptr), "");

    // 'tip9' was asked for three times above, through three different getters, yet it may be
    // reported only once.
    int reports = 0;
    for (const auto& line : logLines())
        if (line.text.find("no key 'tip9'") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(KXStaticDataTest, AMissingOrBrokenFileLeavesAnEmptyTable) {
    struct Case {
        const char* what;
        const char* contents;  // null: no file at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"not XML", "tip1 = hello"},
        {"cut off", "<plist version=\"1.0\"><dict><key>tip1</key><string>hel"},
        {"no dictionary", "<plist version=\"1.0\"><array><string>tip1</string></array></plist>"},
    };
    for (const Case& c : cases) {
        // The purge makes the next table() call read again; without it every case after the first
        // would test the table already loaded. Clearing the log keeps an earlier case's message
        // from satisfying logged() below.
        KXStaticData::purgeSharedStaticData();
        FileUtils::reset();
        if (c.contents) FileUtils::get().addVirtualFile("cn_string.xml", c.contents);
        clearLog();
        ASSERT_NE(table(), nullptr) << c.what;
        EXPECT_EQ(table()->getString1("tip1"), nullptr) << c.what;
        EXPECT_STREQ(table()->getLabelText("tip1"), "") << c.what;
        EXPECT_TRUE(logged("text table 'cn_string.xml' could not be read")) << c.what;
    }
}

TEST_F(KXStaticDataTest, TheFileIsReadOnceUntilThePurge) {
    FileUtils::get().addVirtualFile("cn_string.xml", kTable);
    EXPECT_STREQ(table()->getString1("tip1"), "Jump over the gaps");
    // Replaces the contents under the same name while the table is loaded: the old text must stay
    // until the purge.
    FileUtils::get().addVirtualFile(
        "cn_string.xml", "<plist version=\"1.0\"><dict><key>tip1</key><string>new</string></dict></plist>");
    EXPECT_STREQ(table()->getString1("tip1"), "Jump over the gaps");
    KXStaticData::purgeSharedStaticData();
    EXPECT_STREQ(table()->getString1("tip1"), "new");
}

}  // namespace
