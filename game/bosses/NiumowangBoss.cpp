#include "game/bosses/NiumowangBoss.h"

#include "engine/core/Random.h"
#include "engine/runtime/Actions.h"
#include "game/projectiles/ShockwaveBullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kAttackTime = 0.2f;
constexpr float kSpeedupInterval = 15;
constexpr float kSpeedupHold = 5;
constexpr float kSpeedupFactor = 2;
constexpr float kEffectOffsetY = 0.05f;  // x boss height
constexpr float kEffectScale = 1;
}  // namespace

void NiumowangBoss::launchBoss() {
    BaseBoss::launchBoss();
    runAfter(static_cast<float>(attackTimeMin + engine::Random::nextInt(0, attackTimeRange - 1)),
             [this] { startShoot(); });
    runCycle(kSpeedupInterval, [this] { startSpeedup(); }, kSpeedupHold, [this] { endSpeedup(); });
}

void NiumowangBoss::onSchedule(float dt) {
    if (attacking) return;
    BaseBoss::onSchedule(dt);
}

void NiumowangBoss::startShoot() {
    attacking = true;
    playMovement("attack");
    const float next = static_cast<float>(attackTimeMin + engine::Random::nextInt(0, attackTimeRange - 1));
    runAction(engine::Sequence::create(engine::DelayTime::create(kAttackTime),
                                       engine::CallFunc::create([this] { endShoot(); }),
                                       engine::DelayTime::create(next),
                                       engine::CallFunc::create([this] { startShoot(); })));
}

void NiumowangBoss::endShoot() {
    playMovement("walk");
    attacking = false;
    ShockwaveBullet* wave = ShockwaveBullet::create(getScaleX() == -1 ? 180.0f : 0.0f);
    if (!wave) return;
    wave->setPosition(getPosition());
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(wave, 0);
}

void NiumowangBoss::startSpeedup() {
    startSpeedupBy(kSpeedupFactor);
    addSpeedupEffect(this, engine::Vec2(0, kEffectOffsetY * getContentSize().height), kEffectScale,
                     kSpeedupEffectTag);
}

void NiumowangBoss::endSpeedup() {
    endSpeedupBy(kSpeedupFactor);
    removeChildByTag(kSpeedupEffectTag);
}
