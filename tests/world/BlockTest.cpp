/*
 * Builds single blocks from map node data on a small grid and calls what a hero or a shot would
 * trigger: a hit from below, a shot, a landing, standing on top. Time passes only through wait(),
 * after which the tests read the picture, the remaining lives and the removal flag. A broken block
 * is merely marked by isCanRemove(); nothing here takes it off the panel. Cells are 50 points wide
 * and high, which is where the expected positions come from.
 */
#include "engine/resources/SpriteFrameCache.h"
#include "game/level/GameMapHandler.h"
#include "game/world/CustomBlock.h"
#include "game/world/MapAdorment.h"
#include "game/world/MapBlock.h"
#include "tests/world/EntityFixture.h"

namespace {

std::vector<EntityTest::Frame> blockFrames() {
    std::vector<EntityTest::Frame> f = {{"brick.png", 50, 50},    {"stone.png", 50, 50},   {"prize.png", 50, 50},
                                        {"turntable.png", 20, 20}, {"laojundan.png", 30, 30}, {"julingguo.png", 30, 30},
                                        {"sanweidan.png", 30, 30}, {"tiebixing.png", 30, 30}, {"custom.png", 150, 100},
                                        {"deco.png", 40, 40}};
    // Six pictures each, numbered 0 to 5. A cracking block goes through its whole set.
    for (int i = 0; i < 6; ++i) {
        f.push_back({"crack_" + std::to_string(i) + ".png", 50, 50});
        f.push_back({"crumble_" + std::to_string(i) + ".png", 50, 50});
    }
    return f;
}

// Compares the frame object itself with the one cached under the name, so two pictures of equal
// size are still told apart.
bool shows(MapBlock* block, const std::string& frame) {
    return block->getPicture()->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

// Row 0 is the floor; a static block sits in cell (5, 3).
class BlockTest : public EntityTest {
protected:
    // Rows are given from the top down: the first string is row 3 and its sixth character is cell
    // (5, 3).
    BlockTest() : EntityTest({".....#..........", "................", "................", "################"}, blockFrames()) {}

    // The block is returned as a plain pointer. It stays valid for the whole test because blocks
    // keeps a reference besides the panel's. Each block gets the id 42.
    MapBlock* addBlock(int type, const std::string& frame, float gx, float gy) {
        engine::RefPtr<MapBlock> block(engine::makeAutoreleased<MapBlock>());
        block->setMapNodeData(node(type, frame, gx, gy, 42));
        fake.panel->addChild(block.get());
        blocks.pushBack(block.get());
        return block.get();
    }
    // The highest the picture gets within 0.2 s.
    float bumpHeight(MapBlock* block) {
        // Only the picture moves in a bump, and it is down again at the end, so the peak has to be
        // caught frame by frame. A picture that never moves gives its resting height.
        float highest = block->getPicture()->getPositionY();
        for (int i = 0; i < 12; ++i) {
            wait(kDt);
            highest = std::max(highest, block->getPicture()->getPositionY());
        }
        return highest;
    }

    engine::RefVector<MapBlock> blocks;
};

// Grid coordinates name the block's centre: 8.5 * 50 = 425 and 1.5 * 50 = 75. The particle name is
// the picture's name without its extension.
TEST_F(BlockTest, PlacedOnItsCellWithTheGridCellSize) {
    MapBlock* block = addBlock(1, "stone.png", 8.5f, 1.5f);
    EXPECT_EQ(block->getPosition(), engine::Vec2(425, 75));
    EXPECT_EQ(block->getContentSize(), engine::Size(50, 50));
    EXPECT_EQ(block->getBlockId(), 42);
    EXPECT_EQ(block->getBreakParticleName(), "stone");
}

TEST_F(BlockTest, EachTypeReactsToBumpsAndShotsByItsRule) {
    // blood is the strength of the bump and plays no part in the shot. A brick (type 2) breaks
    // from strength 2 up and jumps at 1, while a shot breaks it at once. A prize block (type 10)
    // takes both kinds of hit but never breaks.
    struct Case {
        int type;
        const char* frame;
        int blood;
        bool bumpCounts, breaksOnBump, jumps;
        bool shotCounts, breaksOnShot;
    } cases[] = {
        {1, "stone.png", 3, false, false, false, false, false},
        {2, "brick.png", 2, true, true, false, true, true},
        {2, "brick.png", 3, true, true, false, true, true},
        {2, "brick.png", 1, true, false, true, true, true},
        {3, "crack_0.png", 3, false, false, false, false, false},
        {4, "crumble_0.png", 3, false, false, false, false, false},
        {10, "prize.png", 1, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " blood " << c.blood);
        // Each half gets a new block, since a hit leaves its mark on the one it struck. Cells (8,
        // 3) and (10, 3) above them are open, so no jump is held back.
        MapBlock* bumped = addBlock(c.type, c.frame, 8.5f, 2.5f);
        EXPECT_EQ(bumped->beAttacked(c.blood), c.bumpCounts);
        EXPECT_EQ(bumped->isCanRemove(), c.breaksOnBump);
        EXPECT_EQ(bumpHeight(bumped) > 10, c.jumps);
        EXPECT_FLOAT_EQ(bumped->getPicture()->getPositionY(), 0);  // back in place

        MapBlock* shot = addBlock(c.type, c.frame, 10.5f, 2.5f);
        EXPECT_EQ(shot->beShoot(), c.shotCounts);
        EXPECT_EQ(shot->isCanRemove(), c.breaksOnShot);
    }
}

TEST_F(BlockTest, SmallHeroUnderABlockedBrickMovesNothingYetTheHitCounts) {
    // The same strength 1 makes the brick in the table above jump; only the static cell over it
    // differs.
    MapBlock* brick = addBlock(2, "brick.png", 5.5f, 2.5f);  // cell (5, 3) above is static
    EXPECT_TRUE(brick->beAttacked(1));
    EXPECT_FLOAT_EQ(bumpHeight(brick), 0);
    EXPECT_FALSE(brick->isCanRemove());
}

TEST_F(BlockTest, PrizeBlockDropsOnePropTowardTheHeroMotionAndStillBumps) {
    Hero* hero = addHero(300, 200);
    hero->setHorSpeed(120);  // moving right
    MapBlock* prize = addBlock(10, "prize.png", 8.5f, 2.5f);
    // Checked before the hit, so that its absence afterwards shows that the hit removed it.
    ASSERT_NE(prize->getPicture()->getChildByTag(MapBlock::kTurntableTag), nullptr);

    EXPECT_TRUE(prize->beAttacked(1));
    ASSERT_EQ(fake.props.size(), 1u);
    // Which of the four props drops is left open, so the id is checked as a range. Its height is
    // the block's centre 125, plus half the block, 25, plus half the prop, 15: 165. The sideways
    // speed is 250 although the hero moves at 120, so his speed is not simply passed on.
    MovingProp* prop = fake.props[0];
    EXPECT_GE(prop->getPropId(), 30001);
    EXPECT_LE(prop->getPropId(), 30004);
    EXPECT_EQ(prop->getPosition(), engine::Vec2(425, 125 + 25 + 15));  // on top of the block
    EXPECT_FLOAT_EQ(prop->getHorSpeed(), 250);
    EXPECT_FLOAT_EQ(prop->getVerSpeed(), 300);
    EXPECT_EQ(prize->getPicture()->getChildByTag(MapBlock::kTurntableTag), nullptr);

    // Later hits still count and still bump the block, but the prize is given once.
    EXPECT_TRUE(prize->beAttacked(1));
    EXPECT_TRUE(prize->beShoot());
    EXPECT_EQ(fake.props.size(), 1u);
    EXPECT_GT(bumpHeight(prize), 10);
}

TEST_F(BlockTest, ShotPrizeBlockDropsStraightUpWhenTheHeroStands) {
    // No speed is set on the hero here, and the prop gets no sideways speed either.
    addHero(300, 200);
    MapBlock* prize = addBlock(10, "prize.png", 8.5f, 2.5f);
    EXPECT_TRUE(prize->beShoot());
    ASSERT_EQ(fake.props.size(), 1u);
    EXPECT_FLOAT_EQ(fake.props[0]->getHorSpeed(), 0);
    EXPECT_FALSE(prize->isCanRemove());
}

// Landing n shows picture n, so the fifth uses up the last one and the sixth marks the block for
// removal. The particle name also loses the picture's number: "crack_0.png" gives "crack".
TEST_F(BlockTest, CrackingBlockShowsFramesOneToFiveAndBreaksAtTheSixthLanding) {
    MapBlock* block = addBlock(3, "crack_0.png", 8.5f, 1.5f);
    EXPECT_TRUE(shows(block, "crack_0.png"));
    for (int landing = 1; landing <= 5; ++landing) {
        block->beThread();
        EXPECT_TRUE(shows(block, "crack_" + std::to_string(landing) + ".png")) << landing;
        EXPECT_FALSE(block->isCanRemove());
    }
    block->beThread();
    EXPECT_TRUE(block->isCanRemove());
    EXPECT_EQ(block->getBreakParticleName(), "crack");
}

TEST_F(BlockTest, LandingCracksOnlyCrackingBlocks) {
    for (int type : {1, 2, 4, 10}) {
        MapBlock* block = addBlock(type, type == 4 ? "crumble_0.png" : "brick.png", 8.5f, 1.5f);
        // Six landings, as many as break a type 3 block.
        for (int i = 0; i < 6; ++i) block->beThread();
        EXPECT_FALSE(block->isCanRemove()) << type;
    }
}

TEST_F(BlockTest, CrumblingBlockPausesWhenLeftAndBreaksAfterSixTicksInAll) {
    MapBlock* block = addBlock(4, "crumble_0.png", 8.5f, 1.5f);
    // Six lives, one lost per tick. The ticks at 0.3, 0.6 and 0.9 s leave three, and the extra
    // 0.05 s keeps the check clear of a tick.
    EXPECT_TRUE(block->beAbove());
    wait(0.95f);  // three ticks of 0.3 s
    EXPECT_EQ(block->getLives(), 3);
    EXPECT_TRUE(shows(block, "crumble_1.png"));
    block->stopBreakSchedule();
    wait(2);
    EXPECT_EQ(block->getLives(), 3);

    EXPECT_TRUE(block->beAbove());
    EXPECT_TRUE(block->beAbove());  // standing on it every frame does not speed it up
    wait(0.65f);
    // Two more ticks, at 0.3 and 0.6 s, take 3 lives to 1. A second timer started by the repeated
    // call would have used them up by now.
    EXPECT_EQ(block->getLives(), 1);
    EXPECT_TRUE(shows(block, "crumble_2.png"));
    EXPECT_FALSE(block->isCanRemove());
    wait(0.3f);
    EXPECT_TRUE(block->isCanRemove());
    EXPECT_FALSE(block->beAbove());
}

TEST_F(BlockTest, CrumblingShowsFramesZeroOneOneTwoTwo) {
    MapBlock* block = addBlock(4, "crumble_0.png", 8.5f, 1.5f);
    block->beAbove();
    // The picture's number is the tick halved and rounded down: ticks 1 to 5 give 0, 1, 1, 2, 2.
    // The sixth tick breaks the block.
    const char* expected[] = {"crumble_0.png", "crumble_1.png", "crumble_1.png", "crumble_2.png", "crumble_2.png"};
    for (const char* frame : expected) {
        wait(0.3f);
        EXPECT_TRUE(shows(block, frame)) << frame;
    }
    wait(0.3f);
    EXPECT_TRUE(block->isCanRemove());
}

TEST_F(BlockTest, OnlyCrumblingBlocksCrumbleUnderfoot) {
    for (int type : {1, 2, 3, 10}) {
        MapBlock* block = addBlock(type, "brick.png", 8.5f, 1.5f);
        EXPECT_FALSE(block->beAbove()) << type;
    }
    // Longer than the 1.8 s that six ticks take, so a block that had begun to crumble would be
    // marked by now.
    wait(2);
    for (MapBlock* block : blocks) EXPECT_FALSE(block->isCanRemove());
}

TEST_F(BlockTest, CustomBlockCoversItsRangeAndMarksItsCentreCellWhileItLives) {
    GameMapHandler* map = GameMapHandler::getInstance();
    // Free beforehand, so the mark found later must come from the block.
    ASSERT_FALSE(map->isStaticBlock(10, 2));
    {
        engine::RefPtr<MapNodeData> n = node(18, "custom.png", 10.5f, 2);
        // 3 x 2 cells make 150 x 100 points around (525, 100), that is x from 450 to 600 and y
        // from 50 to 150. Only the centre cell, 525 / 50 = 10 and 100 / 50 = 2, is marked static;
        // cell (11, 2) is covered but stays unmarked.
        n->range1 = 3;
        n->range2 = 2;
        engine::RefPtr<CustomBlock> block(engine::makeAutoreleased<CustomBlock>());
        block->setMapNodeData(n);
        EXPECT_EQ(block->getPosition(), engine::Vec2(525, 100));
        EXPECT_EQ(block->getContentSize(), engine::Size(150, 100));
        EXPECT_TRUE(block->collisionCheck(engine::Vec2(451, 51)));
        EXPECT_FALSE(block->collisionCheck(engine::Vec2(601, 100)));
        EXPECT_TRUE(map->isStaticBlock(10, 2));
        EXPECT_FALSE(map->isStaticBlock(11, 2));
        // Drops the pool's reference, which leaves the one held by block. The end of this scope
        // then destroys the block and with it the mark; without this line it would live on past
        // the last check.
        engine::AutoreleasePool::getInstance().clear();
    }
    EXPECT_FALSE(map->isStaticBlock(10, 2));
}

TEST_F(BlockTest, DecorationOnlyShowsItsPicture) {
    engine::RefPtr<MapAdorment> deco(engine::makeAutoreleased<MapAdorment>());
    deco->setMapNodeData(node(0, "deco.png", 3, 4));
    // Whole coordinates are scaled as they are, 3 * 50 and 4 * 50, with no shift to a cell's
    // centre. The picture keeps its own 40 x 40 and is not stretched to the cell.
    EXPECT_EQ(deco->getPosition(), engine::Vec2(150, 200));
    ASSERT_EQ(deco->getChildrenCount(), 1u);
    EXPECT_EQ(deco->getChildren()[0]->getContentSize(), engine::Size(40, 40));
}

}  // namespace
