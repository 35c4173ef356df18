#pragma once
#include <cstdint>

#include "game/bosses/GrowingBoss.h"

// Boss 20006 (an end boss): the dragon king walks, grows big for 5 s every
// 15 s, fires pairs of ice shots every 4 to 7 s and vanishes every 13 s: it
// fades out, stays hidden (untouchable, unhittable) and shows up again at a
// random place on the screen, walking toward the hero. Its armature faces left.
class DragonkingBoss : public GrowingBoss {
public:
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startBlink();
    void endBlink();
    void dealShoot();
    void startShoot();
    void endShoot();

    bool isHidden() const { return hidden_; }
    bool isAttacking() const { return attacking_; }

private:
    bool hidden_ = false;
    bool attacking_ = false;
    int32_t attackTimeMin_ = 4;
    int32_t attackTimeRange_ = 4;
};
