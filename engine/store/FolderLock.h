#pragma once
#include <string>

namespace engine {

// One process at a time owns a data folder: an advisory lock (flock) on the
// file "cloudstep.lock" in it, taken without waiting. The kernel lets it go
// when the process ends however it ends, so a crash never leaves it behind.
//
// The lock belongs to the open file, not to the process: a forked child shares
// it and its exit leaves it with the parent; the descriptor is closed on exec,
// so a program the game starts never holds it. Nothing but closing lets it go
// (an explicit unlock from a forked child would drop the parent's too).
class FolderLock {
public:
    enum class State {
        Held,    // this process owns the folder
        Taken,   // another (or this) game holds it
        Failed,  // no lock file could be opened (a read-only folder, a link in its place)
    };

    // Tries once; dir may lack its trailing '/'.
    explicit FolderLock(const std::string& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Why the lock file could not be opened (Failed).
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    static constexpr const char* kFileName = "cloudstep.lock";

private:
    int fd_ = -1;
    State state_ = State::Failed;
    std::string path_, error_;
};

}  // namespace engine
