#pragma once
#include "engine/scene/Node.h"
#include "game/world/MoveDir.h"

// A grid cell (column, row); (-1, -1) is no cell.
struct GridCell {
    int x = -1;
    int y = -1;
    constexpr bool isValid() const { return x >= 0 && y >= 0; }
    constexpr bool operator==(const GridCell&) const = default;
};

// A node on a ballistic path: horizontal drag, gravity, bounces, and contacts
// with the static blocks of the grid, which it resolves itself. The owner calls
// moveSchedule every frame; nothing is scheduled here.
class ParabolaMoveEntity : public engine::Node {
public:
    bool init() override;

    virtual void setHorAccler(float accler) { horAccler = accler; }
    virtual void setVerAccler(float accler) { verAccler = accler; }
    virtual void setReboundParam(float param) { reboundParam = param; }
    virtual void startMove(float horSpeed, float verSpeed);
    // One frame of flight; the static cell run into this frame, or (-1, -1).
    virtual GridCell moveSchedule(float dt);
    virtual void dealHorCollision(CollisionDir dir);
    virtual void dealVerCollision(CollisionDir dir);
    // Cells of the position worked out for this frame.
    virtual int getGridX();
    virtual int getGridY();
    virtual int getMinGridX();
    virtual int getMinGridY();
    virtual int getMaxGridX();
    virtual int getMaxGridY();
    // Called when the path leaves the bottom of the world; the base does nothing.
    virtual void dealOutofScreen() {}

    float getHorSpeed() const { return horSpeed; }
    float getVerSpeed() const { return verSpeed; }
    float getHorAccler() const { return horAccler; }
    float getVerAccler() const { return verAccler; }
    float getReboundParam() const { return reboundParam; }
    MoveDir getVerDir() const { return verDir; }
    float getNextX() const { return nextX; }
    float getNextY() const { return nextY; }

protected:
    float horSpeed = 0;
    float horAccler = -30;
    float verSpeed = 0;
    float verAccler = -500;
    float reboundParam = 0.5f;
    MoveDir verDir = MOVE_NONE;
    float nextX = 0, nextY = 0;
};
