#pragma once
// Checks level files as the game will meet them: format, order, bounds, known
// ids, frame names, the room each enemy needs, a floor under the start, and
// for the whole set the piece counts, variants, bosses and enemy coverage.
#include "tools/levelgen/Piece.h"
#include "tools/levelgen/Sheets.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace levels {

// Faults of one piece (piece `index` of map `map`); empty when it is sound.
std::vector<std::string> validatePiece(const Piece& piece, int map, int index, const MapFrames& frames);

using PieceKey = std::tuple<int, int, int>;  // map, piece, variant
// Rules over all pieces of all maps (each piece already checked on its own).
std::vector<std::string> validateSet(const std::map<PieceKey, Piece>& pieces);

struct DirectoryReport {
    int files = 0;
    std::vector<std::string> errors;  // each prefixed with the file name
};
// Checks every file of `mapsDir` (files not named "map_M_P_V.qzmap" are faults
// too) and the set rules. Sheets are looked up under `assetRoot` ("" for none).
DirectoryReport validateDirectory(const std::string& mapsDir, const std::string& assetRoot);

// Where the game will put the hero at the start of a map: the first column
// from 0 with a standing row (row above a static block), highest row under
// water, lowest elsewhere. False if no column up to `maxColumn` has one.
bool startPlace(const Piece& piece, bool underWater, int maxColumn, int& column, int& row);

}  // namespace levels
