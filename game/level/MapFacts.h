#pragma once
#include <array>

// Facts about the maps that the game, its tools and its tests all rely on.
inline constexpr int kMapCount = 6;
inline constexpr int kUnderWaterMap = 2;  // the hero swims on this map
inline constexpr float kCellSize = 50;    // one grid cell, in points, both ways
inline constexpr std::array<int, kMapCount> kPieceCounts = {23, 22, 22, 21, 28, 22};

constexpr bool isMapIndex(int map) { return map >= 0 && map < kMapCount; }
constexpr bool isUnderWaterMap(int map) { return map == kUnderWaterMap; }
