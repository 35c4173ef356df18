// The hero against foot boards, enemies and the boss; shots and props.
#include <vector>

#include "engine/core/Random.h"
#include "game/bosses/BaseBoss.h"
#include "game/enemies/BaseNpc.h"
#include "game/projectiles/Bullet.h"
#include "game/world/FootBoard.h"
#include "game/world/MovingProp.h"
#include "game/world/PropEntity.h"
#include "tests/mappanel/PanelFixture.h"

namespace {

// As the last row of a piece this fills grid row 0, so its top, the ground of these tests, is y =
// 50.
const char* const kFloor = "##############################";

BaseNpc* firstNpc(MapPanel* panel) { return panel->getNpcs().empty() ? nullptr : panel->getNpcs().front(); }

}  // namespace

class EntityContactTest : public PanelTest {};

// A hero bumping a breakable block (8, 4) from below, a beetle standing on it.
TEST_F(EntityContactTest, BumpingABlockFromBelowKnocksTheEnemyOnIt) {
    // blood decides how the block answers the bump: with 2 it breaks, with 1 it stays in place.
    // The enemy is knocked either way.
    struct Case {
        int blood;
        bool breaks;
    };
    for (const Case c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.blood);
        harness.stop();
        // Five rows put the top one in grid row 4, so the block spans y = 200 to 250 and the
        // beetle starts in the cell above. The rows of one "." only add height; the floor row sets
        // the width.
        startMap({{{"........B.....", ".", ".", ".", kFloor}, {levelNode(13, 8.5f, 5.5f, "beetle_0.png", 11000)}}}, 0,
                 beetleFrames());
        setBlood(c.blood);
        stepFrames(40);  // the hero grows; the beetle settles on the block
        BaseNpc* npc = firstNpc(panel);
        ASSERT_NE(npc, nullptr);
        // Row 5 shows that the beetle still rests on the block; on the floor it would be in row 1.
        ASSERT_EQ(static_cast<int>(npc->getGridY()), 5);
        MapBlock* block = blockAt(8, 4);
        ASSERT_NE(block, nullptr);

        // Head 2 below the block's bottom (200), jumping.
        hero->setPosition(425, 198 - heroHalfH());
        hero->dealVerCollision(COLLISION_BOTTOM);
        hero->jump();
        step();
        EXPECT_LT(hero->getPositionY() + heroHalfH(), 200);  // rolled back under the block
        EXPECT_NE(npc->getNpcState(), BaseNpc::kStateActive);
        // The bump only marks the block; the next step takes it out of the panel's list and the
        // static grid, so from there on the test looks the cell up instead of reading through
        // block.
        EXPECT_EQ(block->isCanRemove(), c.breaks);
        step();
        EXPECT_EQ(blockAt(8, 4) == nullptr, c.breaks);
        EXPECT_EQ(GameMapHandler::getInstance()->isStaticBlock(8, 4), !c.breaks);
    }
}

TEST_F(EntityContactTest, TreadingOnAnEnemyBouncesAt500) {
    startMap({{{".", kFloor}, {levelNode(13, 10.5f, 1.5f, "beetle_0.png", 11000)}}}, 0, beetleFrames());
    stepFrames(30);
    BaseNpc* npc = firstNpc(panel);
    ASSERT_NE(npc, nullptr);
    const engine::Rect box = npc->getBoundingRect();
    // The feet start 3 above the enemy's top, so the fall at 300 has to reach it within the single
    // step. The box is read after the 30 frames because the beetle may have moved by then.
    fallingAt(box.getMidX(), box.getMaxY() + 3 + heroHalfH(), -300);
    step();
    EXPECT_FLOAT_EQ(hero->getVerSpeed(), 500);
    EXPECT_EQ(hero->getVerDirection(), MOVE_UP);
    EXPECT_NE(npc->getNpcState(), BaseNpc::kStateActive);
}

TEST_F(EntityContactTest, TreadingOnTheBossBouncesAt650) {
    // The boss's animation file has to be in the asset folder before startMap loads the map.
    writeArmature("boss_0_0");
    startMap({{{".", kFloor}, {levelNode(17, 12.5f, 1.5f, "", 20001)}, true}});
    ASSERT_NE(panel->getBoss(), nullptr);
    stepFrames(30);
    BaseBoss* boss = panel->getBoss();
    const engine::Rect box = boss->getBoundingRect();
    const int blood = boss->getBlood();
    fallingAt(boss->getPositionX(), box.getMaxY() + 3 + heroHalfH(), -300);
    step();
    EXPECT_FLOAT_EQ(hero->getVerSpeed(), 650);
    EXPECT_EQ(boss->getBlood(), blood - 1);
}

TEST_F(EntityContactTest, RidingAMovingBoardCarriesTheHero) {
    // A 150-wide board at (10.5, 3.5) going right and back over 2 cells.
    startMap({{{".", kFloor}, {levelNode(5, 10.5f, 3.5f, "board.png", 0, "\"f\":1,\"g\":1,\"h\":2,\"i\":2")}}});
    ASSERT_EQ(panel->getFootBoards().size(), 1u);
    FootBoard* board = panel->getFootBoards().front();
    const float top = board->getTop();
    fallingAt(board->getPositionX(), top + 2 + heroHalfH(), -300);
    step();
    ASSERT_EQ(hero->getVerDirection(), MOVE_NONE);
    EXPECT_FLOAT_EQ(feet(), top + 1);
    const float offset = hero->getPositionX() - board->getPositionX();
    stepFrames(45);
    // Column 10.5 is x = 525, so the board must have moved by more than 30. Without this, a hero
    // standing on a board that never moved would pass the checks that follow.
    EXPECT_GT(board->getPositionX(), 525 + 30);  // it has moved
    EXPECT_NEAR(hero->getPositionX() - board->getPositionX(), offset, 0.5f);
    EXPECT_NEAR(feet(), board->getTop() + 1, 0.5f);
    EXPECT_EQ(hero->getVerDirection(), MOVE_NONE);
}

TEST_F(EntityContactTest, AFadedBoardLetsTheHeroFallThrough) {
    for (const int opacity : {255, 0}) {
        SCOPED_TRACE(opacity);
        harness.stop();
        startMap({{{".", kFloor}, {levelNode(5, 10.5f, 3.5f, "board.png")}}});
        FootBoard* board = panel->getFootBoards().front();
        board->getPicture()->setOpacity(static_cast<uint8_t>(opacity));
        const float top = board->getTop();
        fallingAt(board->getPositionX(), top + 2 + heroHalfH(), -300);
        // Ten frames tell the two cases apart: the feet start 2 above the board, rest 1 above it
        // when it is opaque, and must be more than 10 below its top when it is faded.
        stepFrames(10);
        if (opacity)
            EXPECT_FLOAT_EQ(feet(), top + 1);
        else
            EXPECT_LT(feet(), top - 10);
    }
}

TEST_F(EntityContactTest, AnEnemyShotBurstsOnABlockAndLeavesIt) {
    startMap({{{"..........B...", kFloor}}});
    MapBlock* block = blockAt(10, 1);
    ASSERT_NE(block, nullptr);
    // The reference keeps the shot alive after the panel drops it, so its parent can still be read
    // at the end.
    engine::RefPtr<Bullet> shot(Bullet::create(SHELL_NPC, 180));
    ASSERT_TRUE(shot);
    shot->setPosition(block->getPosition());
    panel->addNpcBullet(shot.get(), 0);
    step();
    EXPECT_TRUE(shot->isCanRemove());
    EXPECT_FALSE(block->isCanRemove());
    step();
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_TRUE(panel->getNpcBullets().empty());
    EXPECT_EQ(blockAt(10, 1), block);
    EXPECT_FALSE(block->isCanRemove());
}

// Where enemies overlap, a hero shot hits the first of the panel's list and
// only that one; the next shot the next one; a shot beside them hits none.
TEST_F(EntityContactTest, AShotHitsTheFirstOfOverlappingEnemiesOnly) {
    startMap({{{".", kFloor},
               {levelNode(13, 10.5f, 1.5f, "beetle_0.png", 11000), levelNode(13, 10.5f, 1.5f, "beetle_0.png", 11000),
                levelNode(13, 10.5f, 1.5f, "beetle_0.png", 11000)}}},
             0, beetleFrames());
    stepFrames(30);
    // A copy, so that the indices keep meaning the same enemies whatever happens to the panel's
    // list.
    const std::vector<BaseNpc*> npcs(panel->getNpcs().begin(), panel->getNpcs().end());
    ASSERT_EQ(npcs.size(), 3u);
    // The position is set after the panel has been given the shot, so the next step starts from
    // these coordinates. The returned reference lets the caller query a spent shot.
    auto fire = [&](float x, float y) {
        engine::RefPtr<Bullet> shot(Bullet::create(SHELL_WUKONG, 0));
        panel->delayAddHeroShell(panel, shot.get());
        shot->setPosition(x, y);
        return shot;
    };
    auto active = [&] {
        std::vector<bool> a;
        for (BaseNpc* n : npcs) a.push_back(n->getNpcState() == BaseNpc::kStateActive);
        return a;
    };
    const engine::Rect box = npcs[0]->getBoundingRect();
    // Far to the right of every enemy: nothing is hit.
    engine::RefPtr<Bullet> wide = fire(box.getMaxX() + 400, box.getMidY());
    step();
    EXPECT_FALSE(wide->isCanRemove());
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));
    // Into all three: the first takes it.
    engine::RefPtr<Bullet> first = fire(box.getMidX() - 5, box.getMidY());
    step();
    EXPECT_TRUE(first->isCanRemove());
    EXPECT_EQ(active(), (std::vector<bool>{false, true, true}));
    // The box is read again because the enemies have been stepped since the first one was taken.
    engine::RefPtr<Bullet> second = fire(npcs[1]->getBoundingRect().getMidX() - 5, npcs[1]->getBoundingRect().getMidY());
    step();
    EXPECT_TRUE(second->isCanRemove());
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
}

TEST_F(EntityContactTest, TwoPropsInOneFrameAreBothTaken) {
    // Two shell props side by side under the hero's feet, and two moving ones.
    startMap({{{".", kFloor},
               {levelNode(12, 4.4f, 1.8f, "sanweidan.png", 30003), levelNode(12, 4.6f, 1.8f, "sanweidan.png", 30003)}}});
    ASSERT_EQ(panel->getStaticProps().size(), 2u);
    const int shells = InGameData::getInstance()->shells;
    // Columns 4.4 and 4.6 are x = 220 and 230, either side of the hero's 225, so both props are
    // within reach in the same step.
    standAt(225, 50);
    step();
    EXPECT_TRUE(panel->getStaticProps().empty());
    EXPECT_EQ(InGameData::getInstance()->shells, shells + 10);

    for (int i = 0; i < 2; ++i) {
        MovingProp* prop = MovingProp::create(30003);
        ASSERT_NE(prop, nullptr);
        prop->setPosition(hero->getPosition());
        panel->addProp(prop);
    }
    step();
    EXPECT_TRUE(panel->getMovingProps().empty());
    EXPECT_EQ(InGameData::getInstance()->shells, shells + 20);
}
