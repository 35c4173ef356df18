#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Runs disk work (writes, fsyncs, renames, folder listings) on a thread of its
// own, in the order it was handed over, so that the frame that hands it over
// does not wait for the disk. The thread never takes the core from the frame
// when it wakes: it waits for its turn and still gets its fair share.
//
// A job still waiting when a newer one with the same key comes last in line is
// replaced by it: the newer does all the older would have. What a caller needs
// on disk before going on (shutdown, the app going to the background, a read
// of the same files) waits for drain(). The destructor runs what waits and
// joins the thread.
//
// One thread hands jobs over. A fork waits until every job handed over has run
// and the thread has ended (a thread running through a fork can leave the
// child a lock it never lets go); the parent's thread then starts again, and a
// forked child starts with no jobs and a thread of its own when it posts.
// Without threads (the browser build) each job runs before post() returns.
class DiskQueue {
public:
    // The work; whether it succeeded. It runs on the queue's thread, so it must
    // own what it reads.
    using Job = std::function<bool()>;

    DiskQueue();
    ~DiskQueue();
    DiskQueue(const DiskQueue&) = delete;
    DiskQueue& operator=(const DiskQueue&) = delete;

    // Queues `job`; with a non-empty `key` it replaces the waiting job last in
    // line when that has the same key.
    void post(Job job, const std::string& key = "");
    // Blocks until every job handed over has run; whether the last one succeeded.
    bool drain();
    // Starts the thread ahead of the first job, which would otherwise pay for it.
    void start();

    struct Queue;  // the jobs in flight, shared with the thread

private:
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    std::unique_ptr<Queue> queue_;
};

}  // namespace engine
