/*
 * Puts a text on disk so that a reader finds either the old content or the new. write() queues
 * put() under the file's path; put() sends the same text through replaceFile() twice, for the file
 * and then for its backup, and syncs the folder once for both renames. A failure on the file ends
 * the save before the backup is touched, while a failure on the backup is logged and the save
 * still counts.
 */
#include "engine/runtime/StoreWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Closes a POSIX descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }
    int get() const { return fd_; }
    bool close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        // Forgotten even when close() fails: a second close from the destructor could hit another
        // file opened since under the same number.
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // A write may take only part: of 10 bytes it may accept 4, then p moves on by 4 and left
        // is 6 for the next round.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The file, then (only a save that reached the file) the backup: the last good save.
bool StoreWriter::put(const std::string& path, const std::string& text) {
    const std::string folder = fs::path(path).parent_path().string();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (!replaceFile(path, text)) {
        log("UserDefault: could not write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const std::string backup = path + ".bak";
    const bool backupOk = replaceFile(backup, text);
    if (!backupOk && !backupFailing_)
        log("UserDefault: could not write the backup %s: %s", backup.c_str(), std::strerror(errno));
    // Only the first of a run of backup failures is logged; a backup that succeeds arms the
    // message again.
    backupFailing_ = !backupOk;
    syncFolder(folder);
    return true;
}

void StoreWriter::write(const std::string& path, TextMaker makeText) {
    // Saves of one file replace each other while they wait: the newer holds all the older did.
    queue_.post([this, path, makeText = std::move(makeText)] { return put(path, makeText()); }, path);
}

bool StoreWriter::replaceFile(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    // The fsync comes before the rename, or a crash could leave the new name pointing at content
    // that never reached the disk.
    bool ok = fd.get() >= 0 && writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
    // unlink() may overwrite errno, which put() still needs for its log line.
    const int error = errno;
    ::unlink(tmp.c_str());
    errno = error;
    return false;
}

void StoreWriter::syncFolder(const std::string& folder) {
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace engine
