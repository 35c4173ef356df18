/*
 * Gives bodies on the map grid their shared measurements and wall handling. Cell size and static
 * blocks come from GameMapHandler and the hero from the current MapWorld, so nothing is stored
 * here. The extents take a node's position as the centre of its box and divide by the cell size.
 * bounceOffWalls() works on the body and speed passed in, changing both when it turns the body.
 */
#include "game/enemies/GridBody.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "game/level/GameMapHandler.h"
#include "game/world/MapWorld.h"

namespace gridbody {

float cellWidth() { return GameMapHandler::getInstance()->getGridWidth(); }
float cellHeight() { return GameMapHandler::getInstance()->getGridHeight(); }
bool isStaticBlock(int x, int y) { return GameMapHandler::getInstance()->isStaticBlock(x, y); }

Hero* currentHero() {
    // With no current world there is no hero either, so callers must check for nullptr.
    MapWorld* world = MapWorld::current();
    return world ? world->getHero() : nullptr;
}

float gridX(const engine::Node& body) { return body.getPositionX() / cellWidth(); }
float gridY(const engine::Node& body) { return body.getPositionY() / cellHeight(); }
float minGridX(const engine::Node& body) {
    return (body.getPositionX() - body.getContentSize().width / 2) / cellWidth();
}
float maxGridX(const engine::Node& body) {
    return (body.getPositionX() + body.getContentSize().width / 2) / cellWidth();
}
float minGridY(const engine::Node& body) {
    return (body.getPositionY() - body.getContentSize().height / 2) / cellHeight();
}
float maxGridY(const engine::Node& body) {
    return (body.getPositionY() + body.getContentSize().height / 2) / cellHeight();
}

engine::Rect boundingRect(const engine::Node& body) {
    const engine::Size& s = body.getContentSize();
    return engine::Rect(body.getPositionX() - s.width / 2, body.getPositionY() - s.height / 2, s.width, s.height);
}

MoveDir moveDirOfCode(int code, MoveDir keep) {
    switch (code) {
        case 0: return MOVE_LEFT;
        case 1: return MOVE_RIGHT;
        case 2: return MOVE_UP;
        case 3: return MOVE_DOWN;
        default: return keep;
    }
}

// Only the speed along dir is written; the other keeps its value.
void setOffSpeed(MoveDir dir, float speed, float& horSpeed, float& verSpeed) {
    switch (dir) {
        case MOVE_UP: verSpeed = speed; break;
        case MOVE_DOWN: verSpeed = -speed; break;
        case MOVE_RIGHT: horSpeed = speed; break;
        case MOVE_LEFT: horSpeed = -speed; break;
        default: break;
    }
}

bool bounceOffWalls(engine::Node& body, float& horSpeed) {
    const float cw = cellWidth();
    const float ch = cellHeight();
    const engine::Size& s = body.getContentSize();
    const float x = body.getPositionX();
    const float y = body.getPositionY();
    const int leftCol = static_cast<int>((x - s.width / 2) / cw);
    const int rightCol = static_cast<int>((x + s.width / 2) / cw);
    // Only the row at the feet is tested, so blocks higher up beside a tall body do not turn it.
    const int footRow = static_cast<int>((y - s.height / 2) / ch);
    const bool leftBlocked = isStaticBlock(leftCol, footRow);
    const bool rightBlocked = isStaticBlock(rightCol, footRow);
    // Turning would not help between two walls, so position and speed are left alone.
    if (leftBlocked && rightBlocked) return false;
    // The speed must point into the wall; a body already heading away is not turned back.
    if (leftBlocked && horSpeed < 0) {
        // With cells of 64 and a width of 62, x = 90 puts the left edge at 59, in column 0. The
        // body moves to 64 + 1 + 31 = 96, its edge at 65, one unit clear of the block.
        body.setPositionX(static_cast<float>(leftCol + 1) * cw + 1 + s.width / 2);
        horSpeed = std::fabs(horSpeed);
        return true;
    }
    if (rightBlocked && horSpeed > 0) {
        // The mirror case: x = 100 puts the right edge at 131, in column 2, and the body moves to
        // 128 - 1 - 31 = 96, its edge at 127.
        body.setPositionX(static_cast<float>(rightCol) * cw - 1 - s.width / 2);
        horSpeed = -std::fabs(horSpeed);
        return true;
    }
    return false;
}

}  // namespace gridbody
