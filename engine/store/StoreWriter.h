#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "engine/store/DiskQueue.h"

namespace engine {

// Puts the settings store's saves on disk, in the order they were made, on a
// queue of its own (see DiskQueue): a save costs the frame that makes it a
// copy of what its text is made from, not the text, the writes and the fsyncs
// (milliseconds on a slow disk). Each save writes a temporary beside the file
// (created exclusively, its name unique to the process), fsyncs it and renames
// it over the file, then does the same for "<file>.bak" and syncs the folder,
// so a kill at any moment leaves the last save that reached the file or the
// new one, never a part of one. A file (or backup) kept as a link stays a link:
// the file it leads to is replaced, in its own folder.
//
// A save still waiting when a newer one for the same file comes is replaced by
// it: the newer holds everything the older did. What a caller needs on disk
// before going on waits for drain(). The destructor drains.
class StoreWriter {
public:
    StoreWriter() = default;
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Makes a save's text on the queue's thread: it must own what it reads.
    using TextMaker = std::function<std::string()>;

    // Queues what `makeText` makes, when it is written, as the next content of
    // `path` (and of its backup): the frame pays only for what it captures.
    void write(const std::string& path, TextMaker makeText);
    // Starts the thread ahead of the first save, which would otherwise pay for it.
    void start() { queue_.start(); }
    // Blocks until every save handed over is written; whether the newest was.
    bool drain() { return queue_.drain(); }
    // Whether the last save that ran could not write its file (a read-only
    // or full disk): without waiting, from any thread.
    bool isFailing() const { return failing_.load(); }

private:
    bool put(const std::string& path, const std::string& text);

    bool backupFailing_ = false;  // the last backup write failed (logged once); the queue's own
    std::atomic<bool> failing_{false};
    DiskQueue queue_;             // last: it runs what waits before the rest goes
};

}  // namespace engine
