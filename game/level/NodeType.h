#pragma once
#include <cstdint>

// What a level node is (its "c" key). The file stores the plain number, and the
// grid keeps it per cell, so this stays an unscoped int32 enum.
enum NodeType : int32_t {
    NODE_DECORATION = 0,
    NODE_SOLID_BLOCK = 1,
    NODE_BREAKABLE_BLOCK = 2,  // broken by a big hero from below or by a shot
    NODE_CRACKING_BLOCK = 3,   // breaks at the sixth landing
    NODE_CRUMBLING_BLOCK = 4,  // crumbles while stood on
    NODE_BOARD = 5,            // stands, or moves along its path
    NODE_FALLING_BOARD = 6,
    NODE_VANISHING_BOARD = 7,
    NODE_FADING_BOARD = 8,
    NODE_SINKING_BOARD = 9,
    NODE_PRIZE_BLOCK = 10,  // drops a prize once
    NODE_PLAIN_PROP = 11,   // collected without any effect
    NODE_PROP = 12,         // collected for its prop id
    NODE_ENEMY = 13,
    NODE_BOSS = 17,
    NODE_CUSTOM_BLOCK = 18,
};

// A grid cell with one of these codes is solid and never moves.
constexpr bool isStaticBlockType(int type) {
    return (type >= NODE_SOLID_BLOCK && type <= NODE_CRUMBLING_BLOCK) || type == NODE_PRIZE_BLOCK;
}

constexpr bool isBoardType(int type) { return type >= NODE_BOARD && type <= NODE_SINKING_BOARD; }
