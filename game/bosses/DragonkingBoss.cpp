/*
 * Adds a blink and volleys of ice shots to the growing boss. Two timers set at launch drive it: a
 * cycle that fades the boss out, moves it and fades it in again, and a chain in which dealShoot
 * books its own next call. hidden_ links them, as it turns off hero contact, hits and new shots,
 * while attacking_ halts the frame's motion during a shot.
 */
#include "game/bosses/DragonkingBoss.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Armature.h"
#include "engine/scene/actions/Actions.h"
#include "game/hero/Hero.h"
#include "game/projectiles/Bullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kBlinkInterval = 10;
constexpr float kBlinkHold = 3;
constexpr float kFadeTime = 1;
constexpr float kShotPause = 0.5f;
constexpr unsigned kShotsPerVolley = 2;
constexpr float kAttackTime = 0.1f;
constexpr ShellType kShot = SHELL_ICE;  // 19
constexpr float kShotOffsetX = 0.2f;    // x boss width
constexpr float kShotOffsetY = -0.1f;   // x boss height
}  // namespace

void DragonkingBoss::launchBoss() {
    GrowingBoss::launchBoss();
    runCycle(kBlinkInterval, [this] { startBlink(); }, kBlinkHold, [this] { endBlink(); });
    runAfter(randomSeconds(attackTimeMin_, attackTimeRange_), [this] { dealShoot(); });
}

void DragonkingBoss::onSchedule(float dt) {
    if (attacking_) return;
    BaseBoss::onSchedule(dt);
    // Must follow the base step, whose faceHero has just set the opposite scale.
    if (bossState_ == kStateActive) faceHeroReversed();
}

int DragonkingBoss::checkCollisionHero(float dx, float dy) {
    if (hidden_) return kContactNone;
    return GrowingBoss::checkCollisionHero(dx, dy);
}

void DragonkingBoss::beShoot() {
    if (hidden_) return;
    GrowingBoss::beShoot();
}

void DragonkingBoss::startBlink() {
    auto hide = [this] {
        // A boss that died during the fade stays dying.
        if (bossState_ != kStateActive) return;
        hidden_ = true;
        bossState_ = kStateHidden;
    };
    if (!armature_) {
        hide();
        return;
    }
    armature_->runAction(engine::Sequence::create(engine::FadeTo::create(kFadeTime, 0), engine::CallFunc::create(hide)));
}

void DragonkingBoss::endBlink() {
    // A random screen x turned into a panel x: a draw of 0.5 in a window 800 wide with the panel
    // at -1000 gives 400 + 1000 = 1400.
    setPositionX(engine::Random::next01() * windowWidth() - panelX());
    // The boss walks again from here, but hidden_ holds until the fade-in ends 1 s later, so it
    // cannot hurt or be hit while still half visible.
    bossState_ = kStateActive;
    Hero* hero = currentHero();
    const bool heroLeft = hero && getPositionX() >= hero->getPositionX();
    horSpeed_ = heroLeft ? -std::fabs(horSpeed_) : std::fabs(horSpeed_);
    auto show = [this] { hidden_ = false; };
    if (!armature_) {
        show();
        return;
    }
    armature_->runAction(engine::Sequence::create(engine::FadeTo::create(kFadeTime, 255), engine::CallFunc::create(show)));
}

void DragonkingBoss::dealShoot() {
    const float next = randomSeconds(attackTimeMin_, attackTimeRange_);
    auto* shot = engine::Sequence::create(engine::CallFunc::create([this] { startShoot(); }),
                                          engine::DelayTime::create(kShotPause));
    runAction(engine::Sequence::create(engine::Repeat::create(shot, kShotsPerVolley), engine::DelayTime::create(next),
                                       engine::CallFunc::create([this] { dealShoot(); })));
}

void DragonkingBoss::startShoot() {
    // The shot is dropped, but dealShoot's chain keeps its rhythm.
    if (hidden_) return;
    attacking_ = true;
    playMovement("attack");
    // 0.1 s is shorter than the 0.5 s shot pause, so attacking_ is clear again before the volley's
    // next shot.
    runAfter(kAttackTime, [this] { endShoot(); });
}

void DragonkingBoss::endShoot() {
    playMovement("walk");
    attacking_ = false;
    // Scale 1 means left here, as faceHeroReversed sets it for a hero on that side.
    const bool towardLeft = getScaleX() != -1;
    Bullet* bullet = Bullet::create(kShot, towardLeft ? 180.0f : 0.0f);
    if (!bullet) return;
    const float w = getContentSize().width, h = getContentSize().height;
    bullet->setPosition(towardLeft ? getPositionX() - kShotOffsetX * w : getPositionX() + kShotOffsetX * w,
                        getPositionY() + kShotOffsetY * h);
    bullet->setScaleX(towardLeft ? 1.0f : -1.0f);
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(bullet, 0);
}
