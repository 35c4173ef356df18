// Node handling of the panel: first columns, scrolling, hero shots, boss-fight
// props, bubbles and the relive bought with gold.
#include <cmath>

#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"
#include "game/bosses/BaseBoss.h"
#include "game/projectiles/Bullet.h"
#include "game/world/MapAdorment.h"
#include "game/world/PropEntity.h"
#include "tests/mappanel/PanelFixture.h"

namespace {

const std::string kFloor(40, '#');

// A decoration in every column of a 40-column piece.
PieceSpec markedPiece() {
    PieceSpec p;
    p.rows = {kFloor};
    for (int x = 0; x < 40; ++x) p.nodes.push_back(levelNode(0, x + 0.5f, 5.5f, "block.png"));
    return p;
}

}  // namespace

class PanelNodesTest : public PanelTest {};

TEST_F(PanelNodesTest, TheFirstNodesAreThoseOfTheWindowAndTwoColumns) {
    startMap({markedPiece()});
    const int columns = GameMapHandler::getInstance()->getGridCountX() + 2;
    EXPECT_EQ(panel->getAdornments().size(), static_cast<size_t>(columns));
    EXPECT_EQ(hero->getParent(), panel);
    EXPECT_EQ(hero->getLocalZOrder(), MapPanel::heroZOrderOfMap(0));
}

TEST_F(PanelNodesTest, TheViewFollowsTheHeroAtHalfACellAFrame) {
    startMap({markedPiece(), markedPiece()});
    const float w = engine::Director::getInstance()->getWinSize().width;
    standAt(0.3f * w + 200, 50);  // 200 right of where the view wants it
    const float x0 = panel->getMapPoint().x;
    step();
    EXPECT_FLOAT_EQ(panel->getMapPoint().x, x0 - 25);
    stepFrames(20);
    EXPECT_NEAR(hero->getPositionX() + panel->getMapPoint().x, 0.3f * w, 1);
    EXPECT_EQ(panel->getPosition(), panel->getMapPoint());
    // Columns up to two beyond the right edge have their nodes.
    const int right = static_cast<int>(std::ceil((w - panel->getMapPoint().x) / 50)) + 2;
    EXPECT_EQ(GameMapHandler::getInstance()->getMaxLineIndexOnScreen(), right);
    // Never left of the map's start.
    standAt(30, 50);
    stepFrames(60);
    EXPECT_FLOAT_EQ(panel->getMapPoint().x, 0);
}

// Shots wait the skin's delay on the ground, none in the air, and are placed
// at the skin's offset from the hero.
TEST_F(PanelNodesTest, HeroShotsArePlacedAfterTheSkinsDelay) {
    struct Case {
        int skin;
        bool jumping;
        int framesBefore;  // frames in which the shot is not yet placed
        float xOffset, yOffset;
    };
    for (const Case c : {Case{0, false, 17, 1.2f, -0.3f}, Case{1, false, 11, 1.0f, -0.25f},
                         Case{2, true, 0, 1.0f, -0.2f}}) {
        SCOPED_TRACE(c.skin);
        harness.stop();
        GameData::releaseInstance();
        GameData::getInstance()->unlockSkin(c.skin);
        GameData::getInstance()->setCurrentSkin(c.skin);
        startMap({markedPiece()});
        setBlood(2);
        stepFrames(40);
        standAt(300, 50);
        if (c.jumping) hero->jump();
        ASSERT_TRUE(harness.pressShoot());
        for (int i = 0; i < c.framesBefore; ++i) {
            EXPECT_TRUE(panel->getHeroBullets().empty()) << i;
            step();
        }
        if (!c.jumping) stepFrames(2);
        ASSERT_EQ(panel->getHeroBullets().size(), 1u);
        if (c.jumping) continue;
        const Bullet* shot = panel->getHeroBullets().front();
        const engine::Size size = hero->getContentSize();
        EXPECT_NEAR(shot->getPositionY(), hero->getPositionY() + c.yOffset * size.height, 0.01f);
        // The shot flew for a frame or two since it was placed.
        EXPECT_NEAR(shot->getPositionX(), hero->getPositionX() + c.xOffset * size.width, 40);
        EXPECT_EQ(shot->getLocalZOrder(), hero->getLocalZOrder() - 1);
    }
}

TEST_F(PanelNodesTest, AHeroShotBreaksABreakableBlock) {
    startMap({{{"..........B.........", kFloor}}});
    setBlood(2);
    stepFrames(40);
    standAt(300, 50);
    hero->setHorDirection(MOVE_RIGHT);
    hero->setHorDirection(MOVE_NONE);  // facing right, standing
    ASSERT_TRUE(harness.pressShoot());
    stepFrames(60);
    EXPECT_EQ(blockAt(10, 1), nullptr);
    EXPECT_TRUE(panel->getHeroBullets().empty());
}

TEST_F(PanelNodesTest, BossFightPropsComeAndGo) {
    writeArmature("boss_0_0");
    startMap({{{kFloor}, {levelNode(17, 12.5f, 1.5f, "", 20001)}, true}});
    ASSERT_NE(panel->getBoss(), nullptr);
    ASSERT_EQ(panel->getStaticProps().size(), 1u);
    PropEntity* prop = panel->getStaticProps().front();
    EXPECT_GE(prop->getBlockId(), 30001);
    EXPECT_LE(prop->getBlockId(), 30004);
    EXPECT_GE(prop->getGridY(), 5);
    EXPECT_LE(prop->getGridY(), 7);
    const int line = GameMapHandler::getInstance()->getMaxLineIndexOnScreen();
    EXPECT_LE(prop->getGridX(), line - 5);
    EXPECT_GE(prop->getGridX(), line - 14);
    EXPECT_NE(panel->getActionByTag(MapPanel::kBossPropActionTag), nullptr);
    // The hero waits far from the props; after 15 s the first one is gone.
    engine::RefPtr<PropEntity> first(prop);
    harness.runFor(15.1f);
    EXPECT_FALSE(panel->getStaticProps().contains(first.get()));
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(PanelNodesTest, Map2CountsItsBubbleEmitters) {
    startMap({markedPiece()}, 2);
    // 40 columns of 50: emitters at 0 and 1000, the file missing or not.
    EXPECT_EQ(panel->getBubbleCount(), 2);
    EXPECT_TRUE(hero->isUnderWater());
}

TEST_F(PanelNodesTest, AGoldReliveCostsAHundredPerReliveOfTheRun) {
    startMap({markedPiece()});
    GameData::getInstance()->addGolds(1000);
    const int gold = GameData::getInstance()->getPlayerGold();
    InGameData::getInstance()->reliveCount = 2;
    panel->goldRelive(true);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold - 300);
    EXPECT_EQ(InGameData::getInstance()->lives, 1);
    EXPECT_EQ(InGameData::getInstance()->reliveCount, 3);
    panel->goldRelive(false);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold - 300);
    EXPECT_EQ(InGameData::getInstance()->reliveCount, 4);
}

// The harness answers the hero's lost run as the play scene does: the world
// runs on for a second, then stands still under the relive panel.
TEST_F(PanelNodesTest, TheLastLifeLostShowsTheRelivePanelASecondLater) {
    startMap({{{"#####.....#####################"}}});
    InGameData::getInstance()->lives = 1;
    GameData::getInstance()->addGolds(500);
    standAt(325, 50);  // over the gap
    harness.runFor(3);  // falls out of the bottom of the map
    ASSERT_EQ(harness.getGameovers(), std::vector<bool>{false});
    EXPECT_TRUE(harness.isReliveShown());
    EXPECT_TRUE(harness.isPaused());
    EXPECT_GE(harness.getJoystickResets(), 1);
    const long frames = harness.getFrameCount();
    const engine::Vec2 still = hero->getPosition();
    harness.stepFrames(30);
    EXPECT_EQ(hero->getPosition(), still);

    const int gold = GameData::getInstance()->getPlayerGold();
    harness.relive(true);
    EXPECT_FALSE(harness.isPaused());
    EXPECT_TRUE(hero->isLive());
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold - 100);
    harness.stepFrames(30);
    EXPECT_GT(harness.getFrameCount(), frames);
    EXPECT_EQ(hero->getVerDirection(), MOVE_NONE);  // back on solid ground
}

TEST_F(PanelNodesTest, AJumpLeavesASmokePuffUnderTheHerosFeet) {
    std::vector<Frame> smoke;
    for (int i = 0; i < 8; ++i) smoke.push_back({"jump_smoke_" + std::to_string(i) + ".png", 30, 20});
    startMap({markedPiece()}, 0, smoke);
    standAt(300, 50);
    auto puffs = [this] {
        int n = 0;
        for (engine::Node* child : panel->getChildren())
            if (dynamic_cast<engine::Sprite*>(child) && child->getLocalZOrder() == 0 && child->getNumberOfRunningActions())
                ++n;
        return n;
    };
    const size_t children = panel->getChildrenCount();
    PlayerInput jump;
    jump.jump = true;
    step(jump);
    EXPECT_EQ(harness.getJumpEffects(), 1);
    ASSERT_EQ(panel->getChildrenCount(), children + 1);
    EXPECT_EQ(puffs(), 1);
    stepFrames(30);  // 8 frames of 0.05 s
    EXPECT_EQ(panel->getChildrenCount(), children);
}
