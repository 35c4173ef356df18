#include "engine/runtime/StoreWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <pthread.h>
#include <sched.h>
#define CLOUDSTEP_STORE_THREAD 1
#endif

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

struct StoreWriter::Queue {
    struct Save {
        std::string path;
        TextMaker makeText;
    };
    std::mutex mutex;
    std::condition_variable wake;  // a save waits, or stop
    std::condition_variable idle;  // nothing waits and nothing is being written
    std::deque<Save> waiting;
    bool writing = false;
    bool stop = false;
    bool lastOk = true;
    bool backupFailing = false;  // the last backup write failed (logged once); the writer's own
    std::thread thread;

    // The file, then (only a save that reached the file) the backup: the last good save.
    bool put(const Save& save) {
        const std::string text = save.makeText();
        const fs::path path = save.path;
        const std::string folder = path.parent_path().string();
        std::error_code ec;
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (!replaceFile(save.path, text)) {
            log("UserDefault: could not write %s: %s", save.path.c_str(), std::strerror(errno));
            return false;
        }
        const std::string backup = save.path + ".bak";
        const bool backupOk = replaceFile(backup, text);
        if (!backupOk && !backupFailing)
            log("UserDefault: could not write the backup %s: %s", backup.c_str(), std::strerror(errno));
        backupFailing = !backupOk;
        syncFolder(folder);
        return true;
    }

    void run() {
        yieldToTheFrame();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !waiting.empty(); });
            if (waiting.empty()) return;  // stopped, and everything is written
            const Save save = std::move(waiting.front());
            waiting.pop_front();
            writing = true;
            lock.unlock();
            const bool ok = put(save);
            lock.lock();
            writing = false;
            lastOk = ok;
            if (waiting.empty()) idle.notify_all();
        }
    }

    // Woken by a save (or by its fsync ending), the writer would otherwise take
    // the core from the frame that saved; on one core that doubled the frame.
    // A batch thread waits for its turn instead, and still gets its fair share.
    static void yieldToTheFrame() {
#if defined(__linux__) && defined(SCHED_BATCH)
        sched_param param{};
        param.sched_priority = 0;
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
    }

#ifdef CLOUDSTEP_STORE_THREAD
    // With the mutex held; false when no thread is to be had.
    bool startThread() {
        if (thread.joinable()) return true;
        try {
            thread = std::thread([this] { run(); });
            return true;
        } catch (const std::system_error& e) {
            log("UserDefault: no thread for saving (%s); saving in the frame", e.what());
            return false;
        }
    }
#endif
};

#ifdef CLOUDSTEP_STORE_THREAD
namespace {

// Every writer, for fork(): the child gets none of the parent's threads, so it
// starts each writer afresh; the parent's saves are the parent's to write.
struct Registry {
    std::mutex mutex;
    std::vector<StoreWriter*> writers;
    std::vector<std::unique_ptr<StoreWriter::Queue>> abandoned;  // a parent's, left as they were
};
Registry& registry() {
    static Registry* r = new Registry();  // lives as long as the process: fork handlers use it
    return *r;
}

}  // namespace
#endif

StoreWriter::StoreWriter() : queue_(std::make_unique<Queue>()) {
#ifdef CLOUDSTEP_STORE_THREAD
    static std::once_flag atFork;
    std::call_once(atFork, [] {
        pthread_atfork(StoreWriter::beforeFork, StoreWriter::afterForkInParent, StoreWriter::afterForkInChild);
    });
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().writers.push_back(this);
#endif
}

StoreWriter::~StoreWriter() {
#ifdef CLOUDSTEP_STORE_THREAD
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto& writers = registry().writers;
        writers.erase(std::remove(writers.begin(), writers.end(), this), writers.end());
    }
    Queue& q = *queue_;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.stop = true;
    }
    q.wake.notify_one();
    if (q.thread.joinable()) q.thread.join();  // it writes what waits first
#endif
}

void StoreWriter::write(const std::string& path, std::string text) {
    write(path, [text = std::move(text)] { return text; });
}

void StoreWriter::write(const std::string& path, TextMaker makeText) {
    Queue& q = *queue_;
#ifdef CLOUDSTEP_STORE_THREAD
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (!q.waiting.empty() && q.waiting.back().path == path)
            q.waiting.back().makeText = std::move(makeText);
        else
            q.waiting.push_back({path, std::move(makeText)});
        if (!q.startThread()) {
            // No thread to be had: this save is written here, as without threads.
            for (const Queue::Save& save : q.waiting) q.lastOk = q.put(save);
            q.waiting.clear();
            return;
        }
    }
    q.wake.notify_one();
#else
    q.lastOk = q.put({path, std::move(makeText)});
#endif
}

void StoreWriter::start() {
#ifdef CLOUDSTEP_STORE_THREAD
    Queue& q = *queue_;
    std::lock_guard<std::mutex> lock(q.mutex);
    q.startThread();
#endif
}

bool StoreWriter::drain() {
    Queue& q = *queue_;
    std::unique_lock<std::mutex> lock(q.mutex);
    q.idle.wait(lock, [&q] { return q.waiting.empty() && !q.writing; });
    return q.lastOk;
}

#ifdef CLOUDSTEP_STORE_THREAD
void StoreWriter::beforeFork() {
    Registry& r = registry();
    r.mutex.lock();
    for (StoreWriter* w : r.writers) w->queue_->mutex.lock();
}

void StoreWriter::afterForkInParent() {
    Registry& r = registry();
    for (StoreWriter* w : r.writers) w->queue_->mutex.unlock();
    r.mutex.unlock();
}

void StoreWriter::afterForkInChild() {
    // The parent's thread is not here: its queue, condition variables and thread
    // handle are left untouched (a wait on them could never end), and kept
    // reachable; the child's saves go to a queue of its own.
    Registry& r = registry();
    for (StoreWriter* w : r.writers) {
        r.abandoned.push_back(std::move(w->queue_));
        w->queue_ = std::make_unique<Queue>();
    }
    r.mutex.unlock();
}
#endif

bool StoreWriter::replaceFile(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    bool ok = fd.get() >= 0 && writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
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
