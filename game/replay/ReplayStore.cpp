/*
 * Keeps finished runs as numbered files in one folder, with a separate copy of the best win for
 * each map. There is no index: each save or listing reads the folder again, and the numbers in the
 * names give the order. A save claims a number by creating the file, writes into it, removes the
 * oldest files, then compares a won run with the stored best. Direct and background saves both end
 * in keepNow; keep and list first drain the shared queue.
 */
#include "game/replay/ReplayStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/DiskQueue.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunPrefix = "run-";
constexpr const char* kBestPrefix = "best-";

// "run-000042.csreplay" -> 42; -1 for any other name.
int runNumber(const std::string& name) {
    const std::string ext = ReplayData::kExtension;
    const size_t prefix = std::char_traits<char>::length(kRunPrefix);
    if (name.size() <= prefix + ext.size() || name.compare(0, prefix, kRunPrefix) != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return -1;
    const std::string digits = name.substr(prefix, name.size() - prefix - ext.size());
    // Nine digits at most: 999999999 fits an int, so atoi cannot overflow.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(digits.c_str());
}

std::time_t writtenAt(const fs::path& path) {
    std::error_code ec;
    const auto t = fs::last_write_time(path, ec);
    if (ec) return 0;
    // Through the two clocks' present moments: older C++ libraries (the browser's)
    // have no file_clock::to_sys.
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    return std::chrono::system_clock::to_time_t(sys);
}

// One queue for the whole process, not one per store: stores are copied and may be temporaries,
// yet waitForKeeps must reach every pending save.
engine::DiskQueue& keeping() {
    static engine::DiskQueue queue;
    return queue;
}

}  // namespace

ReplayStore::ReplayStore(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) folder_ = engine::FileUtils::getInstance()->getWritablePath() + "replays/";
    if (folder_.back() != '/') folder_ += '/';
}

// A win ranks above a loss whatever the scores: a win with 100 beats a loss with 900. A full tie
// gives false, so the stored best stays.
bool ReplayStore::isBetter(const ReplayData& a, const ReplayData& b) {
    const bool aWon = a.outcome.result == ReplayResult::Won, bWon = b.outcome.result == ReplayResult::Won;
    if (aWon != bWon) return aWon;
    if (a.outcome.score != b.outcome.score) return a.outcome.score > b.outcome.score;
    return a.playedFrames() < b.playedFrames();
}

std::vector<std::pair<int, std::string>> ReplayStore::numberedRuns() const {
    std::vector<std::pair<int, std::string>> runs;
    std::error_code ec;
    // With ec given, a missing folder yields an empty list instead of an exception.
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        const int n = runNumber(e.path().filename().string());
        if (n >= 0) runs.emplace_back(n, e.path().string());
    }
    // By number, not by name: as text, run-1000000 would come before run-999999.
    std::sort(runs.begin(), runs.end());
    return runs;
}

bool ReplayStore::keep(const ReplayData& run) {
    waitForKeeps();  // the numbers follow the order the runs ended in
    return keepNow(run);
}

void ReplayStore::keepInBackground(std::shared_ptr<const ReplayData> run) const {
    if (!run) return;
    // The task holds its own copy of the store and a share of the run, so the caller may drop both
    // at once.
    keeping().post([store = *this, run = std::move(run)] { return store.keepNow(*run); });
}

void ReplayStore::waitForKeeps() { keeping().drain(); }

std::string ReplayStore::claimNumber(int& next) const {
    // The number is the file's own, created exclusively: another process keeping
    // a run in this folder at the same moment takes the next one.
    for (; next <= kMaxRunNumber; ++next) {
        char name[48];
        std::snprintf(name, sizeof name, "%s%06d%s", kRunPrefix, next, ReplayData::kExtension);
        const std::string path = folder_ + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // The next number helps when the name is taken; another kind of error would likely repeat
        // for each number up to the limit.
        if (errno != EEXIST) {
            engine::log("replays: could not write %s: %s", path.c_str(), std::strerror(errno));
            return "";
        }
    }
    engine::log("replays: no run number left in %s", folder_.c_str());
    return "";
}

bool ReplayStore::keepNow(const ReplayData& run) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::vector<std::pair<int, std::string>> runs = numberedRuns();
    // One above the highest, so gaps are not filled: files 3, 4 and 7 give 8.
    int next = runs.empty() ? 1 : runs.back().first + 1;
    const std::string path = claimNumber(next);
    if (path.empty()) return false;
    std::string error;
    if (!run.save(path, &error)) {
        engine::log("replays: %s", error.c_str());
        fs::remove(path, ec);  // the claim, still empty
        return false;
    }
    runs.emplace_back(next, path);
    // The new run counts too: with 21 files just index 0 goes. Adding on the left avoids size() -
    // kKeepLast, which would wrap around below 20 files.
    for (size_t i = 0; i + kKeepLast < runs.size(); ++i) fs::remove(runs[i].second, ec);

    if (run.outcome.result == ReplayResult::Won) {
        const std::string best = folder_ + kBestPrefix + std::to_string(run.map) + ReplayData::kExtension;
        ReplayData old;
        // A best that no longer reads (damaged, older format) gives way.
        if (!old.load(best, error) || isBetter(run, old)) {
            // The numbered file is already written, so a failure here is logged and the run still
            // counts as kept.
            if (!run.save(best, &error)) engine::log("replays: %s", error.c_str());
        }
    }
    return true;
}

std::vector<ReplayStore::Entry> ReplayStore::list() const {
    waitForKeeps();
    std::vector<Entry> out;
    auto add = [&out](const std::string& path, bool best) {
        auto data = std::make_shared<ReplayData>();
        std::string error;
        if (!data->load(path, error)) {
            engine::log("replays: %s: %s", path.c_str(), error.c_str());
            return;
        }
        out.push_back({path, std::move(data), best, writtenAt(path)});
    };
    for (int map = 0; map < 6; ++map) {
        const std::string best = folder_ + kBestPrefix + std::to_string(map) + ReplayData::kExtension;
        std::error_code ec;
        // A map without a win yet is normal, so it is skipped before add would log it.
        if (fs::exists(best, ec)) add(best, true);
    }
    std::vector<std::pair<int, std::string>> runs = numberedRuns();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) add(it->second, false);
    return out;
}
