#pragma once
#include <cstdint>

#include "game/bosses/BaseBoss.h"

// The two impermanences (Heiwuchang, Baiwuchang): each walks, summons ghosts
// every 10 to 15 s while the map panel holds fewer enemies than its limit (3
// to 5), and speeds up on a cycle. They differ only in their tuning.
class WuchangBoss : public BaseBoss {
public:
    struct Tuning {
        float speedupInterval;  // seconds before each speed-up
        float speedupHold;      // seconds fast
        float speedupFactor;
        int speedupEffectTag;
        // The white one: its armature faces left, and half its summons are axe throwers.
        bool white;
    };

    void launchBoss() override;
    void onSchedule(float dt) override;
    void createGhost();
    void delayAddGhost();
    void endCreateGhost();
    void startSpeedup();
    void endSpeedup();

    int getSummonLimit() const { return summonLimit_; }
    bool isSummoning() const { return summoning_; }

protected:
    explicit WuchangBoss(const Tuning& tuning);

private:
    void addAxeThrower();

    const Tuning& tuning_;
    int32_t summonLimit_ = 0;
    bool summoning_ = false;
};
