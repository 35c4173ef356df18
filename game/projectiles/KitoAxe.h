#pragma once
#include "game/projectiles/ParabolaShell.h"

// The spinning axe of the axe thrower: it sticks where it strikes a block and
// is finished 1 s later, still hurting whoever touches it until then.
class KitoAxe : public ParabolaShell {
public:
    [[nodiscard]] static KitoAxe* create(MoveDir dir);

    virtual bool initWithDir(MoveDir dir);
    GridCell moveSchedule(float dt) override;
    void dealHorCollision(CollisionDir dir) override;
    void dealVerCollision(CollisionDir dir) override;
    void shellBoom() override { finished_ = true; }
    void delayRemove();

    bool isStuck() const { return stuck_; }

private:
    // Stops the spin and shows the still frame.
    void stopSpinning();

    bool stuck_ = false;
};
