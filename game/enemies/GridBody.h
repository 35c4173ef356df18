#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "game/world/MoveDir.h"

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

// The part of every enemy and boss that is such a body: its table row, node
// type, direction and speeds, and its extents on the grid.
class GridBodyNode : public engine::Node {
public:
    float getHorSpeed() const { return horSpeed_; }
    void setHorSpeed(float speed) { horSpeed_ = speed; }
    float getVerSpeed() const { return verSpeed_; }
    void setVerSpeed(float speed) { verSpeed_ = speed; }

    // Extents in float grid units; callers truncate.
    float getGridX() const { return gridbody::gridX(*this); }
    float getGridY() const { return gridbody::gridY(*this); }
    float getMinGridX() const { return gridbody::minGridX(*this); }
    float getMaxGridX() const { return gridbody::maxGridX(*this); }
    float getMinGridY() const { return gridbody::minGridY(*this); }
    float getMaxGridY() const { return gridbody::maxGridY(*this); }
    engine::Rect getBoundingRect() const { return gridbody::boundingRect(*this); }

    int getTableRow() const { return tableRow_; }
    int getNodeType() const { return nodeType_; }
    MoveDir getMoveDir() const { return moveDir_; }

protected:
    static float cellWidth() { return gridbody::cellWidth(); }
    static float cellHeight() { return gridbody::cellHeight(); }
    static bool isStaticBlock(int x, int y) { return gridbody::isStaticBlock(x, y); }
    // The hero of the map panel, or nullptr.
    static Hero* currentHero() { return gridbody::currentHero(); }

    int tableRow_ = -1;
    int nodeType_ = 0;
    MoveDir moveDir_ = MOVE_NONE;
    float horSpeed_ = 0;
    float verSpeed_ = 0;
};
