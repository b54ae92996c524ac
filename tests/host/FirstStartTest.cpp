// A first start and a second start in the built desktop host, with one data
// folder: the scenes the timeline shows and the first-run values left in the
// store file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Base64.h"
#include "app/SaveId.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The build defines both directory macros as string literals, which the compiler joins with the
// text after them.
const char* const kHost = RUNNER_BINARY_DIR "/host/game-host";
const char* const kTouches = RUNNER_SOURCE_DIR "/tools/first-start.touches";
// Far more than the story's few seconds and the loading scene need; the host
// does not wait for the background loads, so their end on its clock varies.
const char* const kSeconds = "60";

// Makes one shell word out of any text. A single quote cannot be escaped inside single quotes, so
// it closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The store file's lines "key=value", with the file's escapes undone.
std::map<std::string, std::string> readStore(const fs::path& file) {
    std::map<std::string, std::string> entries;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::string key, value;
        bool inValue = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            // A backslash makes the next character plain text, so an escaped = does not end the
            // key. Later = signs belong to the value: the line a\=b=c=d gives the key "a=b" and
            // the value "c=d".
            if (c == '\\' && i + 1 < line.size())
                c = line[++i];
            else if (c == '=' && !inValue) {
                inValue = true;
                continue;
            }
            (inValue ? value : key) += c;
        }
        // A line without an unescaped = is skipped. If a key occurs twice, the later line wins.
        if (inValue) entries[key] = value;
    }
    return entries;
}

class FirstStartTest : public ::testing::Test {
protected:
    // Runs the host with the first-start touches; returns the scene ids its timeline shows.
    std::vector<int> runHost(int run) {
        // The run number keeps the output of the two starts in separate files, while both use the
        // same data folder.
        const fs::path timeline = folder_ / ("timeline" + std::to_string(run) + ".txt");
        const std::string command = quoted(kHost) + " --data " + quoted(dataDir().string()) + " --seconds " +
                                    kSeconds + " --touches " + quoted(kTouches) + " > " +
                                    quoted(timeline.string()) + " 2>&1";
        // system() returns a wait status, not the exit code, so a host ended by a signal must be
        // ruled out before WEXITSTATUS means anything. The check is not fatal, and the output is
        // still collected for the failure messages.
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "host run " << run << " failed";

        std::ifstream in(timeline);
        std::stringstream all;
        all << in.rdbuf();
        timelines_ += all.str();
        std::vector<int> scenes;
        std::istringstream lines(all.str());
        std::string time, word;
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            int id = 0;
            // Takes lines of the form time, "scene", id: "1.5 scene 2" adds 2. Other lines,
            // including error output merged in by 2>&1, are passed over.
            if (fields >> time >> word && word == "scene" && fields >> id) scenes.push_back(id);
        }
        return scenes;
    }

    fs::path dataDir() const { return folder_ / "data"; }

    int storedValue(const std::map<std::string, std::string>& store, int id) {
        const auto entry = store.find("kxvirizar" + std::to_string(id));
        if (entry == store.end()) {
            ADD_FAILURE() << "no entry for save id " << id;
            // Matches none of the expected values, so the caller's own check fails too, next to
            // the failure that names the id.
            return -12345;
        }
        return std::atoi(parseData(entry->second).c_str());
    }

    // Must stay above folder_, which is initialised from it: members are built in the order they
    // are declared.
    stage::testing::TempFolder temp_{"first-start"};
    const fs::path folder_ = temp_.path();
    std::string timelines_;
};

TEST_F(FirstStartTest, FirstStartGoesThroughTheStoryAndTheSecondStraightToLoading) {
    ASSERT_TRUE(fs::exists(kHost)) << kHost;

    // Scene 1 is shown on this start and is absent from the second one, which goes from 0 straight
    // to 2.
    EXPECT_EQ(runHost(1), (std::vector<int>{0, 1, 2, 3})) << timelines_;

    const auto store = readStore(dataDir() / "progress.kv");
    struct Expected {
        int id;
        int value;
    };
    // Checked after both starts, so a second start that put a different value in one of these
    // entries would fail.
    const Expected firstRun[] = {
        {SAVE_DEFAULTS_WRITTEN, 1},
        {SAVE_STORY_SEEN, 1},
        {SAVE_GAME_OPEN, 1},
        {SAVE_HERO_INDEX, 0},
        {SAVE_FIGHT_PET, -1},
        {SAVE_PET1_ATTACK, 100},
        {SAVE_PET2_ATTACK, 150},
        {SAVE_PET3_ATTACK, 200},
        {SAVE_PET3_LEVEL, 1},
        {SAVE_FACTOR_HZ3, 0},
        {SAVE_GOLD, 1000},
        {SAVE_GL_STONE, 1},
        {SAVE_CLEAR_EARTH_SJ, 20},
        {SAVE_LEVEL, 1},
        {SAVE_EXP, 0},
        {SAVE_SKILL2_LEVEL, 1},
        {SAVE_SKILL2_ITEMS, 1},
        {SAVE_GIFT_AX_TAKEN, 1},
        {SAVE_GIFT_YQ_REMAIN, 99},
        {SAVE_GIFT_VF_REMAIN, 80},
        {SAVE_GIFT_JJ_REMAIN, 90},
        {SAVE_GIFT_ZC_TIME, 259200},
        {SAVE_ATTACK_NORMAL_UNLOCKED, 1},
        {SAVE_MUSIC_VOLUME, 100},
        {SAVE_EFFECT_VOLUME, 100},
    };
    for (const Expected& entry : firstRun)
        EXPECT_EQ(storedValue(store, entry.id), entry.value) << "save id " << entry.id;
    // These depend on the date of the run, so a range is checked. 0 to 365 covers a day of the
    // year counted from zero, leap years included.
    for (int id : {SAVE_GIFT_51_DAY, SAVE_GIFT_JJ_DAY, SAVE_HEART_DAY}) {
        const int day = storedValue(store, id);
        EXPECT_TRUE(day >= 0 && day <= 365) << "save id " << id << ": " << day;
    }
    // Depends on the time of the run as well: a day has 86400 seconds, so the last valid one is
    // 86399. The value is kept for comparison after the second start.
    const int second = storedValue(store, SAVE_HEART_SECOND);
    EXPECT_TRUE(second >= 0 && second < 86400) << second;

    EXPECT_EQ(runHost(2), (std::vector<int>{0, 2, 3})) << timelines_;
    // The second start keeps what the first one wrote.
    const auto later = readStore(dataDir() / "progress.kv");
    for (const Expected& entry : firstRun)
        EXPECT_EQ(storedValue(later, entry.id), entry.value) << "save id " << entry.id;
    // Taken from the clock in the first run, so an unchanged value is good evidence that the
    // second start did not write it anew.
    EXPECT_EQ(storedValue(later, SAVE_HEART_SECOND), second);
}

}  // namespace
