#pragma once
// Builds the level pieces from the hand-written sources in assets-src/levels:
// sections drawn as character grids, and one script per map that lists, piece
// by piece, the sections to join, the enemies of each role and the bosses.
#include "game/level/LevelPiece.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace levels {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Section {
    std::string name;
    std::vector<std::string> grid;  // top line first; every line the same width
    // Overrides "@ X Y key=value ..." for the node made from cell (X, Y), row 0 at the bottom.
    std::map<std::pair<int, int>, std::map<std::string, double>> overrides;
    std::string origin;  // file:line, for messages
    int width() const { return grid.empty() ? 0 : static_cast<int>(grid[0].size()); }
    int height() const { return static_cast<int>(grid.size()); }
};

struct PieceScript {
    int index = -1;
    int boss = 0;  // boss id for a boss piece
    // Each slot is one section, or a group of alternatives that the variants pick from.
    std::vector<std::vector<std::string>> slots;
    std::string origin;
    bool hasVariants() const;
};

struct MapScript {
    int map = -1;
    int rows = 16;
    unsigned seed = 1;
    std::map<char, std::vector<int>> roles;  // role letter -> enemy ids, used in turn
    std::vector<PieceScript> pieces;
};

struct Sources {
    std::map<std::string, Section> sections;
    std::map<int, MapScript> maps;
};

// Reads every "*.txt" of the folder. Throws SourceError with file:line on faults.
Sources readSources(const std::string& dir);
// Parses one source text (used by readSources and the tests).
void parseSource(const std::string& text, const std::string& fileName, Sources& into);

struct Generated {
    int map, piece, variant;
    Piece data;
};
// Every piece and variant of one map, in piece order. Throws SourceError.
std::vector<Generated> composeMap(const Sources& src, int map);

}  // namespace levels
