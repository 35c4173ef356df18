/*
 * Checks what happens to pickups on the map from being placed to being taken, attracted or lost.
 * Static props are built from map nodes and go through collect: contact with the hero, then the
 * effect, then beGot, which either removes the prop or starts its flight to him. Moving props are
 * thrown with startMove and stepped by hand, frame by frame. The outcome is read from the removal
 * counters and from the run's shared totals, which is why tests compare those totals with values
 * read beforehand.
 */
#include <cmath>

#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "tests/world/EntityFixture.h"

namespace {

// Floor at row 0 over columns 0-11, open below from column 12.
class PropTest : public EntityTest {
protected:
    PropTest()
        : EntityTest({"....................", "############........"},
                     {{"taozi.png", 30, 30}, {"laojundan.png", 30, 30}, {"julingguo.png", 30, 30},
                      {"sanweidan.png", 30, 30}, {"tiebixing.png", 30, 30}, {"coin.png", 20, 20},
                      {"proplight.png", 60, 60}}) {}

    // Grid coordinates become points at 50 per cell, so (4, 3) lands at (200, 150). The tests go
    // on using the returned raw pointer after beGot has taken the prop off its parent; by then the
    // entry in statics is what is left to hold it.
    PropEntity* addStaticProp(int type, const std::string& frame, float gx, float gy, int id) {
        engine::RefPtr<PropEntity> prop(engine::makeAutoreleased<PropEntity>());
        prop->setMapNodeData(node(type, frame, gx, gy, id));
        fake.panel->addChild(prop.get());
        statics.pushBack(prop.get());
        return prop.get();
    }
    // The map panel's collection test for one static prop.
    void collect(PropEntity* prop) {
        Hero* hero = fake.hero;
        if (!prop->collisionCheck(hero->getPropBoundingRect())) return;
        // The effect comes from this call, made for type 12 alone, and not from beGot. It has to
        // come first, as beGot may already take the prop away.
        if (prop->getType() == 12) hero->getProp(prop->getBlockId());
        prop->beGot(hero->isAbsorbProp());
    }
    // The equipment is set in GameData before the hero is created, then set on him again after
    // relive.
    Hero* liveHero(float x, float y, int equipment) {
        GameData::getInstance()->setCurrentEquipment(equipment);
        Hero* hero = addHero(x, y);
        hero->relive();
        hero->setEquipmentIndex(equipment);
        hero->setPosition(x, y);  // relive puts him at a relive place
        return hero;
    }

    engine::RefVector<PropEntity> statics;
};

// The ids sit on both sides of each end of the range 30000 to 30004, so a bound that is off by one
// shows up.
TEST_F(PropTest, HaloOnlyForIdsOutsideTheFiveProps) {
    struct Case {
        int id;
        bool halo;
    } cases[] = {{29999, true}, {30000, false}, {30004, false}, {30005, true}};
    for (const Case& c : cases) {
        PropEntity* prop = addStaticProp(12, "taozi.png", 4, 3, c.id);
        EXPECT_EQ(prop->getChildByTag(PropEntity::kHaloTag) != nullptr, c.halo) << c.id;
        EXPECT_EQ(prop->getPosition(), engine::Vec2(200, 150));
        EXPECT_EQ(prop->getContentSize(), engine::Size(30, 30));
    }
}

TEST_F(PropTest, CoinIsTakenWithoutEffectAndItemGivesItsEffect) {
    Hero* hero = liveHero(200, 150, 0);
    InGameData* run = InGameData::getInstance();
    const int shells = run->shells;
    const int score = run->score;
    // The coin carries the same id as the prop below, 30003, so the unchanged totals show that the
    // type decides and not the id.
    PropEntity* coin = addStaticProp(11, "coin.png", 4, 3, 30003);
    collect(coin);
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(run->shells, shells);
    EXPECT_EQ(run->score, score);

    PropEntity* shellProp = addStaticProp(12, "sanweidan.png", 4, 3, 30003);
    collect(shellProp);
    EXPECT_EQ(shellProp->getParent(), nullptr);
    EXPECT_EQ(run->shells, shells + 5);
    EXPECT_EQ(fake.removedStaticProps, 2);
    (void)hero;
}

TEST_F(PropTest, AttractingEquipmentGivesTheEffectAtContactThenThePropFliesToTheHero) {
    Hero* hero = liveHero(200, 100, 3);
    ASSERT_TRUE(hero->isAbsorbProp());
    InGameData* run = InGameData::getInstance();
    const int shells = run->shells;
    // 190 right and 150 above the hero: inside the 400 x 400 square, far from his picture.
    PropEntity* prop = addStaticProp(12, "sanweidan.png", 7.8f, 5, 30003);
    collect(prop);
    EXPECT_EQ(run->shells, shells + 5);
    ASSERT_TRUE(prop->isAbsorbing());
    EXPECT_NE(prop->getParent(), nullptr);

    prop->absorbSchedule(kDt);
    EXPECT_EQ(prop->getVelocity(), engine::Vec2(-750, -600));
    // One frame of 1/60 s at (-750, -600) moves the prop 12.5 left and 10 down.
    EXPECT_NEAR(prop->getPositionX(), 390 - 12.5f, 1e-3);
    EXPECT_NEAR(prop->getPositionY(), 250 - 10, 1e-3);

    // Starts at 1 for the step made above. At 12.5 and 10 points a frame the 190 by 150 gap closes
    // in about 16 frames, hence the bound of 20; the limit of 60 ends the loop if the prop never
    // arrives.
    int frames = 1;
    while (prop->getParent() && frames < 60) {
        prop->absorbSchedule(kDt);
        ++frames;
    }
    EXPECT_EQ(prop->getParent(), nullptr);
    EXPECT_FALSE(prop->isAbsorbing());
    EXPECT_LT(frames, 20);
    EXPECT_EQ(run->shells, shells + 5);  // the flight gives nothing more
}

// Calls beGot directly, without collect, so just the flight is tested. Column 4.3 is x = 215, and
// a gap of 15 gives no sideways speed.
TEST_F(PropTest, PropLevelWithTheHeroFliesOnlyVertically) {
    liveHero(200, 100, 3);
    PropEntity* prop = addStaticProp(12, "sanweidan.png", 4.3f, 5, 30003);  // 15 right of the hero
    prop->beGot(true);
    prop->absorbSchedule(kDt);
    EXPECT_EQ(prop->getVelocity(), engine::Vec2(0, -600));
    EXPECT_FLOAT_EQ(prop->getPositionX(), 215);
}

TEST_F(PropTest, MovingPropShowsItsPictureAndIsTakenAtOnce) {
    engine::RefPtr<MovingProp> prop(MovingProp::create(30004));
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->getContentSize(), engine::Size(30, 30));
    // An unknown id still yields an object, but one without a picture and so of size zero.
    engine::RefPtr<MovingProp> unknown(MovingProp::create(31000));
    EXPECT_EQ(unknown->getContentSize(), engine::Size(0, 0));

    prop->setPosition(300, 200);
    fake.addProp(prop.get());
    // Unlike a static prop, a moving one leaves at once even when told that the hero attracts
    // props.
    prop->beGot(true);
    EXPECT_EQ(prop->getParent(), nullptr);
    EXPECT_EQ(fake.removedProps, 1);
}

TEST_F(PropTest, UntakenMovingPropSlidesToRestAndVanishesTenSecondsAfterItSprangOut) {
    engine::RefPtr<MovingProp> prop(MovingProp::create(30001));
    prop->setPosition(200, 80);
    fake.addProp(prop.get());
    prop->startMove(60, 300);  // drag stops it within 60 points
    float t = 0;
    for (; t < 9.9f; t += kDt) {
        // Movement is stepped by hand while the director's loop advances the timers; both are
        // needed, as the prop must come to rest and also run out of time.
        prop->moveSchedule(kDt);
        engine::Director::getInstance()->mainLoop(kDt);
    }
    EXPECT_NE(prop->getParent(), nullptr);
    EXPECT_EQ(prop->getVerDir(), MOVE_NONE);  // come to rest on the floor
    // Floor top at 50, half the 30-point picture, and 1 point of clearance make 66.
    EXPECT_NEAR(prop->getPositionY(), 50 + 15 + 1, 1e-3);
    wait(0.2f);
    EXPECT_EQ(prop->getParent(), nullptr);
    EXPECT_EQ(fake.removedProps, 1);
}

TEST_F(PropTest, MovingPropFallingOutOfTheMapIsRemoved) {
    engine::RefPtr<MovingProp> prop(MovingProp::create(30002));
    prop->setPosition(700, 40);  // over the open part
    fake.addProp(prop.get());
    prop->startMove(0, -100);
    // x = 700 is column 14, beyond the floor. The limit of 60 frames gives the fall one second.
    for (int i = 0; i < 60 && prop->getParent(); ++i) prop->moveSchedule(kDt);
    EXPECT_EQ(prop->getParent(), nullptr);
    EXPECT_EQ(fake.removedProps, 1);
}

}  // namespace
