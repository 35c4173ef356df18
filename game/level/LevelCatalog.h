#pragma once
// Everything the level tool and the editor know about the game's ids and pictures, kept in
// one place: enemy and boss ids per map, prop ids, node types and the frame
// names that the world art sheets are expected to hold.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/MapFacts.h"
#include "game/level/NodeType.h"
#include "game/level/PropId.h"

namespace levels {

inline constexpr int kMaxColumns = 100;
inline constexpr int kMaxRows = 30;
inline constexpr int kCell = static_cast<int>(kCellSize);
// Columns visible in a 1024-point wide window (1024 / 50 rounded up).
inline constexpr int kViewColumns = 21;

bool isKnownType(int type);  // a NodeType the game makes something of

int pieceCount(int map);  // 23, 22, 22, 21, 28, 22
bool isUnderWater(int map);

// How an enemy lives in a map, which decides what it needs around it.
enum class EnemyKind {
    Walker,   // falls under gravity, patrols on static blocks
    Hopper,   // jumps on static blocks
    Flier,    // straight patrol, ignores gravity
    Cannon,   // stands on a block, solid, shoots
    Fixed,    // stands on a block, does not move (vine, arrow trap, fountain)
    Pipe,     // rises out of a block column
    Hanger,   // hangs on a thread, moves up and down
    Leaper,   // leaps out of a pit and falls back
};

struct EnemyInfo {
    int id;
    int map;
    const char* pic;  // picture stem: frames "<pic>_0.png" ...
    int picW, picH;   // picture size in points
    int frames;       // frames of the move animation
    EnemyKind kind;
};
const std::vector<EnemyInfo>& enemies();
const EnemyInfo* findEnemy(int id);
std::vector<int> mapEnemyIds(int map);

// Bosses of a map in the order their pieces come; the last is the end boss.
std::vector<int> mapBosses(int map);
bool isBossId(int id);

struct PropInfo {
    int id;
    const char* frame;
};
// The template letter of each prop, in id order: coin, life, blood, shells, invincible.
inline constexpr std::string_view kPropLetters = "olrsi";
const std::vector<PropInfo>& props();  // PROP_COIN to PROP_INVINCIBLE
const PropInfo* findProp(int id);

struct DecorationInfo {
    std::string frame;
    int w, h;
    bool sky;  // floats in the sky rather than standing on the ground
};
std::vector<DecorationInfo> mapDecorations(int map);

// Frame names of the scenery sheet "res/map_res_<map>" as the world art draws it.
std::string frameName(int map, const std::string& stem);  // "m<map>_<stem>.png"
std::set<std::string> expectedResFrames(int map);
std::set<std::string> expectedMonsterFrames(int map);
std::set<std::string> expectedPropFrames();
// Allowed custom block sizes (cells).
bool isCustomSize(int w, int h);
// Board picture widths in cells.
bool isBoardWidth(int cells);

}  // namespace levels
