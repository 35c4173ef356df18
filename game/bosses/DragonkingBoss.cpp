#include "game/bosses/DragonkingBoss.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/runtime/Actions.h"
#include "engine/scene/Armature.h"
#include "game/hero/Hero.h"
#include "game/projectiles/Bullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kGrowInterval = 15;
constexpr float kGrowHold = 5;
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

DragonkingBoss::DragonkingBoss() { rightFacingScale = -1; }

void DragonkingBoss::launchBoss() {
    BaseBoss::launchBoss();
    baseSize = getContentSize();
    runCycle(kGrowInterval, [this] { startGrowbig(); }, kGrowHold, [this] { endGrowbig(); });
    runCycle(kBlinkInterval, [this] { startBlink(); }, kBlinkHold, [this] { endBlink(); });
    runAfter(randomSeconds(attackTimeMin, attackTimeRange), [this] { dealShoot(); });
}

void DragonkingBoss::onSchedule(float dt) {
    if (attacking) return;
    BaseBoss::onSchedule(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

int DragonkingBoss::checkCollisionHero(float dx, float dy) {
    if (hidden) return kContactNone;
    return checkBlockingContact(dx, dy, grown);
}

void DragonkingBoss::beShoot() {
    if (grown || hidden) return;
    BaseBoss::beShoot();
}

void DragonkingBoss::startGrowbig() {
    growBig(growScale, baseSize);
    grown = true;
}

void DragonkingBoss::endGrowbig() {
    shrinkBack(baseSize, true);
    grown = false;
}

void DragonkingBoss::startBlink() {
    auto hide = [this] {
        // A boss that died during the fade stays dying.
        if (bossState != kStateActive) return;
        hidden = true;
        bossState = kStateHidden;
    };
    if (!armature) {
        hide();
        return;
    }
    armature->runAction(engine::Sequence::create(engine::FadeTo::create(kFadeTime, 0), engine::CallFunc::create(hide)));
}

void DragonkingBoss::endBlink() {
    setPositionX(engine::Random::next01() * windowWidth() - panelX());
    bossState = kStateActive;
    Hero* hero = currentHero();
    const bool heroLeft = hero && getPositionX() >= hero->getPositionX();
    horSpeed = heroLeft ? -std::fabs(horSpeed) : std::fabs(horSpeed);
    auto show = [this] { hidden = false; };
    if (!armature) {
        show();
        return;
    }
    armature->runAction(engine::Sequence::create(engine::FadeTo::create(kFadeTime, 255), engine::CallFunc::create(show)));
}

void DragonkingBoss::dealShoot() {
    const float next = randomSeconds(attackTimeMin, attackTimeRange);
    auto* shot = engine::Sequence::create(engine::CallFunc::create([this] { startShoot(); }),
                                          engine::DelayTime::create(kShotPause));
    runAction(engine::Sequence::create(engine::Repeat::create(shot, kShotsPerVolley), engine::DelayTime::create(next),
                                       engine::CallFunc::create([this] { dealShoot(); })));
}

void DragonkingBoss::startShoot() {
    if (hidden) return;
    attacking = true;
    playMovement("attack");
    runAfter(kAttackTime, [this] { endShoot(); });
}

void DragonkingBoss::endShoot() {
    playMovement("walk");
    attacking = false;
    const bool towardLeft = getScaleX() != -1;
    Bullet* bullet = Bullet::create(kShot, towardLeft ? 180.0f : 0.0f);
    if (!bullet) return;
    const float w = getContentSize().width, h = getContentSize().height;
    bullet->setPosition(towardLeft ? getPositionX() - kShotOffsetX * w : getPositionX() + kShotOffsetX * w,
                        getPositionY() + kShotOffsetY * h);
    bullet->setScaleX(towardLeft ? 1.0f : -1.0f);
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(bullet, 0);
}
