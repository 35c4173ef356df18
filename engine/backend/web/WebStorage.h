#pragma once
#include <functional>
#include <string>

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
// the game font, as a web font). Installed as FileUtils' on-demand hook.
std::string fetchAssetOnDemand(const std::string& name);

}  // namespace engine
