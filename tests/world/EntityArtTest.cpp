/*
 * Checks how numbered pictures become animations, by running them on a sprite and reading which
 * frame it shows at chosen moments. Animations are shared through a cache keyed by name alone, so
 * the later tests also check what a request finds there and what it leaves behind. Each of them
 * needs the cache to start without a "spin" entry from the test before.
 */
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/world/EntityArt.h"
#include "tests/world/EntityFixture.h"

namespace {

// Five numbered frames "spin_0.png" .. "spin_4.png" and nothing else.
class EntityArtTest : public EntityTest {
protected:
    EntityArtTest()
        : EntityTest({"....", "####"},
                     {{"spin_0.png", 10, 10}, {"spin_1.png", 11, 11}, {"spin_2.png", 12, 12}, {"spin_3.png", 13, 13},
                      {"spin_4.png", 14, 14}}) {}

    // Hung under the panel, which then owns it, so that wait() can drive its actions.
    engine::Sprite* sprite() {
        engine::Sprite* s = entityart::pictureOf("spin_0.png");
        fake.panel->addChild(s);
        return s;
    }
    // Index of the spin frame the sprite shows, -1 for another.
    static int shown(engine::Sprite* s) {
        for (int i = 0; i < 5; ++i)
            if (s->getSpriteFrame() ==
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("spin_" + std::to_string(i) + ".png"))
                return i;
        return -1;
    }
};

TEST_F(EntityArtTest, OnceShowsEachFrameForItsDelayAndHoldsTheLast) {
    engine::Sprite* s = sprite();
    engine::ActionInterval* once = entityart::animateOnce("spin", 4, 0.1f);
    ASSERT_NE(once, nullptr);
    EXPECT_FLOAT_EQ(once->getDuration(), 0.4f);
    s->runAction(once);
    // Sampled in the middle of each frame, away from the moments of change. The last sample comes
    // after the 0.4 s are over and still shows frame 3: the sprite does not go back to its first
    // picture.
    const int expected[] = {0, 1, 2, 3, 3};  // at 0.05, 0.15, ... 0.45
    wait(0.05f);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown(s), expected[i]);
        wait(0.1f);
    }
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(EntityArtTest, ForeverStartsOverAfterTheLastFrame) {
    engine::Sprite* s = sprite();
    s->runAction(entityart::animateForever("spin", 3, 0.2f));
    // A round lasts 3 * 0.2 = 0.6 s. At 0.5 s frame 2 is showing; at 0.9 s the second round is 0.3
    // s in, which is frame 1.
    wait(0.5f);
    EXPECT_EQ(shown(s), 2);
    wait(0.2f);  // 0.7: second round, frame 0
    EXPECT_EQ(shown(s), 0);
    wait(0.2f);
    EXPECT_EQ(shown(s), 1);
}

TEST_F(EntityArtTest, TheFirstRequestOfANameIsCachedAndOtherTimingsKeepTheirOwn) {
    engine::Animation* first = entityart::animationOf("spin", 5, 0.1f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("spin"), first);
    // The same count and delay give back the very same object, not an equal copy.
    EXPECT_EQ(entityart::animationOf("spin", 5, 0.1f), first);

    // The same picture animated at another count or speed (an enemy's hop or
    // bite after its move loop) keeps what it asked for; the cache keeps the first.
    struct Case {
        // Each row changes one value of the first request, the count or the delay, so either alone
        // must be enough for a separate animation.
        int frames;
        float delay;
    } cases[] = {{3, 0.1f}, {5, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        engine::Animation* other = entityart::animationOf("spin", c.frames, c.delay);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, first);
        EXPECT_EQ(other->getFrames().size(), static_cast<size_t>(c.frames));
        EXPECT_FLOAT_EQ(other->getDelayPerUnit(), c.delay);
    }
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("spin"), first);
}

TEST_F(EntityArtTest, AMissingFrameGivesNoActionAndCachesNothing) {
    // Six frames need spin_0 to spin_5. One missing picture refuses the whole animation instead of
    // shortening it to five.
    EXPECT_EQ(entityart::animateOnce("spin", 6, 0.1f), nullptr);  // no spin_5.png
    EXPECT_EQ(entityart::animateForever("gone", 2, 0.1f), nullptr);
    EXPECT_EQ(entityart::animateOnce("", 2, 0.1f), nullptr);
    EXPECT_EQ(entityart::animateOnce("spin", 0, 0.1f), nullptr);
    // The refused requests must leave no partial animation under the name for later callers to
    // find.
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("spin"), nullptr);
    // The sheet complete later: the animation builds then.
    EXPECT_NE(entityart::animateOnce("spin", 5, 0.1f), nullptr);
}

}  // namespace
