#pragma once
#include <cstdint>

// Direction of motion on one axis.
enum MoveDir : int32_t {
    MOVE_NONE = 0,
    MOVE_UP = 1,
    MOVE_DOWN = 2,
    MOVE_RIGHT = 3,
    MOVE_LEFT = 4,
};

// Side of the moving thing on which the obstacle is. Moving right (3) meets an
// obstacle on the right (4), moving left (4) one on the left (3).
enum CollisionDir : int32_t {
    COLLISION_NONE = 0,
    COLLISION_TOP = 1,
    COLLISION_BOTTOM = 2,
    COLLISION_LEFT = 3,
    COLLISION_RIGHT = 4,
};

// Motion of a mover, horizontal first, then vertical.
struct MoveModel {
    MoveDir hor = MOVE_NONE;
    MoveDir ver = MOVE_NONE;
    constexpr MoveModel() = default;
    constexpr MoveModel(MoveDir h, MoveDir v) : hor(h), ver(v) {}
    constexpr bool operator==(const MoveModel&) const = default;
};

// Answer of a directed collision check: horizontal (NONE, LEFT or RIGHT) first,
// then vertical (NONE, TOP or BOTTOM).
struct CollisionPair {
    CollisionDir hor = COLLISION_NONE;
    CollisionDir ver = COLLISION_NONE;
    constexpr CollisionPair() = default;
    constexpr CollisionPair(CollisionDir h, CollisionDir v) : hor(h), ver(v) {}
    constexpr bool operator==(const CollisionPair&) const = default;
    constexpr bool any() const { return hor != COLLISION_NONE || ver != COLLISION_NONE; }
};
