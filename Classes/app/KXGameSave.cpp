#include "app/KXGameSave.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string_view>

#include "app/Base64.h"
#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/KeyValueStore.h"

namespace {

constexpr const char* kTag = "save";
constexpr int kSignRewardCount = 7;

// Ids whose damaged entry was already reported. IsHeartMax reads the store on
// every call, so a damaged entry would otherwise be reported every frame.
std::set<int>& reportedDamagedIds() {
    static std::set<int> ids;
    return ids;
}

std::string saveKey(int id) {
    char key[32];
    std::snprintf(key, sizeof key, "kxvirizar%d", id);
    return key;
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi's reading (leading white space, an optional sign, digits up to the first
// other character, 0 without digits), except that digits beyond the int range
// give INT_MAX or INT_MIN instead of overflowing.
int readDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::int64_t limit = negative ? -std::int64_t{INT_MIN} : INT_MAX;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string encodedDecimal(int value) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", value);
    return saveData(reinterpret_cast<const unsigned char*>(digits), static_cast<unsigned>(length));
}

// A record the game wrote reads back to exactly the same text; anything else was
// damaged (or cut) outside the game and is reported once, with what it reads as.
// Such a value is damage like a broken line of the store file, so the file is set
// aside as well (the store keeps one copy per load).
void reportIfDamaged(int id, const std::string& stored, int value) {
    if (encodedDecimal(value) == stored) return;
    if (!reportedDamagedIds().insert(id).second) return;
    const std::string copy = stage::KeyValueStore::get().keepDamagedCopy();
    STAGE_LOG_WARN(kTag, "saved entry %s is damaged; read as %d; %s", saveKey(id).c_str(), value,
                   copy.c_str());
}

bool checkedId(int id, const char* operation) {
    if (isSaveId(id)) return true;
    STAGE_LOG_ERROR(kTag, "%s: save id %d is outside 0..%d; ignored", operation, id, kSaveIdCount - 1);
    return false;
}

}  // namespace

void KXGameSave::resetForTests() {
    stage::LazySingleton<KXGameSave>::destroy();
    reportedDamagedIds().clear();
}

void KXGameSave::init() {
    for (int id = 0; id < kSaveIdCount; ++id)
        values[id] = getDataById(id, true);
}

int KXGameSave::getDataById(int id, bool fromStore) const {
    if (!checkedId(id, "read")) return 0;
    if (fromStore) return loadDataByKey(id, saveCodeDefault(id));
    return values[id];
}

void KXGameSave::updateValue(int id, int value, bool save) {
    if (!checkedId(id, "write")) return;
    values[id] = value;
    if (save) saveDataByKeyValue(id, value, true);
}

bool KXGameSave::isInStore(int id) const {
    if (!checkedId(id, "look up")) return false;
    return stage::KeyValueStore::get().contains(saveKey(id));
}

void KXGameSave::reWriteTaskValue() {
    for (int id = SAVE_TASK_KILL_PROGRESS; id <= SAVE_TASK_RESETS; ++id)
        updateValue(id, values[id], true);
}

void KXGameSave::setHeartMax(bool on) {
    saveDataByKeyValue(SAVE_HEART_MAX, on ? 1 : 0, true);
}

bool KXGameSave::IsHeartMax() const {
    return loadDataByKey(SAVE_HEART_MAX, 0) == 1;
}

void KXGameSave::setIsGameOpen(bool on) {
    saveDataByKeyValue(SAVE_GAME_OPEN, on ? 1 : 0, true);
}

int KXGameSave::getCurSysDay() const {
    return stage::GameClock::get().dayOfYear();
}

int KXGameSave::getSignDay() const {
    if (values[SAVE_SIGN_TODAY] == 1) return -1;
    // Days of the year: 1 January after 31 December is no "next day", so the
    // sequence starts again at the turn of the year.
    const std::int64_t daysSinceSignIn = std::int64_t{getCurSysDay()} - values[SAVE_SIGN_DAY];
    if (daysSinceSignIn != 1) return 0;
    const int lastIndex = values[SAVE_SIGN_INDEX];
    if (lastIndex < -1 || lastIndex >= kSignRewardCount) {
        STAGE_LOG_WARN(kTag, "sign-in index %d is outside 0..%d; the sequence starts again", lastIndex,
                       kSignRewardCount - 1);
        return 0;
    }
    const int next = lastIndex + 1;
    return next >= kSignRewardCount ? 0 : next;
}

void saveDataByKeyValue(int id, int value, bool flush) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    saveDataByKeyValue(id, std::string(digits), flush);
}

void saveDataByKeyValue(int id, const std::string& text, bool flush) {
    if (!checkedId(id, "store")) return;
    stage::KeyValueStore& store = stage::KeyValueStore::get();
    store.setString(saveKey(id), saveData(reinterpret_cast<const unsigned char*>(text.data()),
                                          static_cast<unsigned>(text.size())));
    if (flush) store.flush();
}

int loadDataByKey(int id, int defaultValue) {
    if (!checkedId(id, "load")) return 0;
    const std::string stored = stage::KeyValueStore::get().getString(saveKey(id));
    if (stored.empty()) return defaultValue;
    const int value = readDecimal(parseData(stored));
    reportIfDamaged(id, stored, value);
    return value;
}
