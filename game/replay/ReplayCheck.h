#pragma once
#include <string>

// Whether a replay file is a run of this build, found out before it is shown:
// the game's own program checks it headless in a process of its own (a whole
// run takes a fraction of a second), so the running game is left alone. The
// check plays on fresh player data of its own: the player's folder is neither
// read nor written.
enum class ReplayVerdict {
    Valid,       // plays to its recorded end
    Diverged,    // from another build or other levels: not the recorded run
    Unreadable,  // not a replay this build reads
    Unchecked,   // the check could not run (no program to run it); the in-game checks remain
};

// detail: the checker's last line (why it diverged or does not read).
ReplayVerdict checkReplayFile(const std::string& path, std::string& detail);
