// The save store: the cache of 118 integers, their records in the key-value
// store ("kxvirizar<id>" → Base64 of "%d"), the reading of damaged records and
// the values that bypass the cache.

#include "app/KXGameSave.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Base64.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/KeyValueStore.h"
#include "support/GameFixtures.h"
#include "support/LocalTime.h"
#include "support/TempFolder.h"

namespace {

using stage::GameClock;
using stage::KeyValueStore;

std::string key(int id) {
    // The id is appended in plain decimal without padding, so id 7 gives "kxvirizar7", the same
    // text the tests look for in the log and in the store file.
    return "kxvirizar" + std::to_string(id);
}

std::string base64(const std::string& text) {
    return saveData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
}

// Noon local time of a day of the year, so no time zone moves it to another day.
std::time_t noonOfDay(int year, int dayOfYear) {
    // The day counts from 0, while the day of a month counts from 1, hence the added 1. Day 100
    // becomes "January 101", which has to carry over into 11 April in 2023.
    return stage::testing::localTime(year, 1, 1 + dayOfYear, 12);
}

// The reset leaves the store in memory.
class KXGameSaveTest : public apptest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        // A fixed day keeps the results independent of when the suite runs; tests that need
        // another day fix the clock again.
        GameClock::get().setFixed(noonOfDay(2023, 100));
    }

    // The singleton is asked for at every call instead of being kept, so a call made after
    // restart() reaches the newly loaded instance.
    static KXGameSave* save() { return KXGameSave::sharedGameSave(); }
    static KeyValueStore& store() { return KeyValueStore::get(); }
    // As at the next start of the game: the cache is loaded again from the store.
    static KXGameSave* restart() {
        // Only the save object is dropped. The key-value store keeps its entries, so a value
        // survives a restart only if it was really stored.
        KXGameSave::resetForTests();
        return KXGameSave::sharedGameSave();
    }
};

TEST_F(KXGameSaveTest, AFreshInstallReadsTheCodeDefaultsWithoutWritingThem) {
    for (int id = 0; id < kSaveIdCount; ++id) {
        int expected = 0;
        if (id == SAVE_HEART) expected = 3;
        if (id == SAVE_HEART_CLOCK) expected = 540;
        if (id == SAVE_EFFECT_VOLUME || id == SAVE_MUSIC_VOLUME) expected = 100;
        EXPECT_EQ(save()->getDataById(id, false), expected) << "id " << id;
    }
    // Checked after all ids have been read, so a read that stored its default as a side effect
    // would show up here.
    EXPECT_EQ(store().size(), 0u);
    // An entry that exists but is empty must give the heart default 3, not the 0 that parsing an
    // empty text would give. The restart is needed because the cache was already filled before
    // this entry existed.
    store().setString(key(SAVE_HEART), "");
    EXPECT_EQ(restart()->getDataById(SAVE_HEART, false), 3) << "an empty entry reads as the default";
}

TEST_F(KXGameSaveTest, AStoredWriteKeepsTheValueAsBase64OfItsDecimalText) {
    struct Case {
        int id;
        int value;
        const char* record;
    };
    // The rows cover each padding length: "1000" is four bytes and ends in "==", "-1" is two bytes
    // and ends in "=", and "117" is three bytes and needs none. INT_MIN gives the longest decimal
    // text, 11 characters. A value of 0 is still written as a record.
    const Case cases[] = {
        {SAVE_GOLD, 1000, "MTAwMA=="},
        {SAVE_DEFAULTS_WRITTEN, 0, "MA=="},
        {SAVE_FIGHT_PET, -1, "LTE="},
        {SAVE_PET_GUIDE, 117, "MTE3"},
        {SAVE_GIFT_ZC_TIME, INT_MAX, "MjE0NzQ4MzY0Nw=="},
        {SAVE_EXP, INT_MIN, "LTIxNDc0ODM2NDg="},
    };
    for (const Case& c : cases) {
        save()->updateValue(c.id, c.value, true);
        EXPECT_EQ(store().getString(key(c.id)), c.record) << "id " << c.id;
        EXPECT_EQ(save()->getDataById(c.id, false), c.value);
    }
    EXPECT_EQ(store().size(), std::size(cases)) << "no other entry is written";
    // Every row restarts first, so the value comes from the record and not from the cache the
    // write filled.
    for (const Case& c : cases)
        EXPECT_EQ(restart()->getDataById(c.id, false), c.value) << "id " << c.id << " after a restart";
}

TEST_F(KXGameSaveTest, DamagedRecordsReadAsFarAsTheyAreValidThenLikeAtoi) {
    struct Case {
        std::string stored;
        int expected;
        bool damaged;
    };
    // A record passes two stages: Base64 decoding, which keeps what it got before the first bad
    // character, then number parsing. "MTAw!MA==" decodes only "MTAw", which is "100", so it reads
    // 100. The flag is false only where the record is the proper Base64 of text "%d" would print,
    // so "+7" and " 42" count as damaged although their values are usable.
    const Case cases[] = {
        {"MTAwMA==", 1000, false},
        {"MTAwMA", 1000, true},    // padding missing
        {"MTAw!MA==", 100, true},  // decoding stops at the "!"
        {"IDQy", 42, true},        // " 42": leading white space skipped
        {base64("+7"), 7, true},
        {base64("42abc"), 42, true},  // damage after the digits is ignored
        {base64("abc42"), 0, true},   // damage before them reads 0
        {"!!!!", 0, true},
        {base64("-"), 0, true},
        {base64("99999999999"), INT_MAX, true},  // beyond the int range: clamped
        {base64("-99999999999"), INT_MIN, true},
        {base64("2147483648"), INT_MAX, true},
        {base64("-2147483648"), INT_MIN, false},
    };
    for (const Case& c : cases) {
        // The record must be in place before the restart, since the cache is loaded from the store
        // at that point.
        store().setString(key(SAVE_GOLD), c.stored);
        // Cleared for each row, or a damage line from an earlier row would still be found for an
        // undamaged one.
        clearLog();
        EXPECT_EQ(restart()->getDataById(SAVE_GOLD, false), c.expected) << c.stored;
        EXPECT_EQ(logged("kxvirizar7 is damaged"), c.damaged) << c.stored;
    }
}

TEST_F(KXGameSaveTest, AWriteWithoutSaveStaysInTheCacheUntilReWriteTaskValue) {
    // The value 1000 + id differs for each id, so a record written under the wrong key could not
    // pass. The block runs from 90 to 112, both ends included.
    for (int id = SAVE_TASK_KILL_PROGRESS; id <= SAVE_TASK_RESETS; ++id)
        save()->updateValue(id, 1000 + id, false);
    save()->updateValue(SAVE_GIFT_ZC_TIME, 5, false);  // 89, just outside the task block
    save()->updateValue(SAVE_START_GUIDE, 6, false);   // 113, just outside too
    EXPECT_EQ(save()->getDataById(SAVE_TASK_DAY, false), 1000 + SAVE_TASK_DAY);
    EXPECT_EQ(store().size(), 0u);

    save()->reWriteTaskValue();
    for (int id = SAVE_TASK_KILL_PROGRESS; id <= SAVE_TASK_RESETS; ++id)
        EXPECT_EQ(store().getString(key(id)), base64(std::to_string(1000 + id))) << "id " << id;
    // Asking whether the entry exists separates "never written" from an entry with empty text.
    EXPECT_FALSE(store().contains(key(SAVE_GIFT_ZC_TIME)));
    EXPECT_FALSE(store().contains(key(SAVE_START_GUIDE)));

    // What was never stored is lost at the next start.
    EXPECT_EQ(restart()->getDataById(SAVE_START_GUIDE, false), 0);
    EXPECT_EQ(save()->getDataById(SAVE_TASK_RESETS, false), 1000 + SAVE_TASK_RESETS);
}

TEST_F(KXGameSaveTest, ReadingFromTheStoreLeavesTheCacheAlone) {
    save()->updateValue(SAVE_GOLD, 10, true);
    // The store is changed behind the cache's back, so the two hold 77 and 10 and each read shows
    // which one it used.
    store().setString(key(SAVE_GOLD), base64("77"));
    EXPECT_EQ(save()->getDataById(SAVE_GOLD, true), 77);
    EXPECT_EQ(save()->getDataById(SAVE_GOLD, false), 10);
    EXPECT_EQ(save()->getDataById(SAVE_HEART_CLOCK, true), 540) << "with the code default";
}

TEST_F(KXGameSaveTest, HeartMaxAndGameOpenGoStraightThroughTheStore) {
    EXPECT_FALSE(save()->IsHeartMax());
    save()->setHeartMax(true);
    EXPECT_EQ(store().getString(key(SAVE_HEART_MAX)), "MQ==");
    EXPECT_TRUE(save()->IsHeartMax());
    // The setter writes the record only. Code that reads this id through the cache would miss the
    // change, so IsHeartMax must be used instead.
    EXPECT_EQ(save()->getDataById(SAVE_HEART_MAX, false), 0) << "the cache keeps its start value";

    save()->setHeartMax(false);
    EXPECT_FALSE(save()->IsHeartMax());
    // Read at every call, and true only for exactly 1.
    store().setString(key(SAVE_HEART_MAX), base64("2"));
    EXPECT_FALSE(save()->IsHeartMax());
    store().setString(key(SAVE_HEART_MAX), base64("1"));
    EXPECT_TRUE(save()->IsHeartMax());

    save()->setIsGameOpen(true);
    EXPECT_EQ(store().getString(key(SAVE_GAME_OPEN)), "MQ==");
    EXPECT_EQ(save()->getDataById(SAVE_GAME_OPEN, false), 0);
    save()->setIsGameOpen(false);
    // Setting false writes the record of "0"; it does not remove the entry.
    EXPECT_EQ(store().getString(key(SAVE_GAME_OPEN)), "MA==");
}

TEST_F(KXGameSaveTest, IdsOutsideTheTableAreIgnoredReadZeroAndAreLogged) {
    // -1 and 118 lie directly beside the valid range 0..117, and the other two lie far from it.
    for (const int id : {-1, kSaveIdCount, 1000, INT_MIN}) {
        clearLog();
        save()->updateValue(id, 5, true);
        EXPECT_EQ(save()->getDataById(id, false), 0) << id;
        EXPECT_EQ(save()->getDataById(id, true), 0) << id;
        // The result is 0 even though 9 is passed in as the second argument.
        EXPECT_EQ(loadDataByKey(id, 9), 0) << id;
        saveDataByKeyValue(id, 5, true);
        EXPECT_TRUE(logged("save id " + std::to_string(id) + " is outside 0..117")) << id;
    }
    EXPECT_EQ(store().size(), 0u) << "nothing reached the store";
    // Ids 0 and 117 are the ends of the table. Had a bad id been clamped into range instead of
    // rejected, one of them would now hold 5.
    EXPECT_EQ(save()->getDataById(SAVE_DEFAULTS_WRITTEN, false), 0);
    EXPECT_EQ(save()->getDataById(SAVE_PET_GUIDE, false), 0);
}

TEST_F(KXGameSaveTest, SignDayFollowsTheLastSignInByDayOfTheYear) {
    // An expected value of -1 means nothing is left to claim today; 0 to 6 is the index of the
    // reward that is due.
    struct Case {
        int signedToday, signDay, signIndex;
        int year, today;
        int expected;
        const char* what;
    };
    // The index advances only if today is exactly one more than the stored day: 99 and 100 turn
    // index 5 into 6, and index 6 wraps to 0. Any other gap gives 0, including 364 to 0 at New
    // Year. INT_MIN is there because subtracting it from 100 would overflow an int.
    const Case cases[] = {
        {1, 99, 3, 2023, 100, -1, "already signed in today"},
        {1, 10, 3, 2023, 100, -1, "already signed in today, whatever the day"},
        {0, 99, 0, 2023, 100, 1, "the day after"},
        {0, 99, 5, 2023, 100, 6, "the day after, last reward next"},
        {0, 99, 6, 2023, 100, 0, "the day after the seventh reward"},
        {0, 98, 3, 2023, 100, 0, "two days after"},
        {0, 100, 3, 2023, 100, 0, "the same day, not signed"},
        {0, 101, 3, 2023, 100, 0, "a day in the future"},
        {0, 364, 2, 2024, 0, 0, "the turn of the year starts again"},
        {0, 364, 2, 2024, 365, 3, "31 December of a leap year is day 365"},
        {0, 99, 40, 2023, 100, 0, "a damaged index starts again"},
        {0, 99, -7, 2023, 100, 0, "a damaged index starts again"},
        {0, INT_MIN, 3, 2023, 100, 0, "a damaged day"},
    };
    for (const Case& c : cases) {
        // All three values are written for every row, because the rows share one store and would
        // otherwise inherit from the row before.
        save()->updateValue(SAVE_SIGN_TODAY, c.signedToday, true);
        save()->updateValue(SAVE_SIGN_DAY, c.signDay, true);
        save()->updateValue(SAVE_SIGN_INDEX, c.signIndex, true);
        GameClock::get().setFixed(noonOfDay(c.year, c.today));
        // Confirms that the clock landed on the intended day before the sign-in result is judged
        // by it.
        EXPECT_EQ(save()->getCurSysDay(), c.today) << c.what;
        EXPECT_EQ(save()->getSignDay(), c.expected) << c.what;
    }
}

TEST_F(KXGameSaveTest, OnTheFirstOfJanuaryTodayEqualsTheDefaultTaskDay) {
    // Days are compared by day of the year: a fresh install on 1 January finds
    // its task day (default 0) equal to today and so draws no tasks that day.
    GameClock::get().setFixed(noonOfDay(2025, 0));
    EXPECT_EQ(save()->getCurSysDay(), 0);
    EXPECT_EQ(save()->getDataById(SAVE_TASK_DAY, false), save()->getCurSysDay());
}

// Against a store file: every stored write is on the disk when it returns.
// The fixture's reset closes the file before the folder goes.
class KXGameSaveFileTest : public KXGameSaveTest {
protected:
    std::string fileText(const std::string& path) const {
        // Reads the disk through a separate stream, not through the store, so unflushed data
        // cannot be seen. Binary mode keeps line ends as they are; a file that cannot be opened
        // gives an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Every flush of a store that cannot be written logs one error of the store,
    // so counting them counts the flushes.
    int flushesLogged() const {
        int count = 0;
        for (const auto& line : logLines())
            if (line.tag == "store" && line.level == stage::LogLevel::Error) ++count;
        return count;
    }

    // As a member, the folder is destroyed after TearDown has run, which gives the order described
    // above.
    stage::testing::TempFolder folder{"appdata-save"};
};

TEST_F(KXGameSaveFileTest, EachStoredWriteIsFlushedAtOnce) {
    const std::string path = (folder.path() / "store.txt").string();
    store().openFile(path);
    save()->updateValue(SAVE_GOLD, 1000, true);
    EXPECT_NE(fileText(path).find("kxvirizar7=MTAwMA==\n"), std::string::npos) << fileText(path);
    save()->updateValue(SAVE_GL_STONE, 3, false);
    EXPECT_EQ(fileText(path).find("kxvirizar8"), std::string::npos) << "save false writes nothing";
    save()->setHeartMax(true);
    EXPECT_NE(fileText(path).find("kxvirizar6=MQ==\n"), std::string::npos);

    store().openFile(path);  // what the next start reads
    EXPECT_EQ(restart()->getDataById(SAVE_GOLD, false), 1000);
    // The value 3 was only ever in the cache, so it is gone after the restart, while the gold
    // comes back from the file.
    EXPECT_EQ(save()->getDataById(SAVE_GL_STONE, false), 0);
    EXPECT_TRUE(save()->IsHeartMax());
}

TEST_F(KXGameSaveFileTest, AWellFormedButDamagedValueSetsTheStoreFileAsideOnce) {
    const std::string path = (folder.path() / "store.txt").string();
    // Each line has the form key=value, so opening the file finds nothing wrong. The damage is
    // inside the values and shows only when the save cache decodes them: "!!" yields nothing,
    // "MTAw!" yields 100.
    const std::string original = "kxvirizar0=!!\nkxvirizar7=NTAwMA==\nkxvirizar8=MTAw!\n";
    // The temporary stream closes at the end of this statement, so the text is complete on disk
    // before the store opens it.
    std::ofstream(path, std::ios::binary) << original;
    store().openFile(path);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged")) << "every line is well formed";

    KXGameSave* loaded = restart();
    EXPECT_EQ(loaded->getDataById(SAVE_DEFAULTS_WRITTEN, false), 0);
    EXPECT_EQ(loaded->getDataById(SAVE_GOLD, false), 5000);
    EXPECT_EQ(loaded->getDataById(SAVE_GL_STONE, false), 100) << "read as far as it is valid";
    EXPECT_TRUE(logged("kxvirizar0 is damaged"));
    EXPECT_TRUE(logged("kxvirizar8 is damaged"));
    // Two records are damaged, yet there is one copy, and it holds the whole file as it was before
    // any write.
    EXPECT_EQ(fileText(path + ".damaged"), original);

    // Saving goes on; the copy keeps what was read.
    loaded->updateValue(SAVE_GOLD, 4000, true);
    EXPECT_EQ(fileText(path + ".damaged"), original);
}

TEST_F(KXGameSaveFileTest, OneFlushPerStoredWriteAndNoneForACacheWrite) {
    // A store file under a regular file can never be written.
    std::ofstream(folder.path() / "blocker") << "x";
    store().openFile((folder.path() / "blocker" / "store.txt").string());
    // The cache is loaded before the log is cleared, so errors logged during loading are not
    // counted as flushes.
    save();
    clearLog();

    save()->updateValue(SAVE_GOLD, 1, true);
    EXPECT_EQ(flushesLogged(), 1);
    save()->updateValue(SAVE_GOLD, 2, false);
    // The count is cumulative since the last clear, so an unchanged 1 means the cache write caused
    // no flush.
    EXPECT_EQ(flushesLogged(), 1);
    save()->setHeartMax(true);
    save()->setIsGameOpen(true);
    EXPECT_EQ(flushesLogged(), 3);
    clearLog();
    save()->reWriteTaskValue();
    // That is 112 - 90 + 1 = 23. None of these ids was changed here, so the rewrite does not skip
    // unchanged values.
    EXPECT_EQ(flushesLogged(), SAVE_TASK_RESETS - SAVE_TASK_KILL_PROGRESS + 1) << "one flush per task id";
    EXPECT_EQ(save()->getDataById(SAVE_GOLD, false), 2) << "a failed flush goes unnoticed by the game";
}

}  // namespace
