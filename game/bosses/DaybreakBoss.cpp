#include "game/bosses/DaybreakBoss.h"

#include "engine/runtime/Actions.h"
#include "game/projectiles/Bullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kVolleyInterval = 10;
constexpr unsigned kShotsPerVolley = 3;
constexpr float kAttackTime = 0.2f;
constexpr float kShotPause = 0.5f;
constexpr ShellType kShot = SHELL_DAYBREAK;  // 12
}  // namespace

DaybreakBoss::DaybreakBoss() { rightFacingScale = -1; }

void DaybreakBoss::launchBoss() {
    JumpBoss::launchBoss();
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kVolleyInterval), engine::CallFunc::create([this] { dealShoot(); }))));
}

void DaybreakBoss::onSchedule(float dt) {
    if (attacking) return;
    jumpFrame(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

void DaybreakBoss::dealShoot() {
    auto* shot = engine::Sequence::create(
        engine::CallFunc::create([this] { startShoot(); }), engine::DelayTime::create(kAttackTime),
        engine::CallFunc::create([this] { endShoot(); }), engine::DelayTime::create(kShotPause));
    runAction(engine::Repeat::create(shot, kShotsPerVolley));
}

void DaybreakBoss::startShoot() {
    attacking = true;
    playMovement("attack");
}

void DaybreakBoss::endShoot() {
    playMovement("walk");
    attacking = false;
    Bullet* bullet = Bullet::create(kShot, getScaleX() == -1 ? 0.0f : 180.0f);
    if (!bullet) return;
    bullet->setPosition(getPosition());
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(bullet, 0);
}
