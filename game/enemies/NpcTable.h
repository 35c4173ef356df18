#pragma once
#include <cstdint>

// The compiled-in enemy table: 61 rows keyed by node id, rows 0 to 46 the
// enemies (11000 to 16004), rows 47 to 60 the bosses (20001 to 20014). Stored
// as parallel columns indexed by row, built from one row per enemy.
class BaseNpc;

namespace npctable {

// Makes one enemy of the row's class: autoreleased and initialised.
using NpcMaker = BaseNpc* (*)();

inline constexpr int kRowCount = 61;
inline constexpr int kEnemyRowCount = 47;

// Row of an id, searched in table order; -1 when absent.
int findRow(int id);

// Columns; every accessor takes a row in 0 .. 60 (other rows give 0 / "").
int32_t getId(int row);
const char* getName(int row);
int32_t getLife(int row);         // enemies: hits; bosses: blood
float getSpeedFactor(int row);    // speed = factor x 100
int32_t getFrameCount(int row);   // frames of the move animation
float getFirstWait(int row);
float getSecondWait(int row);
// Mixin columns.
float getGroundWait(int row);         // hoppers, seconds
float getJumpSpeedFactor(int row);    // hoppers, x 100
int32_t getDefenceFrameCount(int row);
float getDefenceHold(int row);        // seconds
float getTrackDistance(int row);      // cells

// The enemy rows' makers; nullptr for a boss row or any other.
NpcMaker getMaker(int row);

inline float getSpeed(int row) { return getSpeedFactor(row) * 100.0f; }

}  // namespace npctable
