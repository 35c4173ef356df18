#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Assets that arrive after the first download in packs (the browser fetches a
// map's levels and sheets as one file). A screen that needs a pack asks for it
// here and waits for Ready; without a source (the desktop) every pack is Ready.
struct PackStatus {
    enum State { Ready, Loading, Failed } state = Ready;
    uint64_t loaded = 0, total = 0;  // bytes; total 0 while unknown
};

class AssetPacks {
public:
    // name: an asset of the pack; retry: ask again for a pack that failed.
    using Source = std::function<PackStatus(const std::string& name, bool retry)>;
    static void setSource(Source source);
    // The pack holding `name`, asked for (never waited for) when it is not here.
    static PackStatus request(const std::string& name, bool retry = false);
};

}  // namespace engine
