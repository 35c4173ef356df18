/*
 * Checks shots that fly straight, from the plain table-driven bullet to derived ones with their
 * own hit boxes, pictures and lifetimes. The tests place their shots on the fixture's panel with
 * keep() and then advance time by hand. onSchedule moves a shot, while the director's main loop
 * advances its animations and fades, so wait() serves the picture tests and fly() runs both where
 * flight and animation depend on each other.
 */
#include <cmath>

#include "engine/resources/SpriteFrameCache.h"
#include "game/projectiles/ArrowBullet.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/CloudBomb.h"
#include "game/projectiles/HeroShots.h"
#include "game/projectiles/LightningBullet.h"
#include "game/projectiles/RayBullet.h"
#include "game/projectiles/RingBullet.h"
#include "game/projectiles/ShockwaveBullet.h"
#include "game/projectiles/SlashwaveBullet.h"
#include "tests/projectiles/ProjectileFixture.h"

namespace {

// Open air; the map is 30 rows, 1500 high.
class BulletTest : public EntityTest {
protected:
    BulletTest() : EntityTest(std::vector<std::string>(10, std::string(40, '.')), projectileFrames()) {}

    // Puts a shot on the panel and lists it in kept, which lives as long as the fixture. Returning
    // the given type lets a test call a derived shot's methods without a cast.
    template <typename B>
    B* keep(B* bullet, float x, float y) {
        EXPECT_NE(bullet, nullptr);
        bullet->setPosition(x, y);
        fake.panel->addChild(bullet);
        kept.pushBack(bullet);
        return bullet;
    }
    // Runs one movement step and then one director step a frame. The 1e-4 taken off the limit
    // absorbs rounding in the summed t: six sixtieths may add up to just under 0.1, which would
    // otherwise buy a seventh frame.
    void fly(Bullet* b, float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            b->onSchedule(kDt);
            engine::Director::getInstance()->mainLoop(kDt);
        }
    }

    engine::RefVector<Bullet> kept;
};

TEST_F(BulletTest, FliesAtItsTypeSpeedAlongItsAngle) {
    // after1s is the displacement after 60 steps, which is the speed split along the angle: at 45
    // degrees 1000 * 0.7071 gives 707.1 on both axes. A scaleX of -1 mirrors the shots that fly
    // left.
    struct Case {
        ShellType type;
        float angle;
        engine::Vec2 after1s;
        float scaleX;
    } cases[] = {{SHELL_WUKONG, 180, {-500, 0}, -1}, {SHELL_WUKONG, 0, {500, 0}, 1},
                 {SHELL_NPC, 90, {0, 400}, 1},       {SHELL_SKULLCANNON, 180, {-700, 0}, -1},
                 {SHELL_SLASHWAVE, 45, {707.1f, 707.1f}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.angle);
        Bullet* b = keep(Bullet::create(c.type, c.angle), 1000, 1000);
        for (int i = 0; i < 60; ++i) b->onSchedule(kDt);
        EXPECT_NEAR(b->getPositionX() - 1000, c.after1s.x, 0.1);
        EXPECT_NEAR(b->getPositionY() - 1000, c.after1s.y, 0.1);
        EXPECT_FLOAT_EQ(b->getScaleX(), c.scaleX);
    }
    EXPECT_EQ(Bullet::create(static_cast<ShellType>(33), 0), nullptr);
    EXPECT_EQ(Bullet::create(static_cast<ShellType>(-1), 0), nullptr);
}

TEST_F(BulletTest, PictureAndScaleComeFromTheTypeTable) {
    Bullet* b = keep(Bullet::create(SHELL_WUKONG, 0), 100, 100);
    EXPECT_EQ(b->getContentSize(), engine::Size(40, 20));
    EXPECT_FLOAT_EQ(b->getPicture()->getScale(), 0.75f);
    auto* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(b->getPicture()->getSpriteFrame(), cache->getSpriteFrameByName("wukongbullet_0.png"));
    // 0.25 s falls in the third frame, 0.2 to 0.3. The next wait makes it 0.45, which is 0.05 into
    // the second round and so back at frame 0.
    wait(0.25f);  // 4 frames of 0.1 s, looping
    EXPECT_EQ(b->getPicture()->getSpriteFrame(), cache->getSpriteFrameByName("wukongbullet_2.png"));
    wait(0.2f);
    EXPECT_EQ(b->getPicture()->getSpriteFrame(), cache->getSpriteFrameByName("wukongbullet_0.png"));
}

TEST_F(BulletTest, OutOfTheWindowSidewaysOrAboveTheMapEvenWhereTheMapGoesOn) {
    fake.panel->setPositionX(-2000);  // scrolled: the window shows x 2000 to 3024
    // The limits belong to the inside: (2000, 1500) sits on two of them and isn't out, while 1999,
    // 3025, 1501 and -1 each lie one point past a limit.
    struct Case {
        engine::Vec2 at;
        bool out;
    } cases[] = {{{2500, 200}, false}, {{1999, 200}, true}, {{3025, 200}, true}, {{2500, 1501}, true},
                 {{2500, -1}, true},   {{2000, 1500}, false}};
    for (const Case& c : cases) {
        Bullet* b = keep(Bullet::create(SHELL_WUKONG, 0), c.at.x, c.at.y);
        EXPECT_EQ(b->checkOutScreen(), c.out) << c.at.x << "," << c.at.y;
    }
}

TEST_F(BulletTest, BaseHitIsAPointTestOnTheCentre) {
    Bullet* b = keep(Bullet::create(SHELL_WUKONG, 0), 100, 100);
    EXPECT_TRUE(b->checkHitRect(engine::Rect(100, 90, 30, 30)));   // centre on its edge
    EXPECT_FALSE(b->checkHitRect(engine::Rect(101, 90, 30, 30)));  // overlaps the picture only
    EXPECT_EQ(b->getWarhead(), engine::Vec2(100, 100));
    EXPECT_EQ(b->getGridX(), 2);
    EXPECT_EQ(b->getGridY(), 2);
}

TEST_F(BulletTest, BurstAndDisappearanceMakeItRemovableWithoutDelay) {
    Bullet* b = keep(Bullet::create(SHELL_INK, 0), 100, 100);
    EXPECT_FALSE(b->isCanRemove());
    EXPECT_FLOAT_EQ(b->bulletBoom(), 0);
    EXPECT_TRUE(b->isCanRemove());
    Bullet* c = keep(Bullet::create(SHELL_STONE, 0), 100, 100);
    // Counted after keep(), so the shot itself is already in the number and a difference could
    // come only from burst pieces.
    const size_t children = fake.panel->getChildrenCount();
    c->bulletBoom();
    EXPECT_EQ(fake.panel->getChildrenCount(), children);  // no burst pieces for other types
    Bullet* d = keep(Bullet::create(SHELL_STONE, 0), 100, 100);
    d->bulletDisappear();
    EXPECT_TRUE(d->isCanRemove());
}

TEST_F(BulletTest, ShockWaveGrowsItsBoxWhileFadingAndIsGoneAfterAboutHalfASecond) {
    ShockwaveBullet* w = keep(ShockwaveBullet::create(0), 500, 250);
    EXPECT_FLOAT_EQ(w->getScaleX(), -1);  // a shot to the right mirrors it
    EXPECT_EQ(w->getContentSize(), engine::Size(70, 170));
    // Box 28 x 68 at first, 56 x 136 at the end.
    const engine::Rect probe(500 + 20, 240, 10, 10);
    // The probe begins 20 right of the centre. Half the first box is 14, so it misses; half the
    // last is 28, so the grown box reaches it.
    EXPECT_FALSE(w->checkHitRect(probe));
    wait(0.15f);  // the animation is over
    EXPECT_EQ(w->getPicture()->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("shockwave_2.png"));
    wait(0.28f);
    EXPECT_TRUE(w->checkHitRect(probe));
    EXPECT_FALSE(w->isCanRemove());
    EXPECT_NEAR(w->getPicture()->getOpacity(), 175, 8);
    wait(0.05f);
    EXPECT_TRUE(w->isCanRemove());
    // Mirrored the opposite way to the plain bullets in the flight test, where 180 gives -1 and 0
    // gives 1.
    EXPECT_EQ(ShockwaveBullet::create(180)->getScaleX(), 1);
}

TEST_F(BulletTest, DerivedShotsHitWithTheirOwnBoxes) {
    // Ray: 30 x 32 around the centre.
    RayBullet* ray = keep(RayBullet::create(180), 500, 250);
    EXPECT_FLOAT_EQ(ray->getScaleX(), -1);
    EXPECT_TRUE(ray->checkHitRect(engine::Rect(514, 250, 10, 10)));
    EXPECT_FALSE(ray->checkHitRect(engine::Rect(516, 250, 10, 10)));
    // Slash: the left half above the position, 20 x 40.
    SlashwaveBullet* slash = keep(SlashwaveBullet::create(0), 500, 250);
    // The box covers x 480 to 500 and y 250 to 290. The three probes are inside it, right of it
    // and below it.
    EXPECT_TRUE(slash->checkHitRect(engine::Rect(481, 285, 2, 2)));
    EXPECT_FALSE(slash->checkHitRect(engine::Rect(501, 260, 2, 2)));
    EXPECT_FALSE(slash->checkHitRect(engine::Rect(490, 240, 2, 2)));
    // Ring: the point test, its box half the picture.
    RingBullet* ring = keep(RingBullet::create(180), 500, 250);
    EXPECT_EQ(ring->getContentSize(), engine::Size(20, 20));
    // The probe starts one point right of the centre: the 20-wide box overlaps it, yet the point
    // test misses.
    EXPECT_FALSE(ring->checkHitRect(engine::Rect(501, 240, 20, 20)));
    EXPECT_NEAR(ring->getVelocity().x, -300, 1e-3);
}

TEST_F(BulletTest, SlashWaveChangesShapeThenFadesAndVanishes) {
    SlashwaveBullet* slash = keep(SlashwaveBullet::create(180), 500, 250);
    EXPECT_EQ(slash->getContentSize(), engine::Size(40, 80));
    wait(0.25f);
    EXPECT_EQ(slash->getContentSize(), engine::Size(60, 100));
    wait(0.4f);
    EXPECT_EQ(slash->getContentSize(), engine::Size(100, 140));
    // The waits add up to 1.25 s here and to 1.35 s after the next one, either side of the 1.3 s
    // life.
    wait(0.6f);  // 0.8 s of frames, then 0.5 s of fading
    EXPECT_FALSE(slash->isCanRemove());
    wait(0.1f);
    EXPECT_TRUE(slash->isCanRemove());
    // The fade stops at 100, not at 0, so isCanRemove and not the opacity tells that the wave is
    // over.
    EXPECT_EQ(slash->getPicture()->getOpacity(), 100);
}

TEST_F(BulletTest, LightningChargesInPlaceThenStrikes) {
    LightningBullet* bolt = keep(LightningBullet::create(180), 500, 250);
    fly(bolt, 0.45f);
    EXPECT_FLOAT_EQ(bolt->getPositionX(), 500);
    fly(bolt, 0.1f);
    EXPECT_EQ(bolt->getPicture()->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("lightning_4.png"));
    // Taken after the strike has begun, so the distance covered before this point doesn't count.
    // 400 in the next 0.5 s means 800 a second.
    const float x = bolt->getPositionX();
    fly(bolt, 0.5f);
    EXPECT_NEAR(bolt->getPositionX(), x - 400, 1);
    EXPECT_TRUE(bolt->checkHitRect(engine::Rect(bolt->getPositionX() + 45, bolt->getPositionY(), 10, 2)));
    EXPECT_FALSE(bolt->checkHitRect(engine::Rect(bolt->getPositionX(), bolt->getPositionY() + 6, 10, 2)));
}

TEST_F(BulletTest, ArrowPointsAlongItsFlight) {
    // Rotation is the angle plus 180 and isn't brought back under 360, so a shot to the left reads
    // 360 rather than 0.
    EXPECT_FLOAT_EQ(keep(ArrowBullet::create(0), 0, 0)->getRotation(), 180);
    EXPECT_FLOAT_EQ(keep(ArrowBullet::create(180), 0, 0)->getRotation(), 360);
}

TEST_F(BulletTest, CloudBombBurstsOnceAndHitsATenthOfASecondLater) {
    CloudBomb* bomb = keep(CloudBomb::create(180), 500, 250);
    const size_t children = fake.panel->getChildrenCount();
    EXPECT_FLOAT_EQ(bomb->bulletBoom(), 0.1f);
    // A second burst returns 0 and adds no second cloud, which the count below checks.
    EXPECT_FLOAT_EQ(bomb->bulletBoom(), 0);
    ASSERT_EQ(fake.panel->getChildrenCount(), children + 1);  // one cloud
    engine::Node* cloud = fake.panel->getChildren().back();
    EXPECT_EQ(cloud->getLocalZOrder(), 100);
    EXPECT_EQ(cloud->getPosition(), engine::Vec2(500, 250));
    wait(0.45f);
    EXPECT_EQ(fake.panel->getChildrenCount(), children);  // the cloud took itself away
}

TEST_F(BulletTest, HeroShotsPerSkin) {
    // Skin 0 gives -1 at angle 0 and 1 at 180, the reverse of what Bullet::create gives
    // SHELL_WUKONG in the flight test, so the mirroring here is not the plain bullet's.
    struct Case {
        int skin;
        float angle;
        ShellType type;
        float scaleX;
    } cases[] = {{0, 0, SHELL_WUKONG, -1}, {0, 180, SHELL_WUKONG, 1}, {1, 180, SHELL_RAY, -1},
                 {2, 0, SHELL_SHOCKWAVE, -1}, {3, 0, SHELL_XINGZHE, -1}, {4, 180, SHELL_DASHENG, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        Bullet* shot = keep(heroshots::makeHeroShot(c.skin, c.angle), 0, 0);
        EXPECT_EQ(shot->getShellType(), c.type);
        EXPECT_FLOAT_EQ(shot->getAngle(), c.angle);
        EXPECT_FLOAT_EQ(shot->getScaleX(), c.scaleX);
    }
    Bullet* plain = keep(heroshots::makeHeroShot(3, 0), 0, 0);
    EXPECT_EQ(plain->getContentSize(), engine::Size(12, 12));
    EXPECT_EQ(plain->getPicture()->getAnchorPoint(), engine::Vec2(0.25f, 0.5f));
    EXPECT_EQ(heroshots::makeHeroShot(5, 0), nullptr);
}

}  // namespace
