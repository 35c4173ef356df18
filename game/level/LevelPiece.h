#pragma once
// A level piece as the tools see it, and its JSON form ("maps/map_M_P_V.qzmap").
#include <string>
#include <vector>

namespace levels {

struct Node {
    int id = 0;             // "a"
    std::string frame;      // "b"
    int type = 0;           // "c"
    double x = 0, y = 0;    // "d", "e": centre in cells
    int moving = 0;         // "f"
    int direction = 4;      // "g": 0 left, 1 right, 2 up, 3 down, 4 none
    double range1 = 0;      // "h"
    double range2 = 0;      // "i"
    int z = 0;              // "j"
};

struct Piece {
    int columns = 0;  // "grid_count_x"
    int rows = 0;     // "grid_count_y"
    bool boss = false;
    int map = -1;  // "map": the map a player's piece is drawn and played with; -1: not written
    std::vector<Node> nodes;
};

// Strict JSON, one node a line, numbers written so that the same piece always
// gives the same bytes.
std::string toJson(const Piece& piece);

// Parses a level file; on failure returns false and appends readable reasons.
// Every structural fault is reported (types of keys, unknown keys), since the
// game's reader would quietly take defaults for them.
bool parsePiece(const std::string& text, Piece& out, std::vector<std::string>& errors);

std::string mapFileName(int map, int piece, int variant);  // "map_M_P_V.qzmap"
// Reads "map_M_P_V.qzmap"; false for any other name.
bool parseMapFileName(const std::string& name, int& map, int& piece, int& variant);

}  // namespace levels
