// The hero against blocks: the block pass and its counting rules.
#include "tests/mappanel/PanelFixture.h"

namespace {

// Right edge of the hero 2 short of x = 400 (the left edge of column 8).
constexpr float kBeforeWallX = 400 - 19.2f - 2;
// Where the grid roll-back puts a small hero's centre against that wall.
constexpr float kRolledBackX = 400 - 19.2f - 1;

}  // namespace

class BlockContactTest : public PanelTest {
protected:
    // A small hero falling right toward column 8, feet 2 above the floor top (50).
    void fallRightTowardColumn8() {
        fallingAt(kBeforeWallX, 52 + heroHalfH(), -300);
        hero->setHorSpeed(300);
        step(pressing(MOVE_RIGHT));
    }
    const MapPanel::BlockPassResult& pass() const { return panel->getLastBlockPass(); }
};

TEST_F(BlockContactTest, WalkingIntoAWallOnlyRollsBackSideways) {
    startMap({{{"........#.....", "........#.....", "##############"}}});
    standAt(kBeforeWallX, 50);
    const float y = hero->getPositionY();
    hero->setHorSpeed(300);
    step(pressing(MOVE_RIGHT));
    EXPECT_GE(pass().horContacts, 1);
    EXPECT_EQ(pass().verContacts, 0);  // standing: the floor gives no vertical contact
    EXPECT_FLOAT_EQ(hero->getPositionX(), kRolledBackX);
    EXPECT_FLOAT_EQ(hero->getPositionY(), y);
    EXPECT_EQ(hero->getVerDirection(), MOVE_NONE);
}

TEST_F(BlockContactTest, LandingNextToAWallLandsThenRollsBackSideways) {
    // The wall block (8, 1) has no floor under it: one side contact, one landing.
    startMap({{{"........#.....", "########.#####"}}});
    fallRightTowardColumn8();
    EXPECT_EQ(pass().horContacts, 1);
    EXPECT_EQ(pass().verContacts, 1);
    EXPECT_FALSE(pass().corner);
    EXPECT_EQ(hero->getVerDirection(), MOVE_NONE);
    EXPECT_FLOAT_EQ(feet(), 51);
    EXPECT_FLOAT_EQ(hero->getPositionX(), kRolledBackX);
}

TEST_F(BlockContactTest, ABlocksCornerOnlyRollsBackSideways) {
    startMap({{{"####....#....."}}});
    fallRightTowardColumn8();
    EXPECT_EQ(pass().horContacts, 1);
    EXPECT_EQ(pass().verContacts, 1);
    EXPECT_TRUE(pass().corner);
    EXPECT_FLOAT_EQ(hero->getPositionX(), kRolledBackX);
    EXPECT_LT(feet(), 50);  // the landing is not taken
    EXPECT_EQ(hero->getVerDirection(), MOVE_DOWN);
}

TEST_F(BlockContactTest, TwoSideContactsOutweighOneLanding) {
    startMap({{{"........#.....", "........#.....", "########.#####"}}});
    fallRightTowardColumn8();
    EXPECT_EQ(pass().horContacts, 2);
    EXPECT_EQ(pass().verContacts, 1);
    EXPECT_FLOAT_EQ(hero->getPositionX(), kRolledBackX);
    EXPECT_LT(feet(), 50);
    EXPECT_EQ(hero->getVerDirection(), MOVE_DOWN);
}

// Two floor blocks straddling the cell edge at x = 375 and a wall whose left
// edge is x = 400: one side contact and two landings. The hero is pushed back
// only when one of its corner cells after landing is a static block.
TEST_F(BlockContactTest, LandingOnTwoBlocksAgainstAWallChecksTheCornerCells) {
    struct Case {
        float wallRow;
        bool pushedBack;
    };
    for (const Case c : {Case{1.5f, true}, Case{0.9f, false}}) {
        SCOPED_TRACE(c.wallRow);
        harness.stop();
        startMap({{{"####.........."},
                   {levelNode(1, 7.0f, 0.5f, "block.png"), levelNode(1, 8.0f, 0.5f, "block.png"),
                    levelNode(1, 8.5f, c.wallRow, "block.png")}}});
        fallRightTowardColumn8();
        EXPECT_EQ(pass().horContacts, 1);
        EXPECT_EQ(pass().verContacts, 2);
        EXPECT_EQ(hero->getVerDirection(), MOVE_NONE);
        EXPECT_FLOAT_EQ(feet(), 51);
        if (c.pushedBack)
            EXPECT_FLOAT_EQ(hero->getPositionX(), kRolledBackX);
        else
            EXPECT_GT(hero->getPositionX(), kBeforeWallX);
    }
}

TEST_F(BlockContactTest, StandingOnACrumblingBlockBreaksItAndStepsOffStopIt) {
    startMap({{{"######C#C#####"}}});
    standAt(325, 50);  // on (6, 0) only
    step();
    ASSERT_EQ(panel->getStoodBlocks().size(), 1u);
    MapBlock* other = blockAt(8, 0);
    ASSERT_NE(other, nullptr);

    stepFrames(115);  // 6 ticks of 0.3 s
    EXPECT_EQ(blockAt(6, 0), nullptr);
    EXPECT_FALSE(GameMapHandler::getInstance()->isStaticBlock(6, 0));
    stepFrames(10);
    EXPECT_LT(feet(), 50);  // the floor is gone

    // On the other one for two ticks, then off it: it stops where it is.
    standAt(425, 50);
    stepFrames(40);
    EXPECT_EQ(other->getLives(), MapBlock::kCrackLives - 2);
    standAt(125, 50);
    step();
    EXPECT_TRUE(panel->getStoodBlocks().empty());
    stepFrames(120);
    EXPECT_EQ(blockAt(8, 0), other);
    EXPECT_EQ(other->getLives(), MapBlock::kCrackLives - 2);
}

TEST_F(BlockContactTest, AFreeFallStartsWhenNothingIsUnderAStandingHero) {
    startMap({{{"#####....#####"}}});
    standAt(125, 50);
    step();
    EXPECT_EQ(hero->getVerDirection(), MOVE_NONE);
    standAt(325, 50);  // over the gap
    step();
    EXPECT_EQ(hero->getVerDirection(), MOVE_DOWN);
}
