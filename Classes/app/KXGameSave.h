#pragma once
// The player's progress: the 118 saved integers of SAVE_ID, read from the
// engine's key-value store all at once on first use and served from a cache
// afterwards. Every stored write goes straight to the store and flushes it.

#include <string>

#include "app/SaveId.h"
#include "stage/base/LazySingleton.h"

class KXGameSave {
public:
    // Made and loaded on the first call; lives until GameServices resets it.
    static KXGameSave* sharedGameSave() { return &stage::LazySingleton<KXGameSave>::get(); }
    // Drops the instance and the memory of reported damaged entries, so the next
    // sharedGameSave loads the store again (GameServices, and tests that restart).
    static void resetForTests();

    // Loads every id, in ascending order, into the cache.
    void init();

    // fromStore false: the cached value. fromStore true: the store's value (or
    // the id's code default), leaving the cache alone. An id outside 0..117 is
    // logged and reads 0.
    int getDataById(int id, bool fromStore) const;
    // With save false the change stays in the cache until a stored write of the
    // same id (or reWriteTaskValue). An id outside 0..117 is logged and ignored.
    void updateValue(int id, int value, bool save);
    // Whether the store holds an entry for the id, even an empty or damaged one;
    // a fresh install holds none.
    bool isInStore(int id) const;
    // Stores the cached task block (SAVE_TASK_KILL_PROGRESS .. SAVE_TASK_RESETS), one flush per id.
    void reWriteTaskValue();

    // Unlimited hearts and the game-opened flag live in the store only: these
    // write and read it directly, and their cache entries are never used.
    void setHeartMax(bool on);
    bool IsHeartMax() const;
    void setIsGameOpen(bool on);

    // Day of the year of the local clock, 0 (1 January) to 365.
    int getCurSysDay() const;
    // The sign-in reward index 0..6 to claim today, or -1 when already signed in today.
    int getSignDay() const;

private:
    int values[kSaveIdCount] = {};
};

// The record of one id in the key-value store: key "kxvirizar<id>", value the
// Base64 text of the decimal value. Ids outside 0..117 are logged and never
// reach the store.
void saveDataByKeyValue(int id, int value, bool flush);
void saveDataByKeyValue(int id, const std::string& text, bool flush);
// An absent or empty entry reads as defaultValue; an id outside 0..117 as 0.
int loadDataByKey(int id, int defaultValue);
