#pragma once
#include "game/bosses/JumpBoss.h"

// What the hopping bosses that grow share (the four heavenly kings and Yang
// Jian): every 15 s each grows big for a while, and while big it is immune to
// shots and blocks the hero like a wall. Their armatures face left. While one
// attacks it stands still.
class GrowingJumpBoss : public JumpBoss {
public:
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startGrowbig();
    virtual void endGrowBig();

    bool isGrown() const { return grown_; }
    bool isAttacking() const { return attacking_; }

protected:
    GrowingJumpBoss();
    // The attack movement on the ground; false in the air, where none starts.
    bool beginAttack();
    void endAttack();

    bool grown_ = false;
    float growScale_ = 1.3f;
    float growHold_ = 5;  // seconds big
    engine::Size baseSize_;
    bool attacking_ = false;
};
