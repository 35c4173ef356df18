#pragma once
#include <cstdint>

// Plays map `map` (0 to 5) headless through the play scene with the controls a
// player has, and prints its progress and a last line
// "map M won in T s game time, F frames, D deaths" (returns 0), or a last line
// "map M failed: why" (returns 1: the last life lost with too little gold for
// a relive, no progress, out of time, or the map could not start). The asset
// root must be set; the player data starts fresh in a temporary folder, so a
// run depends only on map and seed. Lost lives are bought back with gold, as
// a player may.
int runAutoplay(int map, uint64_t seed);
