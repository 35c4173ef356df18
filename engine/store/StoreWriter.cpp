#include "engine/store/StoreWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/files/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;

// The file, then (only a save that reached the file) the backup: the last good save.
// A file kept as a link (into a synced folder) stays one: its target is replaced.
bool StoreWriter::put(const std::string& path, const std::string& text) {
    const std::string folder = fs::path(path).parent_path().string();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    const std::string target = SafeFile::followLinks(path);
    if (!SafeFile::replace(target, text)) {
        log("UserDefault: could not write %s: %s", target.c_str(), std::strerror(errno));
        failing_ = true;
        return false;
    }
    failing_ = false;
    const std::string backup = SafeFile::followLinks(path + ".bak");
    const bool backupOk = SafeFile::replace(backup, text);
    if (!backupOk && !backupFailing_)
        log("UserDefault: could not write the backup %s: %s", backup.c_str(), std::strerror(errno));
    backupFailing_ = !backupOk;
    SafeFile::syncFolder(folder);
    if (target != path) SafeFile::syncFolder(fs::path(target).parent_path().string());
    return true;
}

void StoreWriter::write(const std::string& path, TextMaker makeText) {
    // Saves of one file replace each other while they wait: the newer holds all the older did.
    queue_.post([this, path, makeText = std::move(makeText)] { return put(path, makeText()); }, path);
}

}  // namespace engine
