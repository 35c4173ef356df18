#include "engine/backend/web/WebStorage.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/loop/Director.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

struct StorageState {
    std::string dir;
    std::function<void()> ready;
    std::string signature;  // of the folder as last written out
};
StorageState& state() {
    static StorageState s;
    return s;
}

// Names and contents of everything in the folder: a change in any is a change
// to write. The saves are a few kilobytes, and the file system's times have
// whole seconds only (a purchase may change no size), so contents it is.
std::string folderSignature(const std::string& dir) {
    std::string sig;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code e2;
        sig += it->path().string();
        if (it->is_regular_file(e2)) {
            std::ifstream in(it->path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            sig += ':' + std::to_string(bytes.size()) + '#' + std::to_string(std::hash<std::string>{}(bytes));
        }
        sig += '\n';
    }
    return sig;
}

// In engine/backend/web/WebLibrary.js.
extern "C" {
void cs_storage_mount(const char* dirPtr);
void cs_storage_sync();
int cs_fetch_on_demand(const char* rootPtr, const char* namePtr);
int cs_pack_request(const char* rootPtr, const char* namePtr, int retry, double* loaded, double* total);
}

// 0: not on demand; 1: now in the file system; 2: the browser fetches it when used.

}  // namespace

void WebStorage::mount(const std::string& dir, std::function<void()> ready) {
    state().dir = dir;
    state().ready = std::move(ready);
    cs_storage_mount(dir.c_str());
}

void WebStorage::syncIfChanged() {
    StorageState& s = state();
    if (s.dir.empty()) return;
    std::string sig = folderSignature(s.dir);
    if (sig == s.signature) return;
    s.signature = std::move(sig);
    cs_storage_sync();
}

void WebStorage::syncNow() {
    StorageState& s = state();
    if (s.dir.empty()) return;
    s.signature = folderSignature(s.dir);
    cs_storage_sync();
}

std::string fetchAssetOnDemand(const std::string& name) {
    const std::string& root = FileUtils::getInstance()->getAssetRoot();
    return cs_fetch_on_demand(root.c_str(), name.c_str()) != 0 ? root + name : "";
}

PackStatus requestPackOnDemand(const std::string& name, bool retry) {
    const std::string& root = FileUtils::getInstance()->getAssetRoot();
    double loaded = 0, total = 0;
    const int state = cs_pack_request(root.c_str(), name.c_str(), retry ? 1 : 0, &loaded, &total);
    PackStatus status;
    status.state = state == 0 ? PackStatus::Ready : state == 1 ? PackStatus::Loading : PackStatus::Failed;
    status.loaded = static_cast<uint64_t>(loaded);
    status.total = static_cast<uint64_t>(total);
    return status;
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void cs_storage_ready() {
    engine::StorageState& s = engine::state();
    s.signature = engine::folderSignature(s.dir);
    if (s.ready) {
        std::function<void()> ready = std::move(s.ready);
        s.ready = nullptr;
        ready();
    }
}

// Leaving the page: the game saves as when it goes to the background, and the folder is written out.
EMSCRIPTEN_KEEPALIVE void cs_storage_pagehide() {
    engine::Director::getInstance()->enterBackground();
    engine::WebStorage::syncNow();
}

}
