#pragma once
// The rules a level piece must follow to play as designed: format, order,
// bounds, known ids, frame names, the room each enemy needs, a floor under the
// start, and for the whole set of maps the piece counts, variants, bosses and
// enemy coverage. The level tool and the game's editor both check with these.
#include "game/level/LevelPiece.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace levels {

// The frame names a map can use: its scenery, its monsters and the props.
struct MapFrames {
    std::set<std::string> res, monsters, props;
    bool fromSheets = false;  // at least one part came from a sheet
};
// The names the world art is drawn with, for when no sheet is at hand.
MapFrames builtInFrames(int map);

// What is wrong, so that a caller can say it in its own words.
enum class FaultKind {
    GridSize, Order, Outside, UnknownType, BadValue, FrameMissing, StepFrames,
    CustomSize, CustomOutside, UnknownProp, PropPicture,
    UnknownEnemy, EnemyOtherMap, EnemyPicture, EnemyInBlock, EnemyNoFloor, EnemyNeedsBlock,
    EnemyPipe, EnemyPipeRise, HangerDirection, HangerRange, FlierRange, FlierPathBlocked,
    BossUnknown, BossOutsideBossPiece, BossNoDirection, BossNoFloor, BossFloorNarrow, BossCount,
    BoardNoDirection, BoardPathOutside, BoardPathBlocked,
    NoFloorFirst, NoFloorLast, HoleTooWide, NoStartFloor, NoStartRoom, StartAbove,
};

struct Fault {
    FaultKind kind;
    int node = -1;        // index of the node at fault; -1 for the piece
    double x = 0, y = 0;  // where to show it, in cells
    int value = 0;        // a number the text needs (a column, a width, a count)
    std::string text;     // in English, as the level tool prints it
};

// Faults of one piece (piece `index` of map `map`); empty when it is sound.
std::vector<Fault> checkPiece(const Piece& piece, int map, int index, const MapFrames& frames);
// The same, as the texts.
std::vector<std::string> validatePiece(const Piece& piece, int map, int index, const MapFrames& frames);

using PieceKey = std::tuple<int, int, int>;  // map, piece, variant
// Rules over all pieces of all maps (each piece already checked on its own).
std::vector<std::string> validateSet(const std::map<PieceKey, Piece>& pieces);

// Where the game will put the hero at the start of a map: the first column
// from 0 with a standing row (row above a static block), highest row under
// water, lowest elsewhere. False if no column up to `maxColumn` has one.
bool startPlace(const Piece& piece, bool underWater, int maxColumn, int& column, int& row);

}  // namespace levels
