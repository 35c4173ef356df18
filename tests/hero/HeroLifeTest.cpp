/*
 * Plays out what hurts, protects, kills, revives and arms a hero, in the fixture's small world. A
 * test makes the hero, changes the run data, the equipment or the hero itself, lets time pass and
 * reads the result from the hero, the run data or the fake host. Time moves in two ways: wait()
 * runs whole frames of 1/60 s, while Clock::advance moves the clock without running a frame. Blood
 * and skin reach the hero through dataChanged(), so setting the field alone is not enough there.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/actions/Animation.h"
#include "tests/hero/HeroFixture.h"
#include "tests/support/FrameSheet.h"

// Declared outside the unnamed namespace, as the shot makers below must return the same global
// type that Hero names. They return only nullptr, so the full class is not needed.
class Bullet;

namespace {

// The sheets it loads go with the fixture world.
class HeroLifeTest : public HeroTest {
protected:
    // A sheet of 20 x 20 frames with these names.
    void loadFrames(const std::vector<std::string>& names) {
        std::vector<SheetFrame> frames;
        for (const std::string& n : names) frames.push_back({n, 20, 20});
        writeFrameSheet(world.assets, "res/hero_fx", frames, 20, 32);
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/hero_fx.plist"));
    }
};

// The first touch costs blood and size and starts 3 s in which further touches do nothing; a touch
// after that, at blood 1, costs a life.
TEST_F(HeroLifeTest, ABigHeroTouchedShrinksBlinksForThreeSecondsThenDies) {
    makeHero(300);
    setBlood(2);
    const int lives = InGameData::getInstance()->lives;
    hero->subBlood();
    EXPECT_EQ(hero->getBloodLevel(), 1);
    // 96.8 is the full height, so the small hero is 77.44 high.
    EXPECT_NEAR(hero->getContentSize().height, 96.8f * 0.8f, 1e-3);
    EXPECT_EQ(movement(), "hurted_small");
    EXPECT_TRUE(hero->isHurting());
    wait(0.75f);
    EXPECT_NE(hero->getArmature()->getColor(), engine::Color3B::WHITE);  // tinted while it blinks
    // 0.75 + 2.15 = 2.9 s since the touch; the 0.2 s further down leads to 3.1 s, past the end.
    wait(2.15f);
    hero->subBlood();  // still within the 3 s
    EXPECT_TRUE(hero->isLive());
    EXPECT_EQ(InGameData::getInstance()->blood, 1);
    wait(0.2f);
    EXPECT_FALSE(hero->isHurting());
    EXPECT_EQ(hero->getArmature()->getColor(), engine::Color3B::WHITE);
    hero->subBlood();
    EXPECT_FALSE(hero->isLive());
    EXPECT_EQ(InGameData::getInstance()->lives, lives - 1);
    EXPECT_EQ(movement(), "death_small");
    // Counted over the whole test: the touch that only hurt and the one that killed made one reset
    // between them.
    EXPECT_EQ(host.joystickResets, 1);
}

// Blood 3 is the full-size hero with a shield. The touch takes it to 2, where only the shield
// goes, hence "hurted" and not "hurted_small".
TEST_F(HeroLifeTest, AShieldedHeroKeepsItsSizeButLosesTheShield) {
    makeHero(300);
    setBlood(3);
    EXPECT_TRUE(hero->getShield()->isVisible());
    const engine::Size big = hero->getContentSize();
    hero->subBlood();
    EXPECT_EQ(hero->getBloodLevel(), 2);
    EXPECT_FALSE(hero->getShield()->isVisible());
    EXPECT_EQ(hero->getContentSize(), big);
    EXPECT_EQ(movement(), "hurted");
}

TEST_F(HeroLifeTest, GrowingKeepsTheFeetWhereTheyWere) {
    makeHero(300);
    // The position is the hero's centre, so the feet lie half a height below it. A hero going from
    // 77.44 to 96.8 high has to rise 9.68 to keep them in place.
    const float feet = hero->getPositionY() - hero->getContentSize().height / 2;
    setBlood(2);  // grows from 0.8 over half a second
    // Checked before a frame has run: the feet must hold at the very moment the blood changes, not
    // just when the growing is over.
    EXPECT_NEAR(hero->getPositionY() - hero->getContentSize().height / 2, feet, 1e-3);
    wait(0.6f);
    EXPECT_FLOAT_EQ(hero->getScale(), 1);
}

TEST_F(HeroLifeTest, NoDamageWhileInvincibleOrInTheBell) {
    makeHero(300);
    setBlood(2);
    hero->setInvincible();
    hero->subBlood();
    hero->beShoot();
    EXPECT_EQ(InGameData::getInstance()->blood, 2);
    // Past the 10 s of invincibility, so that only the equipment can stop the next touch.
    wait(10.1f);
    GameData::getInstance()->setCurrentEquipment(1);
    hero->subBlood();
    EXPECT_EQ(InGameData::getInstance()->blood, 2);
    GameData::getInstance()->setCurrentEquipment(-1);
    // The same call costs blood once nothing protects the hero, which shows that the earlier ones
    // were held off.
    hero->subBlood();
    EXPECT_EQ(InGameData::getInstance()->blood, 1);
}

// A second prop starts the 10 s again instead of adding to what is left: taken at 8 s, it lasts
// until 18 s and not 20 s. The checks fall at 17.9 s and 18.1 s.
TEST_F(HeroLifeTest, TwoInvincibilityPropsEightSecondsApartLast18Seconds) {
    makeHero(300);
    hero->getProp(30004);
    EXPECT_TRUE(hero->isInvincible());
    EXPECT_NE(hero->getChildByTag(Hero::kInvinciblePicTag), nullptr);
    wait(8);
    hero->getProp(30004);
    wait(9.9f);
    EXPECT_TRUE(hero->isInvincible());
    wait(0.2f);
    EXPECT_FALSE(hero->isInvincible());
    EXPECT_EQ(hero->getChildByTag(Hero::kInvinciblePicTag), nullptr);
}

TEST_F(HeroLifeTest, TheInvincibilityPictureLoopsItsSixFramesUntilTheTimerEnds) {
    std::vector<std::string> frames;
    for (int i = 0; i < 6; ++i) frames.push_back("invincible_" + std::to_string(i) + ".png");
    loadFrames(frames);
    makeHero(300);
    hero->setInvincible();
    EXPECT_NE(hero->getActionByTag(Hero::kInvincibleTimerTag), nullptr);
    // Gives the index of the frame on show, -1 when there is no picture and -2 when it shows
    // something else, so a failure tells the two apart.
    auto shown = [this, &frames] {
        auto* picture = dynamic_cast<engine::Sprite*>(hero->getChildByTag(Hero::kInvinciblePicTag));
        if (!picture) return -1;
        for (int i = 0; i < 6; ++i)
            if (picture->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frames[i]))
                return i;
        return -2;
    };
    EXPECT_EQ(shown(), 0);
    const int expected[] = {0, 1, 2, 3, 4, 5, 0, 1};  // 0.1 s each, round and round
    // Half a frame ahead, so each check falls in the middle of a 0.1 s frame and not on a change.
    // The seventh comes at 0.65 s, where the loop is back at frame 0.
    wait(0.05f);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown(), expected[i]);
        wait(0.1f);
    }
    // 0.05 + 8 x 0.1 + 9.2 = 10.05 s, just after the end.
    wait(9.2f);
    EXPECT_EQ(shown(), -1);  // 10 s: gone with the timer
    EXPECT_FALSE(hero->isInvincible());
    EXPECT_EQ(hero->getActionByTag(Hero::kInvincibleTimerTag), nullptr);
}

TEST_F(HeroLifeTest, TheBadgeHopsFiveInPlaceWhileShown) {
    loadFrames({"proplight.png", "jindouyun_icon.png", "jinzhongzhao_icon.png"});
    makeHero(300);
    engine::Sprite* badge = hero->getEquipmentBadge();
    const float rest = 0.75f * hero->getBaseSize().height;
    GameData::getInstance()->setCurrentEquipment(0);
    ASSERT_TRUE(badge->isVisible());
    float top = rest;
    for (int i = 0; i < 36; ++i) {  // one 0.6 s hop
        // One frame at a time, to catch the highest point and any dip below the resting height.
        wait(1.0f / 60);
        top = std::max(top, badge->getPositionY());
        EXPECT_GE(badge->getPositionY(), rest - 1e-3f);
    }
    EXPECT_NEAR(top, rest + 5, 0.1f);
    EXPECT_NEAR(badge->getPositionY(), rest, 1e-3);
    // Half of the second hop, its highest point, which proves that the hop repeats.
    wait(0.3f);
    EXPECT_GT(badge->getPositionY(), rest + 4);  // still hopping, mid-air
    GameData::getInstance()->setCurrentEquipment(-1);  // hidden mid-hop
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(badge->getNumberOfRunningActions(), 0u);
    // Hiding must put the badge back as well as stop it, or the next hop would start from mid-air
    // and the badge would climb with each change of equipment.
    EXPECT_FLOAT_EQ(badge->getPositionY(), rest);
    GameData::getInstance()->setCurrentEquipment(1);
    wait(0.3f);
    EXPECT_GT(badge->getPositionY(), rest + 4);
}

TEST_F(HeroLifeTest, DeathRevivesSmallAfterTwoSecondsAndBlinks) {
    makeHero(300);
    setBlood(2);
    // Invincibility holds off touches but not subLife(), which also takes the picture away.
    hero->setInvincible();
    hero->subLife();
    EXPECT_EQ(hero->getChildByTag(Hero::kInvinciblePicTag), nullptr);
    hero->jump();
    hero->setHorDirection(MOVE_RIGHT);
    EXPECT_EQ(hero->getVerSpeed(), 0);  // a dead hero does nothing
    // The checks at 1.9 s and 2.1 s enclose the 2 s of being dead.
    wait(1.9f);
    EXPECT_FALSE(hero->isLive());
    wait(0.2f);
    EXPECT_TRUE(hero->isLive());
    EXPECT_FALSE(hero->isInvincible());
    // Coming back starts the same blinking time as a touch, so the hero is not hurt again at once.
    EXPECT_TRUE(hero->isHurting());
    EXPECT_EQ(hero->getBloodLevel(), 1);
    EXPECT_EQ(movement(), "normal_small");
    // Revived as falling, so that the ground has to catch it.
    EXPECT_EQ(hero->getVerDirection(), MOVE_DOWN);
}

TEST_F(HeroLifeTest, TheLastLifeEndsTheRun) {
    makeHero(300);
    InGameData::getInstance()->lives = 1;
    hero->subLife();
    EXPECT_EQ(host.gameovers, std::vector<bool>{false});
    // Longer than the 2 s after which a hero with lives left comes back.
    wait(3);
    EXPECT_FALSE(hero->isLive());
    hero->subLife();  // dead already: nothing more to lose
    EXPECT_EQ(InGameData::getInstance()->lives, 0);
    EXPECT_EQ(host.gameovers.size(), 1u);
}

// With equipment 2 the first death is free and uses up the spare life; the next one costs a life
// and brings the spare back, so free and paid deaths take turns.
TEST_F(HeroLifeTest, TheSpareLifeSavesEveryOtherDeath) {
    makeHero(300);
    GameData::getInstance()->setCurrentEquipment(2);
    EXPECT_TRUE(hero->hasSpareLife());
    InGameData* run = InGameData::getInstance();
    const int lives = run->lives;
    const int expected[] = {lives, lives - 1, lives - 1, lives - 2};
    for (int death = 0; death < 4; ++death) {
        SCOPED_TRACE(death);
        hero->subLife();
        EXPECT_EQ(run->lives, expected[death]);
        // subLife() does nothing to a dead hero, so each round waits for the revival before the
        // next death.
        wait(2.1f);
        ASSERT_TRUE(hero->isLive());
        // Gone after deaths 0 and 2, back after deaths 1 and 3.
        EXPECT_EQ(hero->hasSpareLife(), death % 2 == 1);
    }
}

// Extra lives stop at 5 and blood at 3; beyond that each such prop is worth 200 points. The score
// runs 0, 200, 250, 450, the 50 coming from prop 30000.
TEST_F(HeroLifeTest, PropsAtTheLimitTurnIntoScore) {
    makeHero(300);
    InGameData* run = InGameData::getInstance();
    run->lives = 5;
    run->shells = 48;
    run->score = 0;
    hero->getProp(30001);
    EXPECT_EQ(run->lives, 5);
    EXPECT_EQ(run->score, 200);
    hero->getProp(30003);
    // Five shells a prop, with no limit at 50 and no points.
    EXPECT_EQ(run->shells, 53);
    hero->getProp(30000);
    EXPECT_EQ(run->score, 250);
    hero->getProp(30002);
    EXPECT_EQ(hero->getBloodLevel(), 2);
    hero->getProp(30002);
    hero->getProp(30002);  // at 3 already
    EXPECT_EQ(run->blood, 3);
    EXPECT_EQ(run->score, 450);
    run->lives = 2;
    hero->getProp(30001);
    EXPECT_EQ(run->lives, 3);
    // An unknown prop number changes nothing.
    hero->getProp(12345);
    EXPECT_EQ(run->score, 450);
}

TEST_F(HeroLifeTest, RecordsStandingPlacesOnlyWhenItShould) {
    makeHero(125);
    // Puts the hero in the middle of a column on the ground of row 0, whose top is at y 50. The
    // clock is moved by hand so that no frame shifts the hero, and by 0.2 s so that the time since
    // the last record is no obstacle.
    auto standAt = [this](int column) {
        hero->setPosition(column * 50 + 25, 50 + hero->getContentSize().height / 2 + 1);
        engine::Clock::advance(0.2);
        hero->recordRelivePos();
    };
    standAt(1);
    ASSERT_EQ(hero->getRelivePositions().size(), 1u);
    EXPECT_EQ(hero->getRelivePositions().at(0)->gridX, 1);
    // The cell the hero stands in, one above the ground at row 0.
    EXPECT_EQ(hero->getRelivePositions().at(0)->gridY, 1);
    hero->setPosition(3 * 50 + 25, 80);
    engine::Clock::advance(0.1);  // too soon after the last record
    hero->recordRelivePos();
    EXPECT_EQ(hero->getRelivePositions().size(), 1u);
    standAt(1);  // same column
    EXPECT_EQ(hero->getRelivePositions().size(), 1u);
    hero->jump();
    standAt(3);  // in the air
    EXPECT_EQ(hero->getRelivePositions().size(), 1u);
    // Lands the hero again, since the jump would keep the next place from being recorded too.
    hero->dealVerCollision(COLLISION_BOTTOM);
    hero->setPosition(10 * 50 + 25, 150 + hero->getContentSize().height / 2 + 1);  // on top of the step
    engine::Clock::advance(0.2);
    hero->recordRelivePos();
    EXPECT_EQ(hero->getRelivePositions().size(), 2u);
    // Ten more places after columns 1 and 10 make twelve; the list holds ten, so the oldest two
    // go.
    for (int c = 12; c < 22; ++c) standAt(c);
    ASSERT_EQ(hero->getRelivePositions().size(), 10u);
    EXPECT_EQ(hero->getRelivePositions().at(0)->gridX, 12);  // the first two pushed out
    EXPECT_EQ(hero->getRelivePositions().at(9)->gridX, 21);
}

TEST_F(HeroLifeTest, ReliveTakesTheNewestFreePlaceElseTheFirstStandingCell) {
    makeHero(125);
    auto standAt = [this](int column) {
        hero->setPosition(column * 50 + 25, 50 + hero->getContentSize().height / 2 + 1);
        engine::Clock::advance(0.2);
        hero->recordRelivePos();
    };
    standAt(3);
    standAt(6);
    // A place is found without a word in the log (it is no fault).
    std::vector<std::string> logs;
    engine::setLogSink([&logs](const std::string& line) { logs.push_back(line); });
    hero->setRelivePos();
    // The sink refers to the local list, so it is taken off before the list goes away.
    engine::setLogSink(nullptr);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 6.5f * 50);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 50 + hero->getContentSize().height / 2 + 1);
    // The message is built only on failure, when there is a first line to show.
    EXPECT_TRUE(logs.empty()) << logs.front();

    // The newest place walled in since: the one before it.
    GameMapHandler::getInstance()->setMapStateByGridXY(6, 2, 1);
    // The block is in row 2, above the cell the hero stood in. With its feet at 51 the hero
    // reaches into row 2 (100 to 150) at either size, so a place is free only if the whole body
    // fits.
    hero->setRelivePos();
    EXPECT_FLOAT_EQ(hero->getPositionX(), 3.5f * 50);
}

// With nothing recorded the place comes from the map itself: the ground is row 0, so the lowest
// cell to stand in is row 1.
TEST_F(HeroLifeTest, WithoutPlacesItStandsOnTheLowestCellOfTheFirstColumn) {
    makeHero(125);
    // The view has moved on: column 25 at the right edge, 21 columns wide.
    GameMapHandler::getInstance()->getNextMapNodes(25);
    hero->setRelivePos();  // first column 25 - 21 - 2 = 2
    EXPECT_FLOAT_EQ(hero->getPositionX(), 2.5f * 50);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 50 + hero->getContentSize().height / 2 + 1);
}

// The underwater map: a floor, and at column 4 a block at row 1 and a ledge at row 12.
std::vector<std::string> underwaterRows() {
    // The rows are listed from the top, so grid row r is rows[24 - r]; the last one is the floor.
    std::vector<std::string> rows(25, std::string(30, '.'));
    rows[24 - 12][4] = '#';
    rows[24 - 1][4] = '#';
    rows[24] = std::string(30, '#');
    return rows;
}

class UnderWaterReliveTest : public HeroTest {
protected:
    // The rows go in through the constructor because HeroTest starts the world there.
    UnderWaterReliveTest() : HeroTest(2, underwaterRows()) {}
};

TEST_F(UnderWaterReliveTest, WithoutPlacesItComesBackOnTheHighestStandingCell) {
    makeHero(125);
    // This turns the search round: on land the lowest cell, row 2, would be taken.
    hero->setUnderWater(true);
    GameMapHandler::getInstance()->getNextMapNodes(27);  // first column 27 - 21 - 2 = 4
    hero->setRelivePos();
    // Column 4 could stand at row 2 or on the ledge at row 13: under water the higher wins.
    EXPECT_FLOAT_EQ(hero->getPositionX(), 4.5f * 50);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 13 * 50 + hero->getContentSize().height / 2 + 1);
}

// Neither default is a value a real shot can have in these tests, so a shot maker that was never
// called cannot pass for one that was.
struct ShotCall {
    int skin = -1;
    float angle = -1;
};

TEST_F(HeroLifeTest, TheSmallHeroCannotShoot) {
    makeHero(300);
    int made = 0;
    // fire() gives nullptr here whether or not a shot was asked for, so the counter is what tells.
    // The maker is static and refers to this local; the fixture's destructor takes it off.
    Hero::setShotMaker([&made](int, float) -> Bullet* { ++made; return nullptr; });
    EXPECT_EQ(hero->fire(), nullptr);
    EXPECT_FALSE(hero->isFireLocked());
    EXPECT_EQ(made, 0);
}

TEST_F(HeroLifeTest, FireAimsTimesAndPlacesByTheSkin) {
    makeHero(300);
    setBlood(2);
    ShotCall call;
    Hero::setShotMaker([&call](int skin, float angle) -> Bullet* {
        call = {skin, angle};
        return nullptr;
    });
    // lock is the time in seconds before the hero may turn or fire again; k and m place the shot
    // as parts of the hero's width and height. Skin 1 facing left gives x = -1.0 x width and y =
    // -0.25 x height.
    struct Case {
        int skin;
        float lock, k, m;
    } cases[] = {{0, 0.3f, 1.2f, -0.3f}, {1, 0.2f, 1.0f, -0.25f}, {2, 0.2f, 1.0f, -0.2f},
                 {3, 0.3f, 1.2f, -0.3f}, {4, 0.3f, 1.2f, -0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        GameData::getInstance()->setCurrentSkin(c.skin);
        GameData::getInstance()->dataChanged();
        ASSERT_EQ(hero->getHeroIndex(), c.skin);
        // Read again for each skin, as the offsets are measured against the size of the hero now
        // shown.
        const engine::Size size = hero->getContentSize();
        for (MoveDir facing : {MOVE_RIGHT, MOVE_LEFT}) {
            hero->setHorDirection(facing);
            // Stops the hero but leaves it facing the way it was last sent, which is what fire()
            // aims by.
            hero->setHorDirection(MOVE_NONE);
            hero->fire();
            const float side = facing == MOVE_LEFT ? -1.0f : 1.0f;
            EXPECT_EQ(call.skin, c.skin);
            EXPECT_EQ(call.angle, facing == MOVE_LEFT ? 180.0f : 0.0f);
            EXPECT_EQ(movement(), "attack");
            EXPECT_FLOAT_EQ(hero->getFireDelay(), c.lock);
            EXPECT_NEAR(hero->getShotOffset().x, side * c.k * size.width, 1e-3);
            EXPECT_NEAR(hero->getShotOffset().y, c.m * size.height, 1e-3);
            // Locked: the direction cannot change until the lock time has passed.
            hero->setHorDirection(facing == MOVE_LEFT ? MOVE_RIGHT : MOVE_LEFT);
            EXPECT_EQ(hero->getInputDirection(), MOVE_NONE);
            // For a lock of 0.3 s the checks fall at 0.25 s and 0.35 s.
            wait(c.lock - 0.05f);
            EXPECT_TRUE(hero->isFireLocked());
            wait(0.1f);
            EXPECT_FALSE(hero->isFireLocked());
        }
    }
    hero->jump();
    hero->fire();
    EXPECT_EQ(hero->getFireDelay(), 0);  // in the air the shot leaves at once
    EXPECT_EQ(movement(), "jump");
}

}  // namespace
