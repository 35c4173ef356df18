/*
 * Adds a repeating ray volley to the growing, jumping boss: every 5 s dealShoot runs three
 * startShoot and endShoot pairs, and the ray leaves in endShoot.
 */
#include "game/bosses/YangjianBoss.h"

#include "game/projectiles/RayBullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kGrowHold = 10;
constexpr float kVolleyInterval = 5;
constexpr unsigned kRaysPerVolley = 3;
constexpr float kAttackTime = 0.2f;
// Counted from the end of an attack: 0.2 + 0.6 puts the rays 0.8 s apart.
constexpr float kRayPause = 0.6f;
constexpr float kRayOffsetY = -0.25f;  // x boss height
}  // namespace

YangjianBoss::YangjianBoss() { growHold_ = kGrowHold; }

void YangjianBoss::launchBoss() {
    GrowingJumpBoss::launchBoss();
    runEvery(kVolleyInterval, [this] { dealShoot(); });
}

void YangjianBoss::dealShoot() {
    runVolley(kRaysPerVolley, [this] { startShoot(); }, kAttackTime, [this] { endShoot(); }, kRayPause);
}

void YangjianBoss::startShoot() {
    attacking_ = true;
    playMovement("attack");
}

void YangjianBoss::endShoot() {
    playMovement("walk");
    attacking_ = false;
    const float scale = getScaleX();
    RayBullet* ray = RayBullet::create(scale == -1 ? 0.0f : 180.0f);
    if (!ray) return;
    // At scale -1 the ray starts one width to the right at angle 0, at scale 1 one width to the
    // left at 180.
    ray->setPosition(getPositionX() - getContentSize().width * scale,
                     getPositionY() + kRayOffsetY * getContentSize().height);
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(ray, 0);
}
