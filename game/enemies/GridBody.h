#pragma once

#include "engine/core/Math.h"
#include "game/world/MoveDir.h"

namespace engine {
class Node;
}
class Hero;

// What enemies and bosses share as bodies on the map grid: the cell size, the
// static blocks, the hero, their extents in grid units and the wall test. A body
// is a node whose position is the centre of its content-size box.
namespace gridbody {

float cellWidth();
float cellHeight();
bool isStaticBlock(int x, int y);
// The hero of the map panel, or nullptr.
Hero* currentHero();

// Extents in float grid units; callers truncate.
float gridX(const engine::Node& body);
float gridY(const engine::Node& body);
float minGridX(const engine::Node& body);
float maxGridX(const engine::Node& body);
float minGridY(const engine::Node& body);
float maxGridY(const engine::Node& body);
engine::Rect boundingRect(const engine::Node& body);

// A level node's direction code: 0 left, 1 right, 2 up, 3 down; any other code gives keep.
MoveDir moveDirOfCode(int code, MoveDir keep);

// The speed of a body set off in dir: up and right positive, down and left
// negative; MOVE_NONE touches neither.
void setOffSpeed(MoveDir dir, float speed, float& horSpeed, float& verSpeed);

// Walls of static blocks at the foot row: a body moving into one is set beside
// it and turned back. Blocked on both sides, it stays put. True when it turned.
bool bounceOffWalls(engine::Node& body, float& horSpeed);

}  // namespace gridbody
