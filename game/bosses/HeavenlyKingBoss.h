#pragma once
#include "game/bosses/JumpBoss.h"

// What the four hopping heavenly kings of the palace share: every 15 s each
// grows big for 5 s, and while big it is immune to shots and blocks the hero
// like a wall. Their armatures face left. The three that attack stand still
// for the length of their attack.
class HeavenlyKingBoss : public JumpBoss {
public:
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startGrowbig();
    virtual void endGrowBig();

    bool isGrown() const { return grown; }
    bool isAttacking() const { return attacking; }

protected:
    HeavenlyKingBoss();
    // The attack movement on the ground; false in the air, where none starts.
    bool beginAttack();
    void endAttack();

    bool grown = false;
    float growScale = 1.3f;
    engine::Size baseSize;
    bool attacking = false;
};
