/*
 * Checks a store of string pairs that lives in memory and reaches its text file only on flush().
 * Most tests open a file in a temporary folder, set values, flush, then restart and compare what
 * comes back. Others write the file by hand, damaged or unreadable, and check which entries
 * survive, what is logged and what is kept in the ".damaged" copy beside it. The store is a shared
 * instance, so restart() has to reset it before opening the file again.
 */
#include "stage/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "support/FreshServices.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace stage {
namespace {

class KeyValueStoreTest : public testing::FreshServices {
protected:
    static KeyValueStore& store() { return KeyValueStore::get(); }

    // What a new run of the game sees: the in-memory state is gone, the file is read again.
    void restart() {
        // Nothing is flushed first, so a value that was only set is lost here, as it would be when
        // the game stops.
        KeyValueStore::reset();
        store().openFile(path);
    }

    testing::TempFolder folder;
    // Needs folder to be declared before it, since members are initialised in order. The "save"
    // folder does not exist yet; a flush or folder.write creates it.
    std::string path = folder.file("save/store.txt");
    testing::LogCapture log;
};

// Entries that would break a simple "key=value" line format: separators, line breaks, backslashes,
// NULs, bytes that are not UTF-8, an empty key and an empty value. The entries with NULs pass
// explicit lengths, because a plain literal would end at the first one. A key holding the four
// characters \x41 must not come back as "A", so the backslash itself has to be escaped. The list
// is built on first use and shared.
const std::vector<std::pair<std::string, std::string>>& awkwardEntries() {
    static const std::vector<std::pair<std::string, std::string>> entries = {
        {"kxvirizar7", "MTAwMA=="},
        {"kxvirizar117", "LTU="},
        {"playerName", "小明 the runner"},
        {"", "empty key"},
        {"empty value", ""},
        {"a=b", "c=d=="},
        {"back\\slash", "ends with \\"},
        {"multi\nline\r\n", "tab\there\nnext"},
        {std::string("nul\0key", 7), std::string("nul\0value\x01\x1f\x7f", 13)},
        {"bytes \xff\xfe", "\xc3 cut UTF-8 \xe2\x82"},
        {"#not a comment", " leading and trailing spaces "},
        {"\\x41", "\\n stays literal"},
    };
    return entries;
}

TEST_F(KeyValueStoreTest, ReadsBackItsFallbackUntilAKeyIsSet) {
    EXPECT_EQ(store().getString("kxvirizar5"), "");
    EXPECT_EQ(store().getString("kxvirizar5", "3"), "3");
    EXPECT_FALSE(store().contains("kxvirizar5"));
    // Setting an empty string still makes the key present, so from here on the fallback no longer
    // applies. Callers can tell "never set" from "set to nothing" only through contains() or a
    // fallback.
    store().setString("kxvirizar5", "");
    EXPECT_TRUE(store().contains("kxvirizar5"));
    EXPECT_EQ(store().getString("kxvirizar5", "3"), "");
    store().setString("kxvirizar5", "Mw==");
    EXPECT_EQ(store().getString("kxvirizar5"), "Mw==");
}

TEST_F(KeyValueStoreTest, AwkwardKeysAndValuesSurviveARestart) {
    store().openFile(path);
    for (const auto& [key, value] : awkwardEntries())
        store().setString(key, value);
    store().flush();

    restart();
    // The size catches two keys that collapse into one; the "<absent>" fallback below tells a lost
    // key from one stored with an empty value.
    EXPECT_EQ(store().size(), awkwardEntries().size());
    for (const auto& [key, value] : awkwardEntries())
        EXPECT_EQ(store().getString(key, "<absent>"), value) << key;
    EXPECT_TRUE(log.problems().empty());
}

TEST_F(KeyValueStoreTest, TheFileIsReadableTextWithOneLinePerEntry) {
    store().openFile(path);
    for (const auto& [key, value] : awkwardEntries())
        store().setString(key, value);
    store().flush();

    const std::string text = folder.read("save/store.txt");
    // Counting line breaks gives the number of entries only because breaks inside keys and values
    // are written as \n.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), awkwardEntries().size());
    // The leading line break in the search text means another entry must come before this one in
    // the file, although this one was set first.
    EXPECT_NE(text.find("\nkxvirizar7=MTAwMA==\n"), std::string::npos) << text;
    EXPECT_NE(text.find("playerName=小明 the runner\n"), std::string::npos) << text;
    EXPECT_NE(text.find("multi\\nline\\r\\n=tab\\there\\nnext\n"), std::string::npos) << text;
    // Control bytes without a short escape, and bytes that are not UTF-8, become \x and two
    // upper-case hex digits, while valid UTF-8 such as the player name stays readable.
    EXPECT_NE(text.find("nul\\x00key="), std::string::npos) << text;
    EXPECT_NE(text.find("bytes \\xFF\\xFE="), std::string::npos) << text;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
    // wrongly count as below 0x20.
    for (char c : text)
        EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) << "raw control byte";
}

TEST_F(KeyValueStoreTest, ProgressSurvivesARestartOfTheProcess) {
    store().openFile(path);
    store().setString("kxvirizar7", "MTAwMA==");
    store().flush();

    // The child is a new run of the game: it reads what the parent saved and saves more.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits a copy of the parent's memory, so without this reset it could find
        // the value there and prove nothing about the file.
        KeyValueStore::reset();
        KeyValueStore::get().openFile(path);
        const bool sawParent = KeyValueStore::get().getString("kxvirizar7") == "MTAwMA==";
        KeyValueStore::get().setString("kxvirizar8", "MQ==");
        KeyValueStore::get().flush();
        // Leaves at once, without running the fixture's destructors, which would delete the
        // temporary folder the parent still uses. The exit code carries the result back: 0 if the
        // saved value was read, 3 if not.
        _exit(sawParent ? 0 : 3);
    }
    int status = 0;
    // Waiting here also ensures that the child's flush is over before the parent reads the file
    // again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not read the parent's save";

    // The parent's memory knows nothing of kxvirizar8; only a fresh read of the file can show it.
    restart();
    EXPECT_EQ(store().getString("kxvirizar7"), "MTAwMA==");
    EXPECT_EQ(store().getString("kxvirizar8"), "MQ==");
}

TEST_F(KeyValueStoreTest, AMissingFileIsAnEmptyStoreAndItsFolderIsCreatedOnFlush) {
    store().openFile(path);
    EXPECT_EQ(store().size(), 0u);
    EXPECT_TRUE(log.problems().empty());
    // Opening a missing file touches nothing on disk, so a run that saves nothing leaves no folder
    // behind.
    EXPECT_FALSE(folder.exists("save"));

    store().setString("k", "v");
    store().flush();
    EXPECT_EQ(folder.read("save/store.txt"), "k=v\n");
    // The temporary file must be gone once a flush succeeds, having been renamed to the real name.
    EXPECT_FALSE(folder.exists("save/store.txt.tmp"));
}

TEST_F(KeyValueStoreTest, UnflushedChangesAreNotWritten) {
    store().openFile(path);
    store().setString("saved", "1");
    store().flush();
    store().setString("cached", "2");

    restart();
    EXPECT_EQ(store().getString("saved"), "1");
    EXPECT_FALSE(store().contains("cached"));
}

TEST_F(KeyValueStoreTest, AFlushWithNothingNewLeavesTheFileAlone) {
    store().openFile(path);
    store().setString("kxvirizar7", "MTAwMA==");
    store().flush();
    // The file time is moved back an hour so that a rewrite shows even where file times are
    // coarse.
    const auto old = std::filesystem::last_write_time(path) - std::chrono::hours(1);
    std::filesystem::last_write_time(path, old);

    // Setting an equal value must not mark the store as changed, or the flush would write again
    // and move the time.
    store().setString("kxvirizar7", "MTAwMA==");  // the same value again
    store().flush();
    EXPECT_EQ(std::filesystem::last_write_time(path), old);

    store().setString("kxvirizar7", "MjAwMA==");
    store().flush();
    EXPECT_NE(std::filesystem::last_write_time(path), old);
}

TEST_F(KeyValueStoreTest, AnInterruptedWriteLeavesTheOldFile) {
    store().openFile(path);
    store().setString("kxvirizar7", "MTAwMA==");
    store().flush();
    // A crash between writing the temporary file and the rename leaves both behind.
    folder.write("save/store.txt.tmp", "kxvirizar7=half writ");

    // Loading reads only the real file and ignores the half-written one; the next flush then has
    // to cope with the leftover and remove it.
    restart();
    EXPECT_EQ(store().getString("kxvirizar7"), "MTAwMA==");
    EXPECT_TRUE(log.problems().empty());

    store().setString("kxvirizar7", "MjAwMA==");
    store().flush();
    EXPECT_FALSE(folder.exists("save/store.txt.tmp"));
    restart();
    EXPECT_EQ(store().getString("kxvirizar7"), "MjAwMA==");
}

TEST_F(KeyValueStoreTest, HandEditedFilesWithWindowsLineEndsAndBlankLinesAreRead) {
    // Each line splits at its first '=', so "b=x=y" gives key "b" and value "x=y". A carriage
    // return before the line break is dropped and blank lines are skipped, neither of which counts
    // as damage.
    folder.write("save/store.txt", "a=1\r\n\r\nb=x=y\n\nc=2\r\n");
    store().openFile(path);
    EXPECT_EQ(store().getString("a"), "1");
    EXPECT_EQ(store().getString("b"), "x=y") << "an unescaped '=' in a value is taken as text";
    EXPECT_EQ(store().getString("c"), "2");
    EXPECT_EQ(store().size(), 3u);
    EXPECT_TRUE(log.problems().empty());
    EXPECT_FALSE(folder.exists("save/store.txt.damaged"));
}

TEST_F(KeyValueStoreTest, UnicodeTextIsWrittenAndReadAsItIsUpToItsLastCharacter) {
    store().openFile(path);
    store().setString("nom", "café");
    store().setString("clé", "été");
    store().flush();
    const std::string text = folder.read("save/store.txt");
    EXPECT_NE(text.find("nom=café\n"), std::string::npos) << text;
    EXPECT_NE(text.find("clé=été\n"), std::string::npos) << text;
    // Valid characters must not be taken for stray bytes, above all the last one before '=' or the
    // line break, where a check for a cut character could go wrong.
    EXPECT_EQ(text.find("\\x"), std::string::npos) << "no character is escaped: " << text;

    restart();
    EXPECT_EQ(store().getString("nom"), "café");
    EXPECT_EQ(store().getString("clé"), "été");

    // Written by hand: one, two, three and four byte characters at the end of a key or value.
    folder.write("save/store.txt", "name=小明\n小明=a\nemoji=🏃\nñ=ü\n");
    restart();
    EXPECT_EQ(store().getString("name"), "小明");
    EXPECT_EQ(store().getString("小明"), "a");
    EXPECT_EQ(store().getString("emoji"), "🏃");
    EXPECT_EQ(store().getString("ñ"), "ü");
    EXPECT_EQ(store().size(), 4u);
    EXPECT_TRUE(log.problems().empty());
    EXPECT_FALSE(folder.exists("save/store.txt.damaged"));
}

TEST_F(KeyValueStoreTest, AFileCutInItsLastLineKeepsItsWholeLinesAndIsSetAside) {
    // "kxvirizar7=MTAwMA==" cut after "MTAw" would read as 100 gold.
    const std::string cut = "kxvirizar5=Mw==\nkxvirizar69=MQ==\nkxvirizar7=MTAw";
    folder.write("save/store.txt", cut);
    // The missing final line break is the sign of the cut, since a flush ends every line with one.
    // The last line still looks like a valid entry, so nothing else would give it away.
    store().openFile(path);

    EXPECT_EQ(store().getString("kxvirizar5"), "Mw==");
    EXPECT_EQ(store().getString("kxvirizar69"), "MQ==");
    EXPECT_FALSE(store().contains("kxvirizar7")) << "the cut line is dropped, not read as a shorter value";
    // An ASSERT, because the next line indexes the first problem and must not run on an empty
    // list.
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].text.find("cut short"), std::string::npos) << log.problems()[0].text;
    // The copy holds the whole file, including the line that was dropped from the store.
    EXPECT_EQ(folder.read("save/store.txt.damaged"), cut);
}

TEST_F(KeyValueStoreTest, ADamagedFileKeepsItsGoodLinesLogsOnceAndKeepsACopy) {
    // kept lists the entries that must survive; damage costs only the line it is in. "b=2" without
    // a line break is dropped although it looks complete, because a longer value may have been
    // cut.
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::pair<std::string, std::string>> kept;
    } cases[] = {
        {"line without separator",
         "kxvirizar7=MTAwMA==\nkxvirizar8:MQ\nkxvirizar9=Mg==\n",
         {{"kxvirizar7", "MTAwMA=="}, {"kxvirizar9", "Mg=="}}},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\x00\x00=\xff\xd8\n", 14), {}},
        {"unknown escape", "a=\\q\nb=2\n", {{"b", "2"}}},
        {"cut escape", "a=1\nb=2\\", {{"a", "1"}}},
        {"no final newline", "a=1\nb=2", {{"a", "1"}}},
        {"cut inside a character", "a=1\nname=\xe5\xb0", {{"a", "1"}}},
        {"bad hex escape", "a=\\xZ1\n", {}},
        {"raw control byte", std::string("a=b\x01c\nd=e\n"), {{"d", "e"}}},
        {"broken UTF-8", "a=\xc3(\nk\xff=v\nz=ok\n", {{"z", "ok"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The cases share one path and one store, so each openFile has to replace the entries of
        // the case before and overwrite its damaged copy.
        folder.write("save/store.txt", c.contents);
        store().openFile(path);

        EXPECT_EQ(store().size(), c.kept.size());
        for (const auto& [key, value] : c.kept)
            EXPECT_EQ(store().getString(key), value) << key;
        // One log line per load, however many lines are bad: the broken UTF-8 case has two.
        ASSERT_EQ(log.problems().size(), 1u);
        EXPECT_NE(log.problems()[0].text.find(path), std::string::npos) << log.problems()[0].text;
        EXPECT_EQ(folder.read("save/store.txt.damaged"), c.contents);

        // The next save writes a clean file that reads without complaint.
        store().flush();
        // The flush above wrote the file although nothing was set, so a damaged load itself counts
        // as a change to save. The log is cleared here to count only what the restart reports.
        log.clear();
        restart();
        EXPECT_EQ(store().size(), c.kept.size());
        EXPECT_TRUE(log.problems().empty());
    }
}

TEST_F(KeyValueStoreTest, DamageSeenInAValueSetsTheFileAsReadAsideOncePerLoad) {
    // Both lines parse, so loading finds no fault. Only code that interprets a value can find it
    // damaged, and it then calls keepDamagedCopy() itself.
    const std::string original = "kxvirizar0=!!\nkxvirizar7=NTAwMA==\n";
    folder.write("save/store.txt", original);
    store().openFile(path);
    EXPECT_TRUE(log.problems().empty()) << "every line is well formed";
    EXPECT_FALSE(folder.exists("save/store.txt.damaged"));

    // A flush before the value is found damaged does not change what is kept.
    store().setString("kxvirizar4", "MQ==");
    store().flush();
    // By now the flush has replaced the file on disk, so the copy has to come from the contents as
    // they were at load time, without kxvirizar4.
    EXPECT_NE(store().keepDamagedCopy().find("kept as"), std::string::npos);
    EXPECT_EQ(folder.read("save/store.txt.damaged"), original);

    // Different text is put in place of the copy so that a second write within the same load would
    // show.
    folder.write("save/store.txt.damaged", "older copy");
    EXPECT_NE(store().keepDamagedCopy().find("already"), std::string::npos);
    EXPECT_EQ(folder.read("save/store.txt.damaged"), "older copy") << "once per load";

    restart();
    // The new load read the flushed file, so this copy includes kxvirizar4 and equals the current
    // file rather than the original.
    store().keepDamagedCopy();
    EXPECT_EQ(folder.read("save/store.txt.damaged"), folder.read("save/store.txt"))
        << "a new load, a new copy";

    store().useMemory();
    // A store in memory has no file to copy; the call still returns a message that says so.
    EXPECT_NE(store().keepDamagedCopy().find("in memory"), std::string::npos);
}

TEST_F(KeyValueStoreTest, ACopyThatCouldNotBeWrittenIsNotCountedAsKeptAndIsTriedAgain) {
    // damagedOnLoad picks who makes the failing first attempt: openFile on its own, with its
    // result in the log, or the explicit call, with its result in the returned text.
    struct Case {
        const char* name;
        std::string contents;
        bool damagedOnLoad;  // else the damage is only seen in a value
    } cases[] = {
        {"a broken line", "kxvirizar7=MTAwMA==\nkxvirizar8:MQ\n", true},
        {"a damaged value", "kxvirizar0=!!\nkxvirizar7=NTAwMA==\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        folder.write("save/store.txt", c.contents);
        // A folder in the copy's place: the copy cannot be written.
        std::filesystem::create_directories(path + ".damaged");
        store().openFile(path);
        if (c.damagedOnLoad) {
            ASSERT_EQ(log.problems().size(), 1u);
            EXPECT_NE(log.problems()[0].text.find("no copy kept"), std::string::npos)
                << log.problems()[0].text;
        } else {
            EXPECT_NE(store().keepDamagedCopy().find("no copy kept"), std::string::npos);
        }

        std::filesystem::remove(path + ".damaged");
        // A failed attempt must not use up the one copy allowed per load. Once the way is free,
        // the retry writes the contents as they were read.
        EXPECT_NE(store().keepDamagedCopy().find("kept as"), std::string::npos);
        EXPECT_EQ(folder.read("save/store.txt.damaged"), c.contents);
        // Clears the place for the next case, whose create_directories call would fail on a plain
        // file of that name.
        std::filesystem::remove(path + ".damaged");
    }
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsSetAsideAndReadAsEmpty) {
    // Root can read a file whatever its permission bits say, so the load would succeed and the
    // expectations below would not hold.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    folder.write("save/store.txt", "kxvirizar7=MTAwMA==\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);

    store().openFile(path);
    EXPECT_EQ(store().size(), 0u);
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].text.find(path), std::string::npos);

    store().setString("k", "v");
    // Saving works again because the unreadable file no longer stands at this path.
    store().flush();
    EXPECT_EQ(folder.read("save/store.txt"), "k=v\n");
    // The file set aside still lacks read permission, as a moved file would; its contents could
    // not have been copied by reading them. The test grants itself access before it compares.
    std::filesystem::permissions(path + ".damaged", std::filesystem::perms::owner_read);
    EXPECT_EQ(folder.read("save/store.txt.damaged"), "kxvirizar7=MTAwMA==\n")
        << "the old progress is kept aside";
}

TEST_F(KeyValueStoreTest, WriteFailuresAreLoggedNotThrown) {
    // A folder where the file should be, and a file where the folder should be.
    std::filesystem::create_directories(path);
    store().openFile(path);
    EXPECT_EQ(store().size(), 0u);
    store().setString("k", "v");
    // Opening a folder as the store file may log as well; clearing here leaves only the line from
    // the flush to count.
    log.clear();
    store().flush();
    EXPECT_EQ(log.problems().size(), 1u);

    folder.write("plain-file", "x");
    // The parent of this path is a plain file, so the folder cannot be created and the flush fails
    // at an earlier step than above.
    store().openFile(folder.file("plain-file/store.txt"));
    store().setString("k", "v");
    log.clear();
    store().flush();
    EXPECT_EQ(log.problems().size(), 1u);
    EXPECT_EQ(store().getString("k"), "v") << "the in-memory value is kept";
}

TEST_F(KeyValueStoreTest, TheMemoryStoreNeverWritesAFile) {
    // A file is opened and a value left unflushed first, so useMemory() has to drop both the
    // entries and the path; a remembered path would let the later flush create "save".
    store().openFile(path);
    store().setString("k", "v");
    store().useMemory();
    EXPECT_TRUE(store().isInMemory());
    EXPECT_EQ(store().size(), 0u);
    store().setString("k", "v");
    store().flush();
    EXPECT_FALSE(folder.exists("save"));
}

}  // namespace
}  // namespace stage
