#include "engine/files/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Closes a POSIX descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }
    int get() const { return fd_; }
    bool close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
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

// Two games on one folder, or two saves in one, never share a temporary.
std::string temporaryName(const std::string& path, const char* suffix) {
    static std::atomic<unsigned> counter{0};
    return path + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + suffix;
}

}  // namespace

SafeFile::Read SafeFile::read(const std::string& path, std::string& bytes, size_t maxBytes) {
    // Looked at before opening: opening a device or a FIFO may do something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? Read::MISSING : Read::FAILED;
    if (!S_ISREG(st.st_mode)) return Read::NOT_A_FILE;
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return Read::TOO_LARGE;
    // Non-blocking, and looked at again: the entry may have been swapped meanwhile.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return errno == ENOENT ? Read::MISSING : Read::FAILED;
    if (::fstat(fd.get(), &st) != 0) return Read::FAILED;
    if (!S_ISREG(st.st_mode)) return Read::NOT_A_FILE;
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return Read::TOO_LARGE;
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Read::FAILED;
        }
        if (n == 0) break;
        // A file that grows while it is read is still bounded.
        if (text.size() + static_cast<size_t>(n) > maxBytes) return Read::TOO_LARGE;
        text.append(buffer, static_cast<size_t>(n));
    }
    bytes = std::move(text);
    return Read::OK;
}

const char* SafeFile::describe(Read result) {
    switch (result) {
    case Read::OK:
        return "was read";
    case Read::MISSING:
        return "is missing";
    case Read::NOT_A_FILE:
        return "is not a regular file";
    case Read::TOO_LARGE:
        return "is too large";
    case Read::FAILED:
        break;
    }
    return "cannot be read";
}

bool SafeFile::replace(const std::string& path, const std::string& bytes, const char* suffix, unsigned mode) {
    std::string tmp;
    int raw = -1;
    // A name taken (a leftover of a process that had this pid) is passed over.
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        tmp = temporaryName(path, suffix);
        raw = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) return false;
    Descriptor fd(raw);
    bool ok = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(tmp.c_str());
    errno = error;
    return false;
}

std::string SafeFile::followLinks(const std::string& path) {
    fs::path p(path);
    std::error_code ec;
    // A loop of links ends somewhere: the kernel's own limit.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

void SafeFile::syncFolder(const std::string& folder) {
    Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace engine
