// Streaming through the panel: pieces dropped behind the view, boss pieces
// holding the stream, boss deaths.
#include "engine/scene/LayerColor.h"
#include "engine/scene/loop/Director.h"
#include "game/bosses/BaseBoss.h"
#include "game/enemies/BaseNpc.h"
#include "game/level/MapData.h"
#include "game/world/CustomBlock.h"
#include "game/world/FootBoard.h"
#include "game/world/MapAdorment.h"
#include "game/world/MovingProp.h"
#include "game/world/PropEntity.h"
#include "tests/mappanel/PanelFixture.h"

namespace {

const std::string kFloor(30, '#');

PieceSpec flatPiece(std::vector<std::string> nodes = {}, bool boss = false) {
    PieceSpec p;
    p.rows = {kFloor};
    p.nodes = std::move(nodes);
    p.boss = boss;
    return p;
}

// The sizes matter to the blood bar test: the middle frame is 10 wide, so its scale times 10 is
// the width drawn.
std::vector<PanelTest::Frame> bossBarFrames() {
    return {{"bloodpanel_bg.png", 60, 20}, {"bloodbar_mid.png", 10, 8}, {"bloodbar_pre.png", 4, 8},
            {"hero_2_head.png", 40, 40},   {"boss_0_0_head.png", 40, 40}};
}

// Black full-screen layers on the running scene.
int flashes() {
    // The flash hangs on the running scene and not on the panel, so the panel's own children would
    // not show it. Type and z-order must both match.
    int n = 0;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        if (dynamic_cast<engine::LayerColor*>(child) && child->getLocalZOrder() == MapPanel::kBossFlashZ) ++n;
    return n;
}

}  // namespace

class StreamTest : public PanelTest {
protected:
    // The hero walks the view forward, 25 points a frame (the view's limit).
    void driveView(int frames) {
        // The view rests when the hero stands 0.3 of the window width from its left edge, which in
        // map coordinates is 0.3w minus the map point's x. Putting him 25 beyond that anew before
        // each step keeps the view moving at its limit: 60 frames give 1500 points, or 30 columns
        // of 50.
        const float w = engine::Director::getInstance()->getWinSize().width;
        for (int i = 0; i < frames; ++i) {
            standAt(0.3f * w - panel->getMapPoint().x + 25, 50);
            step();
        }
    }
    int lineIndex() const { return GameMapHandler::getInstance()->getMaxLineIndexOnScreen(); }
    // A failed ASSERT in here leaves only this helper, and the calling test goes on. The 125 steps
    // are 2 s at 60 frames a second plus five to spare.
    void killBoss() {
        ASSERT_NE(panel->getBoss(), nullptr);
        panel->getBoss()->die(BaseBoss::kDieShot);
        stepFrames(125);  // the death takes 2 s
    }
};

TEST_F(StreamTest, ADroppedPieceTakesItsEntitiesButNotAMovingProp) {
    // Piece 0 holds one entity of every listed kind, all high above the path.
    startMap({flatPiece({levelNode(0, 5.5f, 8.5f, "block.png"), levelNode(1, 10.5f, 9.5f, "block.png"),
                         levelNode(13, 10.5f, 10.6f, "beetle_0.png", 11000), levelNode(5, 15.5f, 8.5f, "board.png"),
                         levelNode(11, 20.5f, 10.5f, "coin.png", 30000),
                         levelNode(18, 25.5f, 10.5f, "block.png", 0, "\"h\":2,\"i\":1")}),
              flatPiece(), flatPiece(), flatPiece(), flatPiece()},
             0, beetleFrames());
    ASSERT_EQ(panel->getAdornments().size(), 1u);
    const int endLine = GameMapHandler::getInstance()->getMapDatas().front()->endLineIndex;
    // Has to be read before driving, because the front of the list is another piece once piece 0
    // is dropped.
    const float x0 = GameMapHandler::getInstance()->getGridWidth() * static_cast<float>(endLine);
    // The reference held here keeps the prop valid for the checks at the end, even if the panel
    // lets go of it.
    engine::RefPtr<MovingProp> prop(MovingProp::create(30003));
    prop->setPosition(400, 500);  // at rest, out of the hero's way
    panel->addProp(prop.get());

    driveView(60);  // the whole of piece 0 is in view
    // These counts show that the entities did exist, without which the empty lists further down
    // would prove nothing.
    EXPECT_EQ(panel->getNpcs().size(), 1u);
    EXPECT_EQ(panel->getFootBoards().size(), 1u);
    EXPECT_EQ(panel->getStaticProps().size(), 1u);
    EXPECT_EQ(panel->getCustomBlocks().size(), 1u);

    // Up to the frame that drops piece 0; the prop is looked at in that frame.
    for (int i = 0; i < 200 && GameMapHandler::getInstance()->getMapDatas().front()->lineIndex == 0; ++i) driveView(1);
    // The loop also stops after 200 tries, so this tells a real drop from running out of frames.
    ASSERT_EQ(GameMapHandler::getInstance()->getMapDatas().front()->lineIndex, 30);
    // Generic because the lists hold different entity types. An empty list passes.
    auto allRightOf = [x0](const auto& list) {
        for (const auto* e : list)
            if (e->getPositionX() < x0) return false;
        return true;
    };
    EXPECT_TRUE(allRightOf(panel->getAdornments()));
    EXPECT_TRUE(allRightOf(panel->getBlocks()));
    EXPECT_TRUE(panel->getNpcs().empty());
    EXPECT_TRUE(panel->getFootBoards().empty());
    EXPECT_TRUE(panel->getStaticProps().empty());
    EXPECT_TRUE(panel->getCustomBlocks().empty());
    // The prop rests at x 400, well left of the cut at x0, so it would be gone if moving props
    // were dropped by position like the others.
    EXPECT_TRUE(panel->getMovingProps().contains(prop.get()));
    EXPECT_EQ(prop->getParent(), panel);
}

TEST_F(StreamTest, ABossPieceHoldsTheStreamUntilItsBossDies) {
    writeArmature("boss_0_0");
    startMap({flatPiece(), flatPiece({levelNode(17, 25.5f, 1.5f, "", 20001)}, true),
              flatPiece({levelNode(0, 5.5f, 5.5f, "block.png")})},
             0, bossBarFrames());
    driveView(150);
    ASSERT_NE(panel->getBoss(), nullptr);
    EXPECT_EQ(lineIndex(), 59);  // the boss piece's last column, and no further
    EXPECT_EQ(GameMapHandler::getInstance()->getPieceIndex(), 2);
    EXPECT_NE(panel->getActionByTag(MapPanel::kBossPropActionTag), nullptr);
    // The only decoration belongs to the third piece, so its absence shows that this piece has not
    // been streamed yet.
    EXPECT_EQ(panel->getAdornments().size(), 0u);

    killBoss();
    EXPECT_EQ(panel->getBoss(), nullptr);
    EXPECT_TRUE(GameMapHandler::getInstance()->isBossBeaten());
    EXPECT_EQ(panel->getActionByTag(MapPanel::kBossPropActionTag), nullptr);
    EXPECT_EQ(panel->getBossBloodBar(), nullptr);
    EXPECT_EQ(flashes(), 1);
    // Beating this boss frees the stream but does not finish the map, unlike the end boss in the
    // next test.
    EXPECT_TRUE(harness.getGameovers().empty());

    // Twenty frames are 500 points, or ten columns, enough to reach the decoration in column 60 +
    // 5.
    driveView(20);
    EXPECT_EQ(GameMapHandler::getInstance()->getPieceIndex(), 3);
    EXPECT_EQ(panel->getAdornments().size(), 1u);
    stepFrames(200);  // the flash is over after 3 s
    EXPECT_EQ(flashes(), 0);
}

TEST_F(StreamTest, TheEndBossWinsTheMap) {
    startMap({flatPiece({levelNode(17, 12.5f, 1.5f, "", 20002), levelNode(13, 6.5f, 1.5f, "beetle_0.png", 11000)}, true)},
             0, bossBarFrames());
    ASSERT_NE(panel->getBoss(), nullptr);
    // The boss node came after the beetle in the same call: the beetle is gone.
    EXPECT_TRUE(panel->getNpcs().empty());
    // Checked before the kill, so that the unlocking seen afterwards can only come from the win.
    ASSERT_TRUE(GameData::getInstance()->isMapLocked(1));
    killBoss();
    EXPECT_EQ(harness.getGameovers(), std::vector<bool>{true});
    EXPECT_FALSE(GameData::getInstance()->isMapLocked(1));
    EXPECT_TRUE(harness.isPaused());
    EXPECT_EQ(flashes(), 0);
}

TEST_F(StreamTest, TheBossBloodBarShrinksTowardItsRightEnd) {
    startMap({flatPiece({levelNode(17, 12.5f, 1.5f, "", 20002)}, true)}, 0, bossBarFrames());
    BaseBoss* boss = panel->getBoss();
    ASSERT_NE(boss, nullptr);
    engine::Node* bar = panel->getBossBloodBar();
    engine::Node* pre = panel->getBossBloodPre();
    ASSERT_NE(bar, nullptr);
    // The bar's parent is the play layer and not the panel, whose position changes as the view
    // scrolls.
    EXPECT_EQ(bar->getParent(), harness.getPlayLayer());
    const float w = panel->getBossBloodWidth();
    const float right = bar->getPositionX();
    EXPECT_FLOAT_EQ(pre->getPositionX(), right - w);
    EXPECT_FLOAT_EQ(bar->getScaleX() * 10, w);

    boss->beShoot();
    // Taken from the boss's own numbers, so the test does not depend on how much one shot costs.
    // With a share of 0.75 and a width of 100, the bar is drawn 75 wide and its front piece sits
    // 75 left of the fixed right end.
    const float share = static_cast<float>(boss->getBlood()) / static_cast<float>(boss->getMaxBlood());
    ASSERT_LT(share, 1);
    EXPECT_FLOAT_EQ(bar->getPositionX(), right);
    EXPECT_FLOAT_EQ(bar->getScaleX() * 10, w * share);
    EXPECT_FLOAT_EQ(pre->getPositionX(), right - w * share);
}
