#pragma once
// Checks the level files of a folder with the level rules of the game.
#include "game/level/LevelRules.h"

#include <string>
#include <vector>

namespace levels {

struct DirectoryReport {
    int files = 0;
    std::vector<std::string> errors;  // each prefixed with the file name
};
// Checks every file of `mapsDir` (files not named "map_M_P_V.qzmap" are faults
// too) and the set rules. Sheets are looked up under `assetRoot` ("" for none).
DirectoryReport validateDirectory(const std::string& mapsDir, const std::string& assetRoot);

// Checks one player's piece on its own, as the game plays it: the map is the
// file's own "map" member, and the piece is the first of its run.
DirectoryReport validatePlayerPiece(const std::string& file, const std::string& assetRoot);

}  // namespace levels
