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

    virtual void setHorAccler(float accler) { horAccler_ = accler; }
    virtual void setVerAccler(float accler) { verAccler_ = accler; }
    virtual void setReboundParam(float param) { reboundParam_ = param; }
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

    float getHorSpeed() const { return horSpeed_; }
    float getVerSpeed() const { return verSpeed_; }
    float getHorAccler() const { return horAccler_; }
    float getVerAccler() const { return verAccler_; }
    float getReboundParam() const { return reboundParam_; }
    MoveDir getVerDir() const { return verDir_; }
    float getNextX() const { return nextX_; }
    float getNextY() const { return nextY_; }

protected:
    float horSpeed_ = 0;
    float horAccler_ = -30;
    float verSpeed_ = 0;
    float verAccler_ = -500;
    float reboundParam_ = 0.5f;
    MoveDir verDir_ = MOVE_NONE;
    float nextX_ = 0, nextY_ = 0;
};
