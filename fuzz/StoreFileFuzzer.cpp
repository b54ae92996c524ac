// The key-value store's file reader: any file a disk or a person leaves behind
// is read without a fault, and what the store then writes reads back clean and whole.

#include <string>

#include "FuzzSupport.h"
#include "stage/platform/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog log;
    static const fuzz::ScratchFolder folder;
    static const std::string path = folder.file("progress.kv");
    folder.write("progress.kv", fuzz::text(data, size));

    stage::KeyValueStore& store = stage::KeyValueStore::get();
    store.openFile(path);
    const std::size_t entries = store.size();
    // A damaged value found later sets the file aside at most once per load.
    store.keepDamagedCopy();
    store.keepDamagedCopy();

    // One change, so the flush writes the whole store with the store's own writer.
    const std::string probe = "fuzz=probe";
    const bool probeWasThere = store.contains(probe);
    store.setString(probe, store.getString(probe) + "!");
    store.flush();

    log.clear();
    store.openFile(path);
    FUZZ_CHECK(log.problems() == 0);
    FUZZ_CHECK(store.size() == entries + (probeWasThere ? 0 : 1));
    store.useMemory();
    return 0;
}
