#include "game/bosses/ZengzhangkingBoss.h"

#include "engine/runtime/Actions.h"
#include "game/projectiles/SlashwaveBullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kGrowInterval = 15;
constexpr float kGrowHold = 5;
constexpr float kShootInterval = 10;
constexpr float kAttackTime = 0.3f;
}  // namespace

ZengzhangkingBoss::ZengzhangkingBoss() { rightFacingScale = -1; }

void ZengzhangkingBoss::launchBoss() {
    JumpBoss::launchBoss();
    baseSize = getContentSize();
    runCycle(kGrowInterval, [this] { startGrowbig(); }, kGrowHold, [this] { endGrowBig(); });
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kShootInterval), engine::CallFunc::create([this] { startShoot(); }))));
}

void ZengzhangkingBoss::onSchedule(float dt) {
    if (attacking) return;
    jumpFrame(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

int ZengzhangkingBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, grown); }

void ZengzhangkingBoss::beShoot() {
    if (grown) return;
    BaseBoss::beShoot();
}

void ZengzhangkingBoss::startGrowbig() {
    growBig(growScale, baseSize);
    grown = true;
}

void ZengzhangkingBoss::endGrowBig() {
    shrinkBack(baseSize, true);
    grown = false;
}

void ZengzhangkingBoss::startShoot() {
    if (!onGround) return;
    attacking = true;
    playMovement("attack");
    runAfter(kAttackTime, [this] { endShoot(); });
}

void ZengzhangkingBoss::endShoot() {
    playMovement("walk");
    attacking = false;
    SlashwaveBullet* wave = SlashwaveBullet::create(getScaleX() == -1 ? 0.0f : 180.0f);
    if (!wave) return;
    // Along the ground at the boss's feet.
    wave->setPosition(getPositionX(), getPositionY() - getContentSize().height / 2);
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(wave, 0);
}
