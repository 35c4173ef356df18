// The settings store file lives on the player's disk, where a crash, a full disk
// or a hand edit can leave anything: it must load as settings or as a fresh
// store, and what loads must save and load back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/store/UserDefault.h"
#include "fuzz/FuzzSupport.h"

namespace {

const char* const kKeys[] = {"qzfsavekey", "djajrkehkdaklplayermoney", "a346513r5sd11g", "k", "volume"};

struct Snapshot {
    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;
    bool operator==(const Snapshot&) const = default;
};

Snapshot read(engine::UserDefault* store) {
    Snapshot s;
    for (const char* key : kKeys) {
        s.strings[key] = store->getStringForKey(key, "<none>");
        s.ints[key] = store->getIntegerForKey(key, -7);
        s.bools[key] = store->getBoolForKey(key, true);
    }
    return s;
}

}  // namespace

// Every flush syncs two files to disk: in a memory folder that costs nothing, and
// the fuzzer spends its time on the loading instead of waiting for the disk.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec)) setenv("TMPDIR", "/dev/shm", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static const std::string path = fuzz::scratchDir() + "UserDefault.xml";
    std::error_code ec;
    // No backup of an earlier input: a damaged file must give a fresh store.
    for (const char* left : {".bad", ".bak", ".bak.bad"}) std::filesystem::remove(path + left, ec);
    fuzz::writeFile(path, data, size);

    engine::UserDefault::resetInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFilePath(path);
    const Snapshot loaded = read(store);
    store->setIntegerForKey("fuzz-written", 1);
    if (!store->flush()) __builtin_trap();

    engine::UserDefault::resetInstance();
    store = engine::UserDefault::getInstance();
    store->setFilePath(path);
    if (store->getIntegerForKey("fuzz-written") != 1) __builtin_trap();
    if (!(read(store) == loaded)) __builtin_trap();  // a save lost or changed a value

    // The backup alone, the file gone, loads the same.
    std::filesystem::remove(path, ec);
    engine::UserDefault::resetInstance();
    store = engine::UserDefault::getInstance();
    store->setFilePath(path);
    if (store->getIntegerForKey("fuzz-written") != 1 || !(read(store) == loaded)) __builtin_trap();
    engine::UserDefault::resetInstance();
    return 0;
}
