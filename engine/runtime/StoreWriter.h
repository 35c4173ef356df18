#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Puts the settings store's saves on disk, in the order they were made, on a
// thread of its own: a save costs the frame that makes it a copy of what its
// text is made from, not the text, the writes and the fsyncs (milliseconds on
// a slow disk). The thread never takes the core from the frame when it wakes. Each save writes
// "<file>.tmp", fsyncs it and renames it over the file, then does the same for
// "<file>.bak" and syncs the folder, so a kill at any moment leaves the last
// save that reached the file or the new one, never a part of one.
//
// A save still waiting when a newer one for the same file comes is replaced by
// it: the newer holds everything the older did. What a caller needs on disk
// before going on (shutdown, the app going to the background) waits for
// drain(). The destructor drains and joins the thread.
//
// One thread hands saves over (the game's); a forked child starts with no
// saves of its parent's and a thread of its own when it saves. Without
// threads (the browser build) each save is written before write() returns.
class StoreWriter {
public:
    StoreWriter();
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Makes a save's text on the writer's thread: it must own what it reads.
    using TextMaker = std::function<std::string()>;

    // Queues `text` as the next content of `path` (and of its backup).
    void write(const std::string& path, std::string text);
    // The same, with the text made when it is written: the frame pays only for
    // what `makeText` captures.
    void write(const std::string& path, TextMaker makeText);
    // Starts the thread ahead of the first save, which would otherwise pay for it.
    void start();
    // Blocks until every save handed over is written; whether the newest was.
    bool drain();

    // Replaces `path` by `text` through "<path>.tmp" (fsynced, renamed): a reader
    // sees the old text or the new one. On failure errno tells why and `path`
    // is untouched. The folder is not synced: see syncFolder.
    static bool replaceFile(const std::string& path, const std::string& text);
    // Makes the renames in a folder ("" for the current one) durable.
    static void syncFolder(const std::string& folder);

    struct Queue;  // the saves in flight, shared with the thread

private:
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    std::unique_ptr<Queue> queue_;
};

}  // namespace engine
