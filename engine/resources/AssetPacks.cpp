/*
 * Passes pack requests to one shared source, and answers with a default PackStatus, which is
 * Ready, while none is set.
 */
#include "engine/resources/AssetPacks.h"

#include <utility>

namespace engine {

namespace {

AssetPacks::Source& source() {
    static AssetPacks::Source s;
    return s;
}

}  // namespace

void AssetPacks::setSource(Source s) { source() = std::move(s); }

PackStatus AssetPacks::request(const std::string& name, bool retry) {
    const Source& s = source();
    return s ? s(name, retry) : PackStatus{};
}

}  // namespace engine
