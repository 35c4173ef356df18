#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "game/autopilot/PlayDriver.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/hero/Hero.h"
#include "game/platform/PlatformHandler.h"
#include "game/platform/PlatformHost.h"
#include "game/platform/QZGameUtils.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/shell/MenuScene.h"
#include "game/shell/ReplayPlayer.h"
#include "game/ui/front/store/StoreItemView.h"
#include "game/ui/front/store/StoreLayer.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/PauseLayer.h"
#include "game/ui/game/ReliveLayer.h"
#include "game/world/MapPanel.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/OnStage.h"
#include "tests/support/StandInHost.h"
#include "tests/support/TempDir.h"

// Runs played as a window plays them, one after another in one session:
// frames of uneven length as the window's clock measures them, keys between
// frames, the window resized, the pause panel, the store, a video's reward
// arriving when the phone sends it, relives. Each run recorded must replay
// to its outcome.

namespace {

// The reward of a video watched to its end, from another thread.
void videoWatched() {
    std::thread([] { PlatformHandler::rewardAdFinished(true); }).join();
}

size_t countOf(const ReplayData& d, ReplayInput input) {
    return static_cast<size_t>(
        std::count_if(d.events.begin(), d.events.end(), [input](const ReplayEvent& e) { return e.input == input; }));
}

class ReplaySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        oldRoot = fu->getAssetRoot();
        fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        startFreshPlayer(data.file("UserDefault.xml"));
        auto host = std::make_unique<StandInHost>();
        ads = host.get();
        PlatformHandler::setHost(std::move(host));
        RunRecorder::getInstance()->setFinishedHandler(
            [this](std::shared_ptr<const ReplayData> run) { runs.push_back(std::move(run)); });
        director->reset();
        GameData::getInstance()->addGolds(100000);  // a player who can shop
        director->runWithScene(MenuScene::create());
        frames(30);
    }
    void TearDown() override {
        ReplayPlayer::getInstance()->stop();
        director->setFrameSize(1024, 768);
        RunRecorder::getInstance()->setFinishedHandler(nullptr);
        director->reset();
        endFreshPlayer();
        PlatformHandler::setHost(nullptr);
        fu->setAssetRoot(oldRoot);
    }

    // The window's frames: its driver's step for each, through the hook a replay being watched takes.
    void frames(int n) {
        for (int i = 0; i < n; ++i) director->stepFrame(PlayDriver::windowStep(shown_++));
    }
    void key(int code) {
        director->getEventDispatcher()->dispatchKey(code, true);
        director->getEventDispatcher()->dispatchKey(code, false);
    }
    void hold(int code, bool down) { director->getEventDispatcher()->dispatchKey(code, down); }

    // As the chapter map's play starts a run.
    void startMap(int map) {
        GameData::getInstance()->setMapIndex(map);
        GameLogic::getInstance()->gotoSceneById(SCENE_GAME);
        frames(2);
    }
    GameMainLayer* layer() const {
        GameScene* game = GameScene::peekInstance();
        return game ? game->getMainLayer() : nullptr;
    }
    Hero* hero() const {
        GameMainLayer* l = layer();
        return l && l->getMapPanel() ? l->getMapPanel()->getHero() : nullptr;
    }
    // Right arrow held, Space now and then, for n frames or until the hero is down.
    void runRight(int n, int jumpEvery) {
        hold(engine::KeyCode::RIGHT_ARROW, true);
        for (int i = 0; i < n; ++i) {
            if (jumpEvery > 0 && i % jumpEvery == jumpEvery - 1) key(engine::KeyCode::SPACE);
            frames(1);
            if (hero() && !hero()->isLive()) break;
        }
        hold(engine::KeyCode::RIGHT_ARROW, false);
    }
    // Escape once the hero is up and playing; the pause panel.
    PauseLayer* pause() {
        for (int i = 0; i < 600 && !(hero() && hero()->isLive() && !layer()->isLayerPaused()); ++i) frames(1);
        key(engine::KeyCode::BACK);
        frames(20);
        return onStage<PauseLayer>();
    }
    // Left from the pause panel, back to the menu for a while.
    void leave() {
        PauseLayer* panel = pause();
        ASSERT_NE(panel, nullptr);
        panel->onRestartCb(nullptr);
        frames(45);
    }

    // The headless check `cloudstep --headless --replay` makes, from the file's bytes too.
    static void expectReplays(const ReplayData& run) {
        std::string why;
        EXPECT_TRUE(ReplayPlayer::getInstance()->check(run, why)) << replayOutcomeLine(run) << ": " << why;
        ReplayData loaded;
        ASSERT_TRUE(loaded.decode(run.encode(), why)) << why;
        EXPECT_TRUE(ReplayPlayer::getInstance()->check(loaded, why)) << why;
    }

    engine::Director* director = engine::Director::getInstance();
    engine::FileUtils* fu = nullptr;
    std::string oldRoot;
    TempDir data;
    StandInHost* ads = nullptr;  // a phone's: a free-gold button, videos whose outcome the test sends
    std::vector<std::shared_ptr<const ReplayData>> runs;

private:
    long shown_ = 0;
};

// Seconds in the store, a prop and equipment bought and put on, a video from
// the pause panel whose reward comes once the run goes on.
TEST_F(ReplaySessionTest, StorePurchasesInAPauseAndAVideosRewardReplay) {
    startMap(0);
    runRight(60, 40);
    director->setFrameSize(1600, 900);  // the window maximised: the world keeps its view
    runRight(60, 40);
    PauseLayer* panel = pause();
    ASSERT_NE(panel, nullptr);
    panel->onStore(nullptr);
    frames(40);
    StoreLayer* store = onStage<StoreLayer>();
    ASSERT_NE(store, nullptr);
    GameData* player = GameData::getInstance();
    const int gold = player->getPlayerGold();
    store->onProp(nullptr);
    frames(10);
    store->onOperate(nullptr);  // a prop
    frames(90);  // checkpoints go by in the store
    EXPECT_LT(player->getPlayerGold(), gold);
    store->onWeapon(nullptr);
    frames(10);
    store->onOperate(nullptr);  // equipment bought,
    frames(70);
    store->onOperate(nullptr);  // and put on
    frames(70);
    EXPECT_EQ(player->getCurrentEquipment(), store->getSelectedItem());
    store->onReturn(nullptr);
    director->setFrameSize(1024, 768);
    frames(30);
    panel->onFreeGold(nullptr);
    EXPECT_EQ(ads->counts().rewardAds, 1);
    frames(60);
    panel->onPlayCb(nullptr);
    runRight(90, 35);
    const int beforeReward = player->getPlayerGold();
    videoWatched();  // the phone's answer comes with play going on
    runRight(200, 35);
    EXPECT_EQ(player->getPlayerGold(), beforeReward + QZGameUtils::kRewardGold);
    leave();

    ASSERT_EQ(runs.size(), 1u);
    const ReplayData& run = *runs[0];
    EXPECT_EQ(run.outcome.result, ReplayResult::Left);
    EXPECT_GT(run.steps.size(), 10u);  // the window's uneven frames
    auto resume = std::find_if(run.events.begin(), run.events.end(),
                               [](const ReplayEvent& e) { return e.input == ReplayInput::Resume; });
    ASSERT_NE(resume, run.events.end());
    // The purchases where the run had them, the reward when it came.
    const auto midPause = std::count_if(run.events.begin(), resume, [resume](const ReplayEvent& e) {
        return e.input == ReplayInput::PlayerData && e.frame < resume->frame;
    });
    EXPECT_GE(midPause, 2);
    EXPECT_TRUE(std::any_of(resume, run.events.end(), [&](const ReplayEvent& e) {
        return e.input == ReplayInput::PlayerData && e.frame > resume->frame &&
               e.player.gold == beforeReward + QZGameUtils::kRewardGold;
    }));
    expectReplays(run);
}

// Bought in the store, and the run left at once from the pause panel: no
// frame between, the outcome's gold is the purchase's.
TEST_F(ReplaySessionTest, APurchaseJustBeforeLeavingReplays) {
    startMap(0);
    runRight(60, 40);
    PauseLayer* panel = pause();
    ASSERT_NE(panel, nullptr);
    panel->onStore(nullptr);
    frames(40);
    StoreLayer* store = onStage<StoreLayer>();
    ASSERT_NE(store, nullptr);
    store->onProp(nullptr);
    frames(10);
    const int gold = GameData::getInstance()->getPlayerGold();
    store->onOperate(nullptr);
    store->onReturn(nullptr);
    panel->onRestartCb(nullptr);
    frames(10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_LT(runs[0]->outcome.gold, gold);
    expectReplays(*runs[0]);
}

// A run left part way into a second, the menu, then a run to its end with a
// relive bought and one refused: the second run's clock is its own.
TEST_F(ReplaySessionTest, ARunAfterOneLeftHasItsOwnClockThroughRelivesToItsEnd) {
    startMap(0);
    runRight(100, 40);
    leave();
    director->setFrameSize(1366, 768);  // a wider window: the next run is laid out for it
    frames(5);
    startMap(1);
    for (int lives = 0; lives < 20 && !onStage<GameOverLayer>(); ++lives) {
        runRight(3000, 0);
        frames(150);
        if (ReliveLayer* relive = onStage<ReliveLayer>()) {
            if (InGameData::getInstance()->reliveCount == 0) {
                relive->onReliveCb(nullptr);
            } else {
                relive->onCancelCb(nullptr);
            }
            frames(30);
        }
    }
    ASSERT_NE(onStage<GameOverLayer>(), nullptr);
    frames(60);

    ASSERT_EQ(runs.size(), 2u);
    const ReplayData& lost = *runs[1];
    EXPECT_EQ(lost.outcome.result, ReplayResult::Lost);
    EXPECT_EQ(lost.viewWidth, 1366);
    EXPECT_EQ(countOf(lost, ReplayInput::ReliveBought), 1u);
    EXPECT_EQ(countOf(lost, ReplayInput::ReliveRefused), 1u);
    // Watched at once from the game-over panel, in the window's frames: played to its end.
    GameOverLayer* over = onStage<GameOverLayer>();
    ASSERT_NE(over, nullptr);
    over->onWatchCb(nullptr);
    ReplayPlayer* watching = ReplayPlayer::getInstance();
    ASSERT_TRUE(watching->isActive());
    watching->setSpeed(4);
    for (int i = 0; i < 3000 && !watching->isFinished(); ++i) frames(1);
    EXPECT_TRUE(watching->isFinished());
    EXPECT_EQ(watching->getDivergence(), "");
    watching->leave();
    frames(3);
    // The check clears the window's scenes: last.
    for (const auto& run : runs) expectReplays(*run);
}

// Equipment put off and on again in the store during a pause: the hero takes
// only what he wears when play goes on, as the replay knows it. (Taken at
// once, the spare life of the talisman came back with it, and not in the replay.)
TEST_F(ReplaySessionTest, EquipmentChangedBackAndForthInAPauseReplays) {
    GameData* player = GameData::getInstance();
    player->unlockEquipment(0);
    player->unlockEquipment(2);
    player->setCurrentEquipment(2);  // a spare life, once in a while
    startMap(1);
    runRight(3000, 0);  // the spare life goes
    const int lives = InGameData::getInstance()->lives;
    PauseLayer* panel = pause();
    ASSERT_NE(panel, nullptr);
    panel->onStore(nullptr);
    frames(40);
    StoreLayer* store = onStage<StoreLayer>();
    ASSERT_NE(store, nullptr);
    store->onWeapon(nullptr);
    frames(60);
    for (int item : {0, 2}) {
        store->getItemView()->setItemSelected(item);
        frames(10);
        store->onOperate(nullptr);
        frames(70);
        EXPECT_EQ(player->getCurrentEquipment(), item);
    }
    store->onReturn(nullptr);
    frames(30);
    panel->onPlayCb(nullptr);
    runRight(3000, 0);
    frames(200);
    EXPECT_LT(InGameData::getInstance()->lives, lives);  // no spare life this time
    leave();
    ASSERT_EQ(runs.size(), 1u);
    expectReplays(*runs[0]);
}

}  // namespace
