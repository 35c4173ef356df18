#include "engine/store/DiskQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <pthread.h>
#include <sched.h>
#define CLOUDSTEP_DISK_THREAD 1
#endif

#include "engine/core/Log.h"

namespace engine {

struct DiskQueue::Queue {
    struct Entry {
        std::string key;
        Job job;
    };
    std::mutex mutex;
    std::condition_variable wake;  // a job waits, or stop
    std::condition_variable idle;  // nothing waits and nothing runs
    std::deque<Entry> waiting;
    bool running = false;
    bool stop = false;
    bool hadThread = false;  // through a fork: the thread to start again in the parent
    bool lastOk = true;
    std::thread thread;

    void run() {
        yieldToTheFrame();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !waiting.empty(); });
            if (waiting.empty()) return;  // stopped, and everything has run
            const Entry entry = std::move(waiting.front());
            waiting.pop_front();
            running = true;
            lock.unlock();
            const bool ok = entry.job();
            lock.lock();
            running = false;
            lastOk = ok;
            if (waiting.empty()) idle.notify_all();
        }
    }

    // Woken by a job (or by its fsync ending), the thread would otherwise take
    // the core from the frame that posted it; on one core that doubled the frame.
    static void yieldToTheFrame() {
#if defined(__linux__) && defined(SCHED_BATCH)
        sched_param param{};
        param.sched_priority = 0;
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
    }

#ifdef CLOUDSTEP_DISK_THREAD
    // With the mutex free: the thread runs what waits and ends. Whether there was one.
    bool endThread() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!thread.joinable()) return false;
            stop = true;
        }
        wake.notify_one();
        thread.join();
        std::lock_guard<std::mutex> lock(mutex);
        stop = false;
        return true;
    }

    // With the mutex held; false when no thread is to be had.
    bool startThread() {
        if (thread.joinable()) return true;
        try {
            thread = std::thread([this] { run(); });
            return true;
        } catch (const std::system_error& e) {
            log("disk: no thread for writing (%s); writing in the frame", e.what());
            return false;
        }
    }
#endif
};

#ifdef CLOUDSTEP_DISK_THREAD
namespace {

// Every queue, for fork(): the child gets none of the parent's threads, so it
// starts each queue afresh; the parent's jobs are the parent's to run.
struct Registry {
    std::mutex mutex;
    std::vector<DiskQueue*> queues;
    std::vector<std::unique_ptr<DiskQueue::Queue>> abandoned;  // a parent's, left as they were
};
Registry& registry() {
    static Registry* r = new Registry();  // lives as long as the process: fork handlers use it
    return *r;
}

}  // namespace
#endif

DiskQueue::DiskQueue() : queue_(std::make_unique<Queue>()) {
#ifdef CLOUDSTEP_DISK_THREAD
    static std::once_flag atFork;
    std::call_once(atFork, [] {
        pthread_atfork(DiskQueue::beforeFork, DiskQueue::afterForkInParent, DiskQueue::afterForkInChild);
    });
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().queues.push_back(this);
#endif
}

DiskQueue::~DiskQueue() {
#ifdef CLOUDSTEP_DISK_THREAD
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto& queues = registry().queues;
        queues.erase(std::remove(queues.begin(), queues.end(), this), queues.end());
    }
    queue_->endThread();  // it runs what waits first
#endif
}

void DiskQueue::post(Job job, const std::string& key) {
    Queue& q = *queue_;
#ifdef CLOUDSTEP_DISK_THREAD
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (!key.empty() && !q.waiting.empty() && q.waiting.back().key == key)
            q.waiting.back().job = std::move(job);
        else
            q.waiting.push_back({key, std::move(job)});
        if (!q.startThread()) {
            // No thread to be had: the work is done here, as without threads.
            for (const Queue::Entry& entry : q.waiting) q.lastOk = entry.job();
            q.waiting.clear();
            return;
        }
    }
    q.wake.notify_one();
#else
    (void)key;
    q.lastOk = job();
#endif
}

void DiskQueue::start() {
#ifdef CLOUDSTEP_DISK_THREAD
    Queue& q = *queue_;
    std::lock_guard<std::mutex> lock(q.mutex);
    q.startThread();
#endif
}

bool DiskQueue::drain() {
    Queue& q = *queue_;
    std::unique_lock<std::mutex> lock(q.mutex);
    q.idle.wait(lock, [&q] { return q.waiting.empty() && !q.running; });
    return q.lastOk;
}

#ifdef CLOUDSTEP_DISK_THREAD
// A thread that runs through a fork can leave the child a lock it never lets go
// (a job in the C++ library or the allocator: a sanitizer's is not fork-safe),
// so a fork waits for the work handed over and the thread to end; the parent's
// thread starts again after it, before the next job wants it.
void DiskQueue::beforeFork() {
    Registry& r = registry();
    r.mutex.lock();
    for (DiskQueue* d : r.queues) {
        Queue& q = *d->queue_;
        q.hadThread = q.endThread();
        q.mutex.lock();
    }
}

void DiskQueue::afterForkInParent() {
    Registry& r = registry();
    for (DiskQueue* d : r.queues) {
        Queue& q = *d->queue_;
        if (q.hadThread) q.startThread();
        q.mutex.unlock();
    }
    r.mutex.unlock();
}

void DiskQueue::afterForkInChild() {
    // The parent's queue (its mutex held, its thread handle the parent's) is left
    // untouched and kept reachable; the child's jobs go to a queue of its own.
    Registry& r = registry();
    for (DiskQueue* d : r.queues) {
        r.abandoned.push_back(std::move(d->queue_));
        d->queue_ = std::make_unique<Queue>();
    }
    r.mutex.unlock();
}
#endif

}  // namespace engine
