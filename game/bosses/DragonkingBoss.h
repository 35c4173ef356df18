#pragma once
#include <cstdint>

#include "game/bosses/BaseBoss.h"

// Boss 20006 (an end boss): the dragon king walks, grows big for 5 s every
// 15 s, fires pairs of ice shots every 4 to 7 s and vanishes every 13 s: it
// fades out, stays hidden (untouchable, unhittable) and shows up again at a
// random place on the screen, walking toward the hero. Its armature faces left.
class DragonkingBoss : public BaseBoss {
public:
    DragonkingBoss();
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startGrowbig();
    void endGrowbig();
    void startBlink();
    void endBlink();
    void dealShoot();
    void startShoot();
    void endShoot();

    bool isGrown() const { return grown; }
    bool isHidden() const { return hidden; }
    bool isAttacking() const { return attacking; }

private:
    bool grown = false;
    float growScale = 1.5f;
    engine::Size baseSize;
    bool hidden = false;
    bool attacking = false;
    int32_t attackTimeMin = 4;
    int32_t attackTimeRange = 4;
};
