/*
 * Chooses the projectile for a hero skin and gives that choice to Hero as a callback, so
 * makeHeroShot runs only after registerHeroShots has been called or when called directly.
 */
#include "game/projectiles/HeroShots.h"

#include "game/hero/Hero.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/DaShengBullet.h"
#include "game/projectiles/RayBullet.h"
#include "game/projectiles/ShockwaveBullet.h"

namespace heroshots {

namespace {

// The plain bullets face left in their pictures; their box is smaller than the picture.
Bullet* plainShot(ShellType type, float angle) {
    Bullet* shot = Bullet::create(type, angle);
    if (!shot) return nullptr;
    // Replaces the mirroring done in Bullet::initWithType, which suits pictures facing right. Here
    // 180 gives scale 1 and any other angle gives -1.
    shot->setScaleX(angle == 180.0f ? 1.0f : -1.0f);
    const engine::Size pic = shot->getPicture()->getContentSize();
    shot->setContentSize(engine::Size(0.3f * pic.width, 0.6f * pic.height));
    return shot;
}

}  // namespace

Bullet* makeHeroShot(int skin, float angle) {
    switch (skin) {
        case 0: return plainShot(SHELL_WUKONG, angle);
        case 1: return RayBullet::create(angle);
        case 2: return ShockwaveBullet::create(angle);
        case 3: {
            Bullet* shot = plainShot(SHELL_XINGZHE, angle);
            // Moves the picture so that its quarter point, not its middle, lies on the shot's
            // position.
            if (shot) shot->getPicture()->setAnchorPoint(engine::Vec2(0.25f, 0.5f));
            return shot;
        }
        case 4: return DaShengBullet::create(angle);
        default: return nullptr;
    }
}

void registerHeroShots() { Hero::setShotMaker(makeHeroShot); }

}  // namespace heroshots
