#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The options a run chose, one per decision: playing them again on the same
// map and seed gives the same run without searching.
struct AutoplayPlan {
    std::vector<int> choices;
    long frames = -1;  // of the won run
    int deaths = -1;
};

// Plays map `map` (0 to 5) headless through the play scene with the controls a
// player has, and prints its progress and a last line
// "map M won in T s game time, F frames, D deaths" (returns 0), or a last line
// "map M failed: why" (returns 1: the last life lost with too little gold for
// a relive, no progress, out of time, or the map could not start). The asset
// root must be set; the player data starts fresh in a temporary folder, so a
// run depends only on map and seed. Lost lives are bought back with gold, as
// a player may.
int runAutoplay(int map, uint64_t seed);

// The same, and `record` (when given) gets the plan of the run.
int runAutoplay(int map, uint64_t seed, AutoplayPlan* record);

// What else a run may do: keep its recording as a replay file, stop early,
// play at a window's pace.
struct AutoplayOptions {
    std::string recordPath;  // the run's replay is written here (also when it fails)
    long maxFrames = 0;      // > 0: stop after this many frames, the recording ending there
    bool windowSteps = false;  // frames of a window's measured time (PlayDriver::windowStep), not the fixed step
};
int runAutoplay(int map, uint64_t seed, const AutoplayOptions& options);

// Plays `plan` on map and seed without searching: the same run again, with
// the same last line, when the game behaves the same in a fresh play scene.
// Fails when the plan runs out before the map is won, or when the run is won
// in other frames or deaths than the recorded one.
int replayAutoplay(int map, uint64_t seed, const AutoplayPlan& plan);

// Plays the level files `files` in order (a player's pieces) with the rules
// and sheets of map `map`, as the player's own levels play; the same lines.
int runAutoplayPieces(int map, const std::vector<std::string>& files, uint64_t seed);
