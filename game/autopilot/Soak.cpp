// cloudstep_soak [--minutes M] [--seed S]: plays the six maps with the
// autopilot, one after another and over again, in this one process: whole
// loops of all six, two at least. The first loop searches each map's run; the
// later ones replay those runs without searching, for M minutes (default 30)
// of wall time after the first, and must give the very same runs; each later
// loop also plays the first loop's recordings back as a player's replay
// would be, which must match them frame for frame. Every map is a fresh play scene: the autopilot builds
// GameScene and GameMapHandler for it and releases them after, as going back
// to the menu does. It prints each result, the peak and current resident size
// after every loop, and a summary; it exits 1 when a map was not won or a
// replay differed, or when the peak kept growing after the first replay.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/autopilot/Autopilot.h"
#include "game/data/GameData.h"
#include "game/platform/DesktopPlatformHost.h"
#include "game/platform/PlatformHandler.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/ReplayPlayer.h"

namespace {

// VmHWM (peak) and VmRSS (now) of this process in KiB; 0 when unknown.
struct Resident {
    long peakKb = 0;
    long nowKb = 0;
};

Resident resident() {
    Resident r;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") status >> r.peakKb;
        else if (key == "VmRSS:") status >> r.nowKb;
        status.ignore(1 << 16, '\n');
    }
    return r;
}

bool number(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
    long minutes = 30, seed = 1;
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        long* target = arg == "--minutes" ? &minutes : arg == "--seed" ? &seed : nullptr;
        if (!target || i + 1 >= argc || !number(argv[i + 1], *target)) {
            std::fprintf(stderr, "usage: cloudstep_soak [--minutes M] [--seed S] (both whole numbers above 0)\n");
            return 2;
        }
    }
    PlatformHandler::setHost(std::make_unique<DesktopPlatformHost>());

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // The replays get the whole time: the first loop's search is slow under
    // the sanitizers and would leave them little.
    auto deadline = start + std::chrono::minutes(minutes);
    int loops = 0, played = 0, won = 0, replays = 0, replaysMatched = 0;
    std::vector<AutoplayPlan> plans(GameData::kMapCount);
    std::vector<ReplayData> recordings(GameData::kMapCount);
    Resident afterFirst, afterSecond, last;
    // Whole loops only, and at least two: the second is the first replayed.
    while (loops < 2 || Clock::now() < deadline) {
        for (int map = 0; map < GameData::kMapCount; ++map) {
            const uint64_t runSeed = static_cast<uint64_t>(seed);
            engine::Random::seed(runSeed);
            // The first loop searches; the later ones play its plans again,
            // which must give the very same runs in their fresh play scenes.
            const size_t m = static_cast<size_t>(map);
            const int rc = loops == 0 ? runAutoplay(map, runSeed, &plans[m]) : replayAutoplay(map, runSeed, plans[m]);
            if (loops == 0 && RunRecorder::getInstance()->getLastRun())
                recordings[m] = *RunRecorder::getInstance()->getLastRun();
            ++played;
            if (rc == 0) ++won;
            std::printf("soak: loop %d map %d: %s\n", loops + 1, map, rc == 0 ? "won" : "NOT WON");
            if (loops > 0) {
                ++replays;
                const int check = checkReplayHeadless(recordings[m], "of map " + std::to_string(map));
                if (check == 0) ++replaysMatched;
                std::printf("soak: loop %d map %d: the recording %s\n", loops + 1, map,
                            check == 0 ? "replays" : "DIVERGES");
            }
        }
        ++loops;
        last = resident();
        if (loops == 1) {
            afterFirst = last;
            deadline = Clock::now() + std::chrono::minutes(minutes);
        }
        if (loops == 2) afterSecond = last;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("soak: after loop %d (%.0f s): peak resident %ld KiB, resident now %ld KiB\n", loops, elapsed,
                    last.peakKb, last.nowKb);
        std::fflush(stdout);
    }
    // The first replay has filled the caches and the sanitizer's quarantine
    // the way every later loop uses them: from there the peak should hold.
    const long growth = last.peakKb - afterSecond.peakKb;
    const bool flat = growth <= afterSecond.peakKb / 20 + 8 * 1024;
    const bool allWon = won == played && replaysMatched == replays;
    std::printf("soak: %d of %d recordings replayed\n", replaysMatched, replays);
    std::printf("soak: %d loops, %d of %d maps won; peak resident after loop 1 %ld KiB, after loop 2 %ld KiB, "
                "at the end %ld KiB (%+ld KiB since loop 2); resident now %ld KiB; memory %s\n",
                loops, won, played, afterFirst.peakKb, afterSecond.peakKb, last.peakKb, growth, last.nowKb,
                flat ? "flat" : "GROWING");
    std::fflush(stdout);
    return flat && allWon ? 0 : 1;
}
