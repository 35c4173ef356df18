// Property lists (language files, sheet frame lists, particle files) come from
// the install: a damaged one must read as an empty or partial map, never crash.
#include <cstddef>
#include <cstdint>

#include "engine/core/Value.h"
#include "engine/files/FileUtils.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Reads every value back the ways the game's readers do.
size_t walk(const engine::Value& v, int depth) {
    size_t n = static_cast<size_t>(v.asInt()) + v.asString().size() + (v.asBool() ? 1 : 0);
    n += static_cast<size_t>(v.asFloat() > 0);
    if (depth > 300) __builtin_trap();  // the reader promises a depth limit
    for (const engine::Value& e : v.asValueVector()) n += walk(e, depth + 1);
    for (const auto& [key, e] : v.asValueMap()) n += key.size() + walk(e, depth + 1);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const engine::ValueMap map = engine::FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data), size);
    size_t n = 0;
    for (const auto& [key, v] : map) n += key.size() + walk(v, 1);
    // Copies of deep trees go through the same recursion.
    const engine::Value copy(map);
    fuzz::keep(n + copy.asValueMap().size());
    return 0;
}
