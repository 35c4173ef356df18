/*
 * Reports a hurt whenever the hero's box overlaps the enemy's, from any side.
 */
#include "game/enemies/behaviours/StickNpc.h"

#include "game/hero/Hero.h"

int StickNpc::checkCollisionHero(float, float) {
    Hero* hero = currentHero();
    if (!hero) return kContactNone;
    return hero->getBoundingRect().intersectsRect(getBoundingRect()) ? kContactHurt : kContactNone;
}
