#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "game/replay/ReplayData.h"

// The replays kept in the player's data folder ("replays/"): the last runs,
// numbered ("run-000042.csreplay", the oldest removed beyond kKeepLast), and
// the best won run of each map ("best-M.csreplay": highest score, then fewest
// frames).
class ReplayStore {
public:
    static constexpr int kKeepLast = 20;

    struct Entry {
        std::string path;
        std::shared_ptr<const ReplayData> data;
        bool best = false;
        std::time_t written = 0;
    };

    // The folder, ending in '/'; "" uses the game's data folder.
    explicit ReplayStore(std::string folder = "");

    // Keeps a finished run now, after any still on their way; false (and a log
    // line) when it could not be written.
    bool keep(const ReplayData& run);
    // Keeps it on a disk queue of the replays' own: the frame that ends a run
    // pays for no listing, reading or writing. A failure is logged.
    void keepInBackground(std::shared_ptr<const ReplayData> run) const;
    // Blocks until every run handed to keepInBackground is kept.
    static void waitForKeeps();
    // The best runs (by map) first, then the last runs, newest first. Files that
    // do not read are left out (and logged).
    std::vector<Entry> list() const;
    const std::string& getFolder() const { return folder_; }

    // Whether a ranks above b as a map's best run.
    static bool isBetter(const ReplayData& a, const ReplayData& b);

private:
    static constexpr int kMaxRunNumber = 999999999;  // nine digits, as the names are read
    bool keepNow(const ReplayData& run) const;
    // The path of the first free number from next on, its file created empty
    // (next is left on it); "" (and a log line) when none could be claimed.
    std::string claimNumber(int& next) const;
    std::vector<std::pair<int, std::string>> numberedRuns() const;

    std::string folder_;
};
