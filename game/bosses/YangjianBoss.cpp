#include "game/bosses/YangjianBoss.h"

#include "game/projectiles/RayBullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kGrowInterval = 15;
constexpr float kGrowHold = 10;
constexpr float kVolleyInterval = 5;
constexpr unsigned kRaysPerVolley = 3;
constexpr float kAttackTime = 0.2f;
constexpr float kRayPause = 0.6f;
constexpr float kRayOffsetY = -0.25f;  // x boss height
}  // namespace

YangjianBoss::YangjianBoss() { rightFacingScale = -1; }

void YangjianBoss::launchBoss() {
    JumpBoss::launchBoss();
    baseSize = getContentSize();
    runCycle(kGrowInterval, [this] { startGrowBig(); }, kGrowHold, [this] { endGrowBig(); });
    runEvery(kVolleyInterval, [this] { dealShoot(); });
}

void YangjianBoss::onSchedule(float dt) {
    if (attacking) return;
    jumpFrame(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

int YangjianBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, grown); }

void YangjianBoss::beShoot() {
    if (grown) return;
    BaseBoss::beShoot();
}

void YangjianBoss::startGrowBig() {
    growBig(growScale, baseSize);
    grown = true;
}

void YangjianBoss::endGrowBig() {
    shrinkBack(baseSize, true);
    grown = false;
}

void YangjianBoss::dealShoot() {
    runVolley(kRaysPerVolley, [this] { startShoot(); }, kAttackTime, [this] { endShoot(); }, kRayPause);
}

void YangjianBoss::startShoot() {
    attacking = true;
    playMovement("attack");
}

void YangjianBoss::endShoot() {
    playMovement("walk");
    attacking = false;
    const float scale = getScaleX();
    RayBullet* ray = RayBullet::create(scale == -1 ? 0.0f : 180.0f);
    if (!ray) return;
    ray->setPosition(getPositionX() - getContentSize().width * scale,
                     getPositionY() + kRayOffsetY * getContentSize().height);
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(ray, 0);
}
