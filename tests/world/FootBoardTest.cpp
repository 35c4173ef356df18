/*
 * Tests the foot boards by type: plain or moving (5), falling (6), vanishing (7), fading (8) and
 * sinking (9). A test places a board from map node data, stands plain nodes on it and reports them
 * with beTread, whose flag tells a landing from mere standing. Each simulated frame first runs the
 * Director, which moves the board and fires its timers, and then the board's own step, which deals
 * with its riders. Removal of a board shows up in the fake panel's counter. One grid cell is 50
 * units, so the default cell (10, 4) lies at (500, 200).
 */
#include <cmath>

#include "tests/world/EntityFixture.h"

namespace {

// Open air; the board pictures are 100 x 20.
class FootBoardTest : public EntityTest {
protected:
    FootBoardTest() : EntityTest({"....................", "...................."}, {{"board.png", 100, 20}}) {}

    // The default direction 4 sets no path, even with the moving flag on. The ranges are in grid
    // cells.
    FootBoard* addBoard(int type, float gx = 10, float gy = 4, bool moving = false, int direction = 4, int r1 = 0,
                        int r2 = 0) {
        engine::RefPtr<MapNodeData> n = node(type, "board.png", gx, gy, 7);
        n->isMoving = moving;
        n->direction = direction;
        n->range1 = r1;
        n->range2 = r2;
        engine::RefPtr<FootBoard> board(engine::makeAutoreleased<FootBoard>());
        board->setMapNodeData(n);
        fake.panel->addChild(board.get());
        // The list is what run() steps, and it keeps its boards usable after they have left the
        // panel, as the vanishing test needs.
        boards.pushBack(board.get());
        return board.get();
    }
    // A 20 x 40 node standing on the board's top.
    engine::Node* standOn(FootBoard* board, float dx = 0) {
        engine::Node* n = engine::Node::create();
        n->setContentSize(engine::Size(20, 40));
        // Half the board's height (10) plus half the node's (20) puts the node's bottom exactly on
        // the top: for a board at 200 the top is 210 and the node's centre 230.
        n->setPosition(board->getPositionX() + dx, board->getPositionY() + 10 + 20);
        fake.panel->addChild(n);
        return n;
    }
    // Frames of the map panel: actions and timers, then the boards' own step.
    void run(float seconds) {
        // Use this instead of wait() for boards, since wait() never calls dealUpNodes and riders
        // would be neither carried nor dropped.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            engine::Director::getInstance()->mainLoop(kDt);
            for (FootBoard* b : boards) b->dealUpNodes(kDt);
        }
    }

    engine::RefVector<FootBoard> boards;
};

TEST_F(FootBoardTest, PlacedAtItsNodeWithThePictureSize) {
    FootBoard* board = addBoard(5);
    EXPECT_EQ(board->getPosition(), engine::Vec2(500, 200));
    // The previous position must match from the start, or the first placement would look like a
    // move from elsewhere in collision checks.
    EXPECT_EQ(board->getPrevPosition(), engine::Vec2(500, 200));
    EXPECT_EQ(board->getContentSize(), engine::Size(100, 20));
    EXPECT_EQ(board->getBlockId(), 7);
    // The picture covers x 450 to 550, which is columns 450 / 50 = 9 to 550 / 50 = 11.
    EXPECT_EQ(board->getMinGridX(), 9);
    EXPECT_EQ(board->getMaxGridX(), 11);
}

TEST_F(FootBoardTest, RightFirstPathOfRangesTwoAndThreeIsBackAfterFiveSeconds) {
    // Going right uses the second range, 3 x 50 = 150, and going left the first, 2 x 50 = 100. At
    // 100 units per second the legs take 1.5 s, 2.5 s across both ranges, and 1 s home, 5 s in
    // all.
    FootBoard* board = addBoard(5, 10, 4, true, 1, 2, 3);
    run(1.5f);
    EXPECT_NEAR(board->getPositionX(), 650, 0.5);  // 150 right
    run(2.5f);
    EXPECT_NEAR(board->getPositionX(), 400, 0.5);  // 250 left
    run(1.0f);
    EXPECT_NEAR(board->getPositionX(), 500, 0.5);  // 100 right: home
    EXPECT_FLOAT_EQ(board->getPositionY(), 200);
    run(1.5f);
    EXPECT_NEAR(board->getPositionX(), 650, 0.5);  // and again
}

TEST_F(FootBoardTest, EachDirectionSetsOffItsOwnWayAndComesHome) {
    struct Case {
        int direction;
        float firstLeg;  // seconds
        engine::Vec2 turn;
    } cases[] = {{0, 1.0f, {400, 200}}, {2, 1.0f, {500, 300}}, {3, 1.5f, {500, 50}}};
    // Left (0) and up (2) set off by the first range, 100 units in 1 s; down (3) sets off by the
    // second, 150 units in 1.5 s. Whatever the first leg, the round still closes after 5 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // Drops the board of the previous case from the list, so that run() steps only the new
        // one.
        boards.clear();
        FootBoard* board = addBoard(5, 10, 4, true, c.direction, 2, 3);
        run(c.firstLeg);
        EXPECT_NEAR(board->getPositionX(), c.turn.x, 0.5);
        EXPECT_NEAR(board->getPositionY(), c.turn.y, 0.5);
        run(5 - c.firstLeg);
        EXPECT_NEAR(board->getPositionX(), 500, 0.5);
        EXPECT_NEAR(board->getPositionY(), 200, 0.5);
        board->removeFromParent();
    }
}

TEST_F(FootBoardTest, NoPathWithoutADirectionOrWithoutTheMovingFlag) {
    FootBoard* noDirection = addBoard(5, 10, 4, true, 4, 2, 3);
    FootBoard* notMoving = addBoard(5, 14, 4, false, 1, 2, 3);
    run(2);
    EXPECT_EQ(noDirection->getPosition(), engine::Vec2(500, 200));
    EXPECT_EQ(notMoving->getPosition(), engine::Vec2(700, 200));
}

TEST_F(FootBoardTest, CarriedNodeRidesAlongUntilItJumpsOff) {
    FootBoard* board = addBoard(5, 10, 4, true, 1, 2, 3);
    engine::Node* rider = standOn(board);
    board->beTread(rider, true);
    run(1.5f);
    EXPECT_NEAR(rider->getPositionX(), 650, 0.5);
    EXPECT_EQ(board->getCarriedNodes().size(), 1u);

    rider->setPositionY(rider->getPositionY() + 3.5f);  // its bottom more than 3 above the top
    run(kDt);
    EXPECT_TRUE(board->getCarriedNodes().empty());
    // The board keeps moving after this, so an unchanged x shows that the rider was really
    // released.
    const float x = rider->getPositionX();
    run(0.5f);
    EXPECT_FLOAT_EQ(rider->getPositionX(), x);
}

TEST_F(FootBoardTest, NodeWalkingOffTheSideIsDropped) {
    FootBoard* board = addBoard(5);
    engine::Node* rider = standOn(board);
    board->beTread(rider, false);
    board->beTread(rider, false);  // listed once
    EXPECT_EQ(board->getCarriedNodes().size(), 1u);
    // Half the board (50), half the rider (10) and 1 more put the rider's left edge at 551, just
    // past the board's right edge at 550.
    rider->setPositionX(500 + 50 + 10 + 1);
    run(kDt);
    EXPECT_TRUE(board->getCarriedNodes().empty());
}

TEST_F(FootBoardTest, FallingBoardDropsWhileItsLanderStaysAndStopsForGoodWhenHeld) {
    FootBoard* board = addBoard(6);
    engine::Node* rider = standOn(board);
    // The falling board reacts only to a landing, so a node reported with false is carried but
    // does not start the drop.
    board->beTread(rider, false);  // standing without landing starts nothing
    run(0.5f);
    EXPECT_FLOAT_EQ(board->getPositionY(), 200);

    board->beTread(rider, true);
    run(1);
    EXPECT_NEAR(board->getPositionY(), 0, 0.5);  // 200 per second, carrying the rider
    EXPECT_NEAR(rider->getPositionY(), 30, 0.5);

    rider->setPositionY(rider->getPositionY() + 10);  // jumps off
    run(0.5f);
    EXPECT_FALSE(board->isDropping());
    const float stopped = board->getPositionY();
    // The board may fall for one more frame before it notices the jump, 200 / 60 = about 3.3
    // units, hence the tolerance of 4.
    EXPECT_NEAR(stopped, 0, 4);

    // A drop that ended because the lander left can start again with a new landing; after hold()
    // the board stays where it is even with a lander on it.
    board->beTread(standOn(board), true);
    run(0.5f);
    EXPECT_NEAR(board->getPositionY(), stopped - 100, 0.5);
    board->hold();
    run(1);
    EXPECT_NEAR(board->getPositionY(), stopped - 100, 0.5);
}

TEST_F(FootBoardTest, DropLastsAsLongAsTheLanderStaysEvenWhenAnEarlierRiderLeaves) {
    FootBoard* board = addBoard(6);
    // The offsets put both nodes fully on the board, at x 460 to 480 and 520 to 540, so neither is
    // dropped for standing over the side.
    engine::Node* first = standOn(board, -30);
    engine::Node* lander = standOn(board, 30);
    board->beTread(first, false);
    board->beTread(lander, true);
    run(0.25f);
    first->setPositionY(first->getPositionY() + 20);  // the earlier one jumps away
    run(0.25f);
    EXPECT_TRUE(board->isDropping());
    // Two runs of 0.25 s at 200 per second make 100 units, so the drop did not pause when the
    // first rider left.
    EXPECT_NEAR(board->getPositionY(), 100, 0.5);
    lander->setPositionY(lander->getPositionY() + 20);
    run(kDt);
    EXPECT_FALSE(board->isDropping());
}

TEST_F(FootBoardTest, VanishingBoardGoesOnceThreeSecondsAfterTheFirstLanding) {
    FootBoard* board = addBoard(7);
    engine::Node* rider = standOn(board);
    board->beTread(rider, true);
    run(1);
    // A second landing must not restart the countdown: the board is still there at 2.95 s and gone
    // at 3.05 s, where a restarted one would last until 4 s.
    board->beTread(rider, true);
    run(1.95f);
    EXPECT_EQ(fake.removedBoards, 0);
    run(0.1f);
    EXPECT_EQ(fake.removedBoards, 1);
    EXPECT_EQ(board->getParent(), nullptr);
    run(3);
    EXPECT_EQ(fake.removedBoards, 1);
}

TEST_F(FootBoardTest, HeldVanishingBoardStays) {
    FootBoard* board = addBoard(7);
    board->beTread(standOn(board), true);
    run(1);
    // Holding the board one second into the countdown cancels the removal, which would otherwise
    // come two seconds later.
    board->hold();
    run(3);
    EXPECT_EQ(fake.removedBoards, 0);
}

TEST_F(FootBoardTest, FadingBoardCannotBeLandedOnWhileFadedOut) {
    FootBoard* board = addBoard(8);
    engine::Node* rider = standOn(board);
    board->beTread(rider, true);
    // A hero box falling onto the top (210) in this frame.
    auto landing = [&] { return board->collisionCheck(490.0f, 510.0f, 208.0f, 248.0f, 0.0f, -5.0f); };
    run(7);
    EXPECT_EQ(board->getBoardOpacity(), 255);
    EXPECT_EQ(landing(), CollisionPair(COLLISION_NONE, COLLISION_BOTTOM));
    run(1.05f);
    EXPECT_EQ(board->getBoardOpacity(), 0);
    EXPECT_TRUE(board->getCarriedNodes().empty());  // the fade-out drops its riders
    EXPECT_EQ(landing(), CollisionPair());
    // This is 10.85 s after the landing. The board refuses landings for the whole time it is faded
    // out, not just at the moment the fade ends.
    run(2.8f);
    EXPECT_EQ(landing(), CollisionPair());  // still invisible
    run(1.2f);
    EXPECT_EQ(board->getBoardOpacity(), 255);  // faded in again at 12 s
    EXPECT_EQ(landing(), CollisionPair(COLLISION_NONE, COLLISION_BOTTOM));
}

TEST_F(FootBoardTest, SinkingBoardStopsTwoHundredBelowAndRisesBackWhenFree) {
    FootBoard* board = addBoard(9);
    engine::Node* hero = standOn(board);
    board->beTread(hero, true);
    run(0.5f);
    EXPECT_NEAR(board->getPositionY(), 100, 0.5);
    run(1);
    // The stop is exact, with no tolerance: the last step must be cut to the limit, since 1.5 s at
    // 200 per second would otherwise carry the board 300 down.
    EXPECT_FLOAT_EQ(board->getPositionY(), 0);  // 200 below its start, no further
    EXPECT_NEAR(hero->getPositionY(), 30, 1e-3);

    hero->setPositionY(hero->getPositionY() + 50);
    run(0.5f);
    // It rises at the same 200 per second, and the wide tolerance allows for the frame in which
    // the board first finds its rider gone.
    EXPECT_NEAR(board->getPositionY(), 100, 4);
    run(1);
    EXPECT_FLOAT_EQ(board->getPositionY(), 200);  // home, no higher
}

}  // namespace
