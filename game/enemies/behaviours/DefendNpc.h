#pragma once
#include <cstdint>

#include "game/enemies/BaseNpc.h"

// Withdraws into its shell when first trodden on or shot; hurt only while
// withdrawn, and harmless to touch then.
class DefendNpc : public virtual BaseNpc {
public:
    void launchNpc() override;
    void baseMove(float dt) override;
    void beTread() override;
    void beShoot() override;
    int checkCollisionHero(float dx, float dy) override;
    engine::FiniteTimeAction* getDieAction(int kind) override;
    virtual void launchDefendNpc();

    void defend();
    bool isDefending() const { return defending_; }
    int getDefenceFrameCount() const { return defenceFrames_; }
    float getDefenceHold() const { return defenceHold_; }

protected:
    bool defending_ = false;
    int32_t defenceFrames_ = 0;
    float defenceFrameDelay_ = 0.05f;
    float defenceHold_ = 0;
};
