/*
 * Joins hero tracking, which drives each frame, with a shoot skill that releases a ring straight
 * down from the flier's own position.
 */
#include "game/enemies/roster/TaishanglaojunNpc.h"

#include <cmath>

#include "game/hero/Hero.h"
#include "game/projectiles/RingBullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kStraightDown = -90.0f;
constexpr int kRingZ = 0;
}  // namespace

void TaishanglaojunNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchTrackNpc();
}

void TaishanglaojunNpc::onSchedule(float dt) { TrackNpc::onSchedule(dt); }

void TaishanglaojunNpc::startShootSkill() {
    MapWorld* world = MapWorld::current();
    Hero* hero = world ? world->getHero() : nullptr;
    if (!hero) return;
    // Only the horizontal distance counts, whatever the height; a hero at exactly trackDistance_
    // is still fired at.
    if (std::fabs(getPositionX() - hero->getPositionX()) > trackDistance_) return;
    if (RingBullet* ring = RingBullet::create(kStraightDown)) {
        ring->setPosition(getPosition());
        world->addNpcBullet(ring, kRingZ);
    }
}
