// A saved value: its Base64 text and the decimal number inside, as the save
// store reads them from the key-value store at the first start of the game.

#include <string>

#include "FuzzSupport.h"
#include "app/Base64.h"
#include "app/KXGameSave.h"
#include "stage/platform/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog log;
    const std::string input = fuzz::text(data, size);

    // The encoder's text decodes back to the bytes it was given.
    FUZZ_CHECK(parseData(saveData(data, static_cast<unsigned>(size))) == input);
    parseData(input);

    stage::KeyValueStore& store = stage::KeyValueStore::get();
    store.useMemory();
    store.setString("kxvirizar0", input);
    store.setString("kxvirizar7", input);
    store.setString("kxvirizar6", input);
    KXGameSave::resetForTests();
    KXGameSave* save = KXGameSave::sharedGameSave();
    const int gold = save->getDataById(SAVE_GOLD, false);
    save->IsHeartMax();

    // Whatever it read, the value the game writes back reads as the same number.
    save->updateValue(SAVE_GOLD, gold, true);
    FUZZ_CHECK(loadDataByKey(SAVE_GOLD, 0) == gold);
    KXGameSave::resetForTests();
    store.useMemory();
    return 0;
}
