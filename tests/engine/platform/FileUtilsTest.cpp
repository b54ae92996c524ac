/*
 * Checks how file names become paths and how files are read, from disk or from memory. The fixture
 * fills a temporary folder and makes it the asset root, so relative names in the tests resolve
 * there. Two tests call FileUtils::reset() midway to see the service without a root. Virtual files
 * are added by name and must win over the disk until they are cleared.
 */
#include "stage/platform/FileUtils.h"

#include <gtest/gtest.h>

#include "stage/platform/PropertyList.h"
#include "support/FreshServices.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace stage {
namespace {

class FileUtilsTest : public testing::FreshServices {
protected:
    void SetUp() override {
        FreshServices::SetUp();
        assets.write("effect/effect_anima.xml", "<pack/>");
        assets.write("effect/sheet.plist", "sheet on disk");
        // The explicit length keeps all three bytes; built from the bare literal, the string would
        // end at the leading NUL and be empty.
        assets.write("bytes.bin", std::string("\x00\x01\xFF", 3));
        files().setAssetRoot(assets.path().string());
    }
    // Asks for the instance on every call, so a test can reset the service midway without holding
    // a reference from before the reset.
    static FileUtils& files() { return FileUtils::get(); }

    testing::TempFolder assets;
    testing::LogCapture log;
};

TEST_F(FileUtilsTest, RelativeNamesResolveUnderTheRootAndAbsoluteOnesAreKept) {
    const std::string root = assets.path().string();
    EXPECT_EQ(files().getAssetRoot(), root);
    EXPECT_EQ(files().fullPathForFilename("effect/sheet.plist"), root + "/effect/sheet.plist");
    EXPECT_EQ(files().fullPathForFilename("/etc/hostname"), "/etc/hostname");

    files().setAssetRoot(root + "/");  // a trailing slash gives no double slash
    EXPECT_EQ(files().fullPathForFilename("bytes.bin"), root + "/bytes.bin");

    FileUtils::reset();
    EXPECT_EQ(files().getAssetRoot(), "");
    EXPECT_EQ(files().fullPathForFilename("bytes.bin"), "bytes.bin");
}

TEST_F(FileUtilsTest, ANameRelativeToAFileUsesThatFilesFolder) {
    // The folder of relativeTo goes in front of name: "sub/sheet.plist" beside
    // "effect/effect_anima.xml" gives "effect/sub/sheet.plist". An absolute name ignores
    // relativeTo. The asset root is not added here, so a relative pair gives a relative result.
    struct Case {
        const char* name;
        const char* relativeTo;
        const char* expected;
    } cases[] = {
        {"sheet.plist", "effect/effect_anima.xml", "effect/sheet.plist"},
        {"sub/sheet.plist", "effect/effect_anima.xml", "effect/sub/sheet.plist"},
        {"sheet.plist", "/abs/dir/pack.xml", "/abs/dir/sheet.plist"},
        {"sheet.plist", "pack.xml", "sheet.plist"},  // a pack at the root
        {"/abs/sheet.plist", "effect/effect_anima.xml", "/abs/sheet.plist"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files().fullPathFromRelativeFile(c.name, c.relativeTo), c.expected)
            << c.name << " / " << c.relativeTo;

    // The result is still relative to the root, and the read resolves it in a second step.
    const std::string sheet = files().fullPathFromRelativeFile("sheet.plist", "effect/effect_anima.xml");
    EXPECT_EQ(files().getStringFromFile(sheet), "sheet on disk");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsTextAndBytes) {
    EXPECT_TRUE(files().isFileExist("bytes.bin"));
    // The NUL in first place shows that a read does not stop at a zero byte, and 0xFF that bytes
    // above 0x7F come through unchanged.
    EXPECT_EQ(files().getDataFromFile("bytes.bin"), (std::vector<std::uint8_t>{0x00, 0x01, 0xFF}));
    EXPECT_EQ(files().getStringFromFile("bytes.bin"), std::string("\x00\x01\xFF", 3));
    EXPECT_EQ(files().getStringFromFile(assets.file("effect/sheet.plist")), "sheet on disk");
    EXPECT_TRUE(log.problems().empty());
}

TEST_F(FileUtilsTest, MissingFilesReadEmptyWithALogLine) {
    for (const std::string name : {"missing.xml", "effect", ""}) {  // absent, a folder, no name
        log.clear();
        EXPECT_FALSE(files().isFileExist(name)) << name;
        EXPECT_EQ(files().getStringFromFile(name), "") << name;
        EXPECT_TRUE(files().getDataFromFile(name).empty()) << name;
        // Two lines for three calls: each of the two reads logs one, while asking whether a file
        // exists logs nothing.
        EXPECT_EQ(log.problems().size(), 2u) << name;
    }
    log.clear();
    files().getStringFromFile("missing.xml");
    EXPECT_TRUE(log.anyContains(assets.file("missing.xml"))) << "the line names the full path";
}

TEST_F(FileUtilsTest, VirtualFilesShadowTheDiskUnderEitherName) {
    // The first name also exists on disk with other contents, the second only in memory, so
    // shadowing and plain lookup are both covered.
    files().addVirtualFile("effect/sheet.plist", "in memory");
    files().addVirtualFile("only/virtual.txt", "virtual");

    EXPECT_EQ(files().getStringFromFile("effect/sheet.plist"), "in memory");
    // The full path and the "./" spelling must find the entry added under the short relative name,
    // so adding and reading have to agree on one form of the path.
    EXPECT_EQ(files().getStringFromFile(assets.file("effect/sheet.plist")), "in memory");
    EXPECT_EQ(files().getStringFromFile("effect/./sheet.plist"), "in memory");
    EXPECT_EQ(files().getDataFromFile("only/virtual.txt"),
              (std::vector<std::uint8_t>{'v', 'i', 'r', 't', 'u', 'a', 'l'}));
    EXPECT_TRUE(files().isFileExist("only/virtual.txt"));
    EXPECT_EQ(files().getStringFromFile(files().fullPathFromRelativeFile("virtual.txt", "only/pack.xml")),
              "virtual");

    files().clearVirtualFiles();
    // The disk text is back, so adding the virtual file never wrote over the real one.
    EXPECT_EQ(files().getStringFromFile("effect/sheet.plist"), "sheet on disk");
    EXPECT_FALSE(files().isFileExist("only/virtual.txt"));
}

TEST_F(FileUtilsTest, VirtualFilesWorkWithoutAnAssetRoot) {
    // Drops the root chosen in SetUp; the bare name then has to match without a folder in front of
    // it.
    FileUtils::reset();
    files().addVirtualFile("cn_string.xml", "<plist><dict/></plist>");
    EXPECT_TRUE(files().isFileExist("cn_string.xml"));
    auto list = loadPropertyList("cn_string.xml");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isDict());
}

}  // namespace
}  // namespace stage
