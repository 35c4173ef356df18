#pragma once
#include <functional>
#include <string>

#include "engine/resources/AssetPacks.h"

namespace engine {

// Saved data in the browser: the writable folder is an IndexedDB file system
// (IDBFS), read back once at start and written out whenever a file in it has
// changed (after every settings flush) and when the page is hidden or left.
class WebStorage {
public:
    // Mounts dir ("/save/") and loads what an earlier visit stored; ready runs
    // when it is there (also when loading failed: play starts from scratch).
    static void mount(const std::string& dir, std::function<void()> ready);
    // Writes the folder out if anything in it changed since the last write.
    static void syncIfChanged();
    // Writes it out now (page hidden or left).
    static void syncNow();
};

// Assets that come after the first download: the manifest "ondemand.txt" in
// the asset root lists, per line, "NAME PACK" (PACK is fetched whole, once,
// and its files written under the root), "NAME stream" (the browser fetches
// the file itself when it plays it) or "NAME page" (the page has loaded it:
// the game font, as a web font). Installed as FileUtils' on-demand hook: it
// never waits for the network, it only asks for the pack (a missing file
// stays missing until the pack is here).
std::string fetchAssetOnDemand(const std::string& name);
// AssetPacks' source: the pack of a name in the manifest, fetched in the
// background; "NAME PACK SIZE" lines give the pack's size for the progress.
PackStatus requestPackOnDemand(const std::string& name, bool retry);

}  // namespace engine
