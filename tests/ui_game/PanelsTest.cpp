#include "PlayFixture.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/PauseLayer.h"
#include "game/ui/game/ReliveLayer.h"
#include "game/ui/front/store/StoreLayer.h"
#include "engine/scene/LayerColor.h"

// The pause, relive and game-over panels as the run reaches them.

namespace {
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

// Adds the two starting points these tests share: a run that has just been lost and an exact gold
// balance.
class PanelTest : public PlayTest {
protected:
    // The hero lost its last life: the relive panel shows a second later.
    ReliveLayer* loseLife() {
        // Ends the run as lost without touching the hero's lives. The half second on top of the
        // delay gives the panel time to arrive, and callers check the result for null before using
        // it.
        game->gameover(false);
        seconds(GameScene::kReliveDelay + 0.5f);
        return onStage<ReliveLayer>();
    }
    void setGold(int gold) {
        GameData* gd = GameData::getInstance();
        // The balance is spent down to zero first, so the result is exactly the given amount
        // whatever the player held before.
        gd->spendGolds(gd->getPlayerGold());
        gd->addGolds(gold);
    }
};

// The passes share one run: buying the relive resumes play, which is what lets the next pass lose
// it again. The prices are 100, 200 and 300, so 10000 gold covers all three.
TEST_F(PanelTest, RelivePriceRisesWithEachRelive) {
    setGold(10000);
    for (int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        // From the second pass on, the count already holds this value from the relive just bought;
        // the first pass sets it to 0.
        InGameData::getInstance()->reliveCount = count;
        ReliveLayer* relive = loseLife();
        ASSERT_NE(relive, nullptr);
        const int price = (count + 1) * 100;
        EXPECT_EQ(ReliveLayer::getRelivePrice(), price);
        EXPECT_TRUE(contains(relive->getMessageLabel()->getString(), std::to_string(price)));
        EXPECT_TRUE(relive->getOkButton()->isEnabled());
        // Read before the tap, because the tap spends the price.
        const int gold = GameData::getInstance()->getPlayerGold();
        tapNode(relive->getOkButton());
        seconds(0.5f);
        EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold - price);
        EXPECT_EQ(InGameData::getInstance()->reliveCount, count + 1);
        EXPECT_EQ(onStage<ReliveLayer>(), nullptr);
        EXPECT_FALSE(layer->isLayerPaused());
        EXPECT_FALSE(BlurBgLayer::hasInstance());
    }
}

TEST_F(PanelTest, ReliveCannotBeBoughtWithTooLittleGold) {
    // 150 gold would pay the first price of 100 but not the second: with one relive behind it the
    // run asks (1 + 1) * 100 = 200.
    setGold(150);
    InGameData::getInstance()->reliveCount = 1;
    ReliveLayer* relive = loseLife();
    ASSERT_NE(relive, nullptr);
    EXPECT_FALSE(relive->getOkButton()->isEnabled());
    // Tapping the disabled button must change nothing: the gold stays, the panel stays up and the
    // world stays stopped.
    tapNode(relive->getOkButton());
    seconds(0.5f);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 150);
    EXPECT_NE(onStage<ReliveLayer>(), nullptr);
    EXPECT_TRUE(layer->isLayerPaused());
}

TEST_F(PanelTest, TimeCountStopsWhileTheRelivePanelIsUp) {
    InGameData* run = InGameData::getInstance();
    const int start = run->timeCount;
    seconds(2);
    EXPECT_EQ(run->timeCount, start + 2);
    game->gameover(false);
    seconds(0.9f);  // the world and the clock run on for a second
    EXPECT_FALSE(layer->isLayerPaused());
    ReliveLayer* relive = nullptr;
    // 0.9 s and 0.3 s make 1.2 s since the loss, just past the delay, so the two checks sit on
    // either side of the panel's arrival.
    seconds(0.3f);
    relive = onStage<ReliveLayer>();
    ASSERT_NE(relive, nullptr);
    EXPECT_TRUE(layer->isLayerPaused());
    EXPECT_TRUE(BlurBgLayer::hasInstance());
    // Taken once the panel is up, so a tick of the clock during the delay does not upset the
    // comparison.
    const int frozen = run->timeCount;
    seconds(3);
    EXPECT_EQ(run->timeCount, frozen);
    // The relive costs gold, so the balance is filled before the callback is called directly
    // instead of through a tap.
    setGold(1000);
    relive->onReliveCb(nullptr);
    seconds(2);
    EXPECT_EQ(run->timeCount, frozen + 2);
}

// The panel is made by hand with false for a lost run, which skips the relive panel. The gold is a
// fifth of the score in whole numbers: 45 gives 9 and 0 gives 0, so the empty count is covered
// too.
TEST_F(PanelTest, LostRunBelowSixtyPointsEndsTheCountAtTheFirstTick) {
    for (int score : {45, 0}) {
        SCOPED_TRACE(score);
        InGameData::getInstance()->score = score;
        // Read again in each pass, since the pass before has already credited its gold.
        const int gold = GameData::getInstance()->getPlayerGold();
        GameOverLayer* over = GameOverLayer::create(false);
        ASSERT_NE(over, nullptr);
        over->showLayer();
        EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold + score / 5);  // credited at once
        // Four frames are about 0.067 s. Three would land right on 0.05 s, where rounding decides
        // whether the tick has come.
        frames(4);  // one tick of 0.05 s
        EXPECT_FALSE(over->isCounting());
        EXPECT_EQ(over->getScoreLabel()->getString(), std::to_string(score));
        EXPECT_EQ(over->getGoldLabel()->getString(), std::to_string(score / 5));
        EXPECT_EQ(over->getTotalLabel()->getString(), std::to_string(gold + score / 5));
        // Takes the panel off the stage so that the next score starts without it.
        over->removeFromParent();
    }
}

TEST_F(PanelTest, WonRunOnTheFirstMapCountsToItsBonusAndCreditsTheGoldAtOnce) {
    InGameData* run = InGameData::getInstance();
    run->score = 1234;
    run->timeCount = 3725;
    const int gold = GameData::getInstance()->getPlayerGold();
    game->gameover(true);
    GameOverLayer* over = onStage<GameOverLayer>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold + 1246);
    EXPECT_EQ(over->getTargetScore(), 6234);
    EXPECT_EQ(over->getTimeLabel()->getString(), "01:02:05");
    EXPECT_TRUE(layer->isLayerPaused());
    EXPECT_EQ(host->counts().interstitials, 1);
    seconds(1);
    EXPECT_TRUE(over->isCounting());
    const int midway = std::stoi(over->getScoreLabel()->getString());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 6234);
    seconds(3);
    EXPECT_FALSE(over->isCounting());
    EXPECT_EQ(over->getScoreLabel()->getString(), "6234");
    EXPECT_EQ(over->getGoldLabel()->getString(), "1246");
    EXPECT_EQ(over->getTotalLabel()->getString(), std::to_string(gold + 1246));
    // The clock stopped with the win.
    seconds(2);
    EXPECT_EQ(run->timeCount, 3725);
}

// The game ended while the results panel is up (killed, the power gone):
// what the run won is on disk all the same, for a won run and a lost one.
TEST_F(PanelTest, ARunsWinningsAreOnDiskOnceItEnds) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won);
        if (!won) {
            TearDown();
            SetUp();
        }
        InGameData::getInstance()->score = 1000;
        const int gold = GameData::getInstance()->getPlayerGold();
        if (won) {
            GameData::getInstance()->unlockNextMap();  // as the end boss does
            game->gameover(true);
        } else {
            ReliveLayer* relive = loseLife();
            ASSERT_NE(relive, nullptr);
            relive->onCancelCb(nullptr);
            seconds(0.5f);
        }
        GameOverLayer* over = onStage<GameOverLayer>();
        ASSERT_NE(over, nullptr);
        const int expected = gold + over->getTargetScore() / 5;
        EXPECT_EQ(GameData::getInstance()->getPlayerGold(), expected);
        seconds(0.5f);
        // Nothing more happens: the process ends here, and a new one reads the disk.
        engine::UserDefault::getInstance()->waitForWrites();
        scene = nullptr;
        director()->reset();
        GameData::releaseInstance();
        engine::UserDefault::resetInstance();
        engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
        EXPECT_EQ(GameData::getInstance()->getPlayerGold(), expected);
        if (won) {
            EXPECT_FALSE(GameData::getInstance()->isMapLocked(1));
        }
    }
}

// A won map and a lost run do not look alike: the results panel says which,
// in every language, above its rows and inside its frame.
TEST_F(PanelTest, TheResultsPanelIsHeadedMapClearedOrRunOver) {
    auto box = [](const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    for (const char* lang : {"en", "fr", "ja", "ko", "ru", "zh"}) {
        engine::setCurrentLanguageOverride(lang);
        QZTextManager::getInstance()->loadQZStringData();
        for (bool won : {true, false}) {
            SCOPED_TRACE(std::string(lang) + (won ? " won" : " lost"));
            GameOverLayer* over = GameOverLayer::create(won);
            ASSERT_NE(over, nullptr);
            over->showLayer();
            seconds(0.5f);
            const engine::Label* heading = over->getHeadingLabel();
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->getString(),
                      QZTextManager::getInstance()->getStringByName(won ? "gameover_won" : "gameover_lost"));
            EXPECT_FALSE(heading->getString().empty());
            const engine::Rect h = box(heading), panel = box(heading->getParent()), score = box(over->getScoreLabel());
            EXPECT_GE(h.getMinX(), panel.getMinX());
            EXPECT_LE(h.getMaxX(), panel.getMaxX());
            EXPECT_LE(h.getMaxY(), panel.getMaxY());
            EXPECT_GE(h.getMinY(), score.getMaxY());
            over->removeFromParent();
        }
    }
    engine::setCurrentLanguageOverride("en");
    QZTextManager::getInstance()->loadQZStringData();
    EXPECT_NE(GameOverLayer::create(true)->getHeadingLabel()->getString(),
              GameOverLayer::create(false)->getHeadingLabel()->getString());
}

TEST_F(PanelTest, TimeShowsHoursMinutesAndSeconds) {
    // 3725 is 3600 + 2 * 60 + 5, which fills all three fields; 0 and 59 check the padding with
    // zeros.
    EXPECT_EQ(GameOverLayer::formatTime(3725), "01:02:05");
    EXPECT_EQ(GameOverLayer::formatTime(0), "00:00:00");
    EXPECT_EQ(GameOverLayer::formatTime(59), "00:00:59");
}

TEST_F(PanelTest, BackIsPlayOnPauseCancelOnReliveAndContinueOnGameOver) {
    // No panel: Back pauses.
    pressBack();
    PauseLayer* pause = onStage<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(layer->isLayerPaused());
    EXPECT_TRUE(BlurBgLayer::hasInstance());
    // Back on the pause panel is Play.
    pressBack();
    EXPECT_EQ(onStage<PauseLayer>(), nullptr);
    EXPECT_FALSE(layer->isLayerPaused());
    EXPECT_FALSE(BlurBgLayer::hasInstance());

    // Back on the relive panel is Cancel: the game-over panel of a lost run follows.
    InGameData::getInstance()->score = 300;
    ASSERT_NE(loseLife(), nullptr);
    seconds(FocusGroup::kAnswerQuiet);  // the panel takes no key until it has been still a moment
    pressBack();
    seconds(0.5f);
    EXPECT_EQ(onStage<ReliveLayer>(), nullptr);
    GameOverLayer* over = onStage<GameOverLayer>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getTargetScore(), 300);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    // Back on the game-over panel is Continue: the run is left for the chapter map.
    pressBack();
    EXPECT_NE(dynamic_cast<ChapterScene*>(director()->getNextScene()), nullptr);
    EXPECT_EQ(GameScene::peekInstance(), nullptr);
    EXPECT_FALSE(BlurBgLayer::hasInstance());
}

TEST_F(PanelTest, PausePanelShowsTheRunAndLeavesForTheMenu) {
    InGameData* run = InGameData::getInstance();
    run->score = 777;
    setRun(2, 17);
    layer->onPauseCb(nullptr);
    PauseLayer* pause = onStage<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getScoreLabel()->getString(), "777");
    EXPECT_EQ(pause->getShellsLabel()->getString(), "17");
    EXPECT_NE(pause->getFreeGoldButton(), nullptr);
    // Headless the snapshot has no pixels but still covers the window, over the world.
    ASSERT_TRUE(BlurBgLayer::hasInstance());
    BlurBgLayer* snapshot = BlurBgLayer::getInstance();
    EXPECT_EQ(snapshot->getParent(), layer);
    engine::Node* picture = snapshot->getChildByTag(BlurBgLayer::kSnapshotTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize().width, win().width);
    EXPECT_EQ(picture->getContentSize().height, win().height);
    seconds(0.5f);
    // The panel has slid to the middle of the window.
    const engine::Vec2 mid = centreOf(pause->getPanel());
    EXPECT_NEAR(mid.x, win().width / 2, 1);
    EXPECT_NEAR(mid.y, win().height / 2, 1);
    // The clock keeps counting through a pause; the world does not move.
    const int time = run->timeCount;
    const engine::Vec2 at = hero->getPosition();
    seconds(2);
    EXPECT_EQ(run->timeCount, time + 2);
    EXPECT_EQ(hero->getPosition(), at);

    tapNode(pause->getFreeGoldButton());
    EXPECT_EQ(host->counts().rewardAds, 1);
    tapNode(pause->getRestartButton());
    EXPECT_NE(dynamic_cast<MenuScene*>(director()->getNextScene()), nullptr);
    EXPECT_EQ(GameScene::peekInstance(), nullptr);
}

TEST_F(PanelTest, StoreFromThePausePanelReturnsToIt) {
    layer->onPauseCb(nullptr);
    PauseLayer* pause = onStage<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    seconds(0.5f);
    tapNode(pause->getStoreButton());
    seconds(0.5f);
    StoreLayer* store = onStage<StoreLayer>();
    ASSERT_NE(store, nullptr);
    // The pause panel stays on the stage under the store, with its dimming hidden and its body
    // moved below the bottom edge, where y is negative.
    EXPECT_FALSE(pause->getDimLayer()->isVisible());
    EXPECT_LT(centreOf(pause->getPanel()).y, 0);
    pressBack();  // the store is on top: it closes
    seconds(1);
    EXPECT_EQ(onStage<StoreLayer>(), nullptr);
    // Compares pointers: the same pause panel must come back, not a new one opened in its place.
    ASSERT_EQ(onStage<PauseLayer>(), pause);
    EXPECT_TRUE(pause->getDimLayer()->isVisible());
    EXPECT_NEAR(centreOf(pause->getPanel()).y, win().height / 2, 1);
}
