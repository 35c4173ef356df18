#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Reading and replacing the player's files (saves, pieces, replays) when the
// folder may hold anything: a directory or a FIFO where a file should be, a
// link to a device, a link planted at a temporary name.
//
// Reading opens regular files only (links followed), without blocking, and
// never more than a bound. Replacing writes a temporary created exclusively
// beside the file, under a name no other process uses, never through a link
// at that name; it is fsynced and renamed over the file.
class SafeFile {
public:
    enum class Read { OK, MISSING, NOT_A_FILE, TOO_LARGE, FAILED };

    // Larger than any save, piece or replay the game writes by far.
    static constexpr size_t kDefaultMaxBytes = 64u << 20;

    // Reads `path` whole into `bytes` (untouched unless OK). A directory, FIFO,
    // device or socket is NOT_A_FILE; a file beyond maxBytes is TOO_LARGE.
    static Read read(const std::string& path, std::string& bytes, size_t maxBytes = kDefaultMaxBytes);
    // For a message: "is missing", "is not a regular file", ...
    static const char* describe(Read result);

    // Replaces the entry `path` by `bytes` through a fresh "<path>.PID-N<suffix>":
    // a reader sees the old bytes or the new. A link at `path` is replaced,
    // not written through (see followLinks). On failure errno tells why and
    // `path` is untouched. The folder is not synced: see syncFolder. The new
    // file gets `mode` less the umask (the save is the player's alone; pieces
    // and replays are shared as any file is).
    static constexpr unsigned kPrivate = 0600, kShared = 0666;
    static bool replace(const std::string& path, const std::string& bytes, const char* suffix = ".tmp",
                        unsigned mode = kPrivate);
    // Where the links at `path` lead (the path itself when it is no link); a
    // relative link is taken from the link's folder.
    static std::string followLinks(const std::string& path);
    // Makes the renames in a folder ("" for the current one) durable.
    static void syncFolder(const std::string& folder);
};

}  // namespace engine
