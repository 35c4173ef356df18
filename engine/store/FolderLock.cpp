#include "engine/store/FolderLock.h"

#include <cerrno>
#include <cstring>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

FolderLock::FolderLock(const std::string& dir) {
    path_ = dir.empty() || dir.back() == '/' ? dir + kFileName : dir + "/" + kFileName;
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    // No following a link planted at the name, no blocking on a FIFO there.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "not a regular file";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::Taken;
    } else {
        error_ = std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
#else
    fd_ = -1;  // one page per browser tab: the page itself keeps a second tab out
    error_ = "no file locks here";
#endif
}

FolderLock::~FolderLock() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    if (fd_ >= 0) ::close(fd_);
#endif
}

}  // namespace engine
