#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Version.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/autopilot/PlayDriver.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/enemies/NpcTable.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextManager.h"
#include "game/hero/Hero.h"
#include "game/level/LevelCatalog.h"
#include "game/level/MapFacts.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/shell/MenuScene.h"
#include "game/shell/ReplayPlayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/MenuLayer.h"
#include "game/ui/front/ReplayListLayer.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/PauseLayer.h"
#include "game/ui/game/ReliveLayer.h"
#include "game/ui/game/ReplayLayer.h"
#include "game/world/MapPanel.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/OnStage.h"
#include "tests/support/TempDir.h"

namespace {

size_t countOf(const ReplayData& d, ReplayInput input) {
    return static_cast<size_t>(
        std::count_if(d.events.begin(), d.events.end(), [input](const ReplayEvent& e) { return e.input == input; }));
}

// The real map 0 and art, fresh player data in a temporary settings file.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        oldRoot = fu->getAssetRoot();
        fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        startFreshPlayer(data.file("UserDefault.xml"));
    }
    void TearDown() override {
        driver.stop();
        endFreshPlayer();
        fu->setAssetRoot(oldRoot);
    }

    void pauseFor(int frames) {
        driver.getLayer()->onPauseCb(nullptr);
        for (int i = 0; i < frames; ++i) driver.step(PlayerInput());
    }

    // A player's run of map 0: running and stopping, jumps, shots, props,
    // a pause with a purchase in the store, and the run left from the pause panel.
    ReplayData playAndLeave() {
        EXPECT_TRUE(driver.start(0, 5));
        for (int f = 0; f < 1500; ++f) {
            PlayerInput in;
            in.direction = f % 300 < 220 ? MOVE_RIGHT : f % 300 < 260 ? MOVE_LEFT : MOVE_NONE;
            in.jump = f % 45 == 0;
            in.shoot = f % 100 == 0;
            in.addShell = f == 200;
            in.invincible = f == 400;
            driver.step(in);
            if (f == 700) {
                pauseFor(40);
                // The store in the pause: a purchase, and twinkles that draw random numbers.
                GameData::getInstance()->purchasePropByIndex(4);
                for (int i = 0; i < 5; ++i) engine::Random::rand();
                PauseLayer* pause = onStage<PauseLayer>();
                EXPECT_NE(pause, nullptr);
                if (pause) pause->onPlayCb(nullptr);
            }
        }
        pauseFor(10);
        if (PauseLayer* pause = onStage<PauseLayer>()) pause->onRestartCb(nullptr);
        const ReplayData* run = RunRecorder::getInstance()->getLastRun();
        EXPECT_NE(run, nullptr);
        ReplayData copy = run ? *run : ReplayData();
        driver.stop();
        return copy;
    }

    engine::FileUtils* fu = nullptr;
    std::string oldRoot;
    TempDir data;
    PlayDriver driver;
};

TEST_F(ReplayTest, APlayersRunReplaysToTheSameWorld) {
    const ReplayData run = playAndLeave();
    EXPECT_EQ(run.map, 0);
    EXPECT_EQ(run.seed, 5u);
    EXPECT_EQ(run.outcome.result, ReplayResult::Left);
    EXPECT_EQ(run.frames, 1551u);  // the start frame, 1500 played, 50 paused
    EXPECT_EQ(run.checks.size(), run.frames / ReplayData::kCheckEvery);
    EXPECT_EQ(countOf(run, ReplayInput::Pause), 2u);
    EXPECT_EQ(countOf(run, ReplayInput::Resume), 1u);
    // The resume's, and one after each prop used: play's own change is noted as any other.
    EXPECT_EQ(countOf(run, ReplayInput::PlayerData),
              1u + countOf(run, ReplayInput::AddShell) + countOf(run, ReplayInput::Invincible));
    EXPECT_EQ(countOf(run, ReplayInput::AddShell), 1u);
    EXPECT_GE(countOf(run, ReplayInput::Jump), 30u);
    EXPECT_EQ(countOf(run, ReplayInput::Leave), 1u);

    std::string why;
    EXPECT_TRUE(ReplayPlayer::getInstance()->check(run, why)) << why;
    EXPECT_FALSE(GameData::isSandboxed());
    // Played back from its file too.
    ReplayData loaded;
    ASSERT_TRUE(loaded.decode(run.encode(), why)) << why;
    EXPECT_TRUE(ReplayPlayer::getInstance()->check(loaded, why)) << why;
}

TEST_F(ReplayTest, ARunThatNoLongerPlaysTheSameIsCaught) {
    const ReplayData run = playAndLeave();
    // As an older build's jump that this one would not make.
    ReplayData changed = run;
    auto jump = std::find_if(changed.events.begin(), changed.events.end(),
                             [](const ReplayEvent& e) { return e.input == ReplayInput::Jump && e.frame > 300; });
    ASSERT_NE(jump, changed.events.end());
    changed.events.erase(jump);
    std::string why;
    EXPECT_FALSE(ReplayPlayer::getInstance()->check(changed, why));
    EXPECT_NE(why.find("differs from the recording"), std::string::npos) << why;

    // Another outcome than the recorded one, with the same world: caught at the end.
    changed = run;
    changed.outcome.score += 50;
    EXPECT_FALSE(ReplayPlayer::getInstance()->check(changed, why));
    EXPECT_NE(why.find("the outcome differs"), std::string::npos) << why;

    // A run recorded as longer than it plays.
    changed = run;
    changed.events.pop_back();  // no Leave: the run does not end where it should
    EXPECT_FALSE(ReplayPlayer::getInstance()->check(changed, why));
    EXPECT_NE(why.find("had not ended"), std::string::npos) << why;
}

// A run this very build recorded that does not play as recorded is the game's
// fault, and said so; a run of another build or version may be of other levels.
TEST_F(ReplayTest, AMismatchSaysWhichBuildRecordedTheRun) {
    ReplayData run = playAndLeave();
    EXPECT_EQ(run.build, ReplayData::thisBuild());
    EXPECT_EQ(run.version(), CLOUDSTEP_VERSION);
    EXPECT_GT(run.build.size(), run.version().size() + 1);  // and the build's id
    // As a fault of this build would show: a jump the world no longer makes the same.
    run.events.erase(std::find_if(run.events.begin(), run.events.end(),
                                  [](const ReplayEvent& e) { return e.input == ReplayInput::Jump && e.frame > 300; }));
    std::string why;
    ASSERT_FALSE(ReplayPlayer::getInstance()->check(run, why));
    const std::string version = CLOUDSTEP_VERSION;
    struct Case {
        std::string build, says, never, key;
    };
    const Case cases[] = {
        {run.build, "this run no longer matches its recording, though this very build", "levels or rules",
         "replay_diverged_same_build"},
        {version + "+000000000000", "recorded by another build of cloudstep " + version, "this very build",
         "replay_diverged"},
        {version, "recorded by another build of cloudstep " + version, "this very build", "replay_diverged"},
        {"0.0.1", "recorded by cloudstep 0.0.1 (this is " + ReplayData::thisBuild() + "), whose levels or rules",
         "this very build", "replay_diverged"},
    };
    for (const Case& c : cases) {
        ReplayData from = run;
        from.build = c.build;
        const std::string line = replayMismatchLine(from, why);
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_NE(line.find(why), std::string::npos) << line;
        EXPECT_EQ(line.find(c.never), std::string::npos) << line;
        EXPECT_EQ(replayMismatchTextKey(from), c.key) << c.build;
    }
    const std::string same = QZTextManager::getInstance()->getStringByName("replay_diverged_same_build");
    EXPECT_NE(same.find("very build recorded this run"), std::string::npos) << same;
    EXPECT_EQ(same.find("version of the game"), std::string::npos) << same;
}

TEST_F(ReplayTest, WatchingLeavesTheSaveFileAsItWas) {
    const auto run = std::make_shared<const ReplayData>(playAndLeave());
    GameData* own = GameData::getInstance();
    own->saveData();
    ASSERT_TRUE(engine::UserDefault::getInstance()->waitForWrites());
    const std::string before = data.read("UserDefault.xml");
    ASSERT_FALSE(before.empty());
    const int gold = own->getPlayerGold(), props = own->getPropCountByIndex(1);

    engine::Director* director = engine::Director::getInstance();
    ReplayPlayer* player = ReplayPlayer::getInstance();
    ASSERT_TRUE(player->watch(run, ReplayPlayer::Return::Menu));
    ASSERT_TRUE(player->isActive());
    // The stand-in plays the recorded props and gold, not the player's.
    EXPECT_TRUE(GameData::isSandboxed());
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), run->player.gold);
    player->setSpeed(4);
    for (int i = 0; i < 2000 && !player->isFinished(); ++i) director->stepFrame(1.0f / 60);
    EXPECT_TRUE(player->isFinished());
    EXPECT_EQ(player->getDivergence(), "");
    player->leave();
    for (int i = 0; i < 3; ++i) director->stepFrame(1.0f / 60);

    EXPECT_FALSE(player->isActive());
    EXPECT_FALSE(GameData::isSandboxed());
    EXPECT_EQ(GameData::getInstance(), own);
    EXPECT_EQ(own->getPlayerGold(), gold);
    EXPECT_EQ(own->getPropCountByIndex(1), props);
    own->saveData();  // whatever the game saves next, it saves what was there
    ASSERT_TRUE(engine::UserDefault::getInstance()->waitForWrites());
    EXPECT_EQ(data.read("UserDefault.xml"), before);
    EXPECT_EQ(GameScene::peekInstance(), nullptr);
}

TEST_F(ReplayTest, ARunCutShortByClosingTheGameStillReplays) {
    ASSERT_TRUE(driver.start(1, 9));
    PlayerInput in;
    for (int f = 0; f < 300; ++f) {
        in.direction = f < 200 ? MOVE_RIGHT : MOVE_LEFT;
        in.jump = f % 50 == 10;
        driver.step(in);
    }
    driver.stop();  // the play scene goes, as when the window closes
    const ReplayData* run = RunRecorder::getInstance()->getLastRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->map, 1);
    EXPECT_EQ(run->outcome.result, ReplayResult::Left);
    std::string why;
    EXPECT_TRUE(ReplayPlayer::getInstance()->check(*run, why)) << why;
}

// The player's own keys and touches, through the event dispatcher as the
// window delivers them, between frames of a play scene started as the chapter
// map starts one.
TEST_F(ReplayTest, KeysAndTouchesAsTheWindowDeliversThemReplay) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    GameData::getInstance()->setMapIndex(0);
    GameLogic::getInstance()->gotoSceneById(SCENE_GAME);
    engine::Scene* scene = GameScene::peekInstance();
    ASSERT_NE(scene, nullptr);
    engine::EventDispatcher* events = director->getEventDispatcher();
    auto frames = [director](int n) {
        for (int i = 0; i < n; ++i) director->mainLoop(1.0f / 60);
    };
    auto touch = [events](engine::TouchPhase phase, float x, float y) {
        engine::RefPtr<engine::Touch> finger(new engine::Touch(3, engine::Vec2(x, y)));
        finger->release();
        events->dispatchTouches(phase, {finger.get()});
    };
    frames(60);
    events->dispatchKey(engine::KeyCode::RIGHT_ARROW, true);
    frames(90);
    events->dispatchKey(engine::KeyCode::SPACE, true);
    events->dispatchKey(engine::KeyCode::SPACE, false);
    frames(40);
    events->dispatchKey(engine::KeyCode::LEFT_ARROW, true);  // both held: the last pressed steers
    frames(30);
    events->dispatchKey(engine::KeyCode::LEFT_ARROW, false);
    frames(30);
    events->dispatchKey(engine::KeyCode::RIGHT_ARROW, false);
    frames(20);
    touch(engine::TouchPhase::BEGAN, 250, 140);  // right of the stick's centre
    frames(80);
    touch(engine::TouchPhase::ENDED, 250, 140);
    frames(30);
    events->dispatchKey(engine::KeyCode::NUM_3, true);  // a prop by key
    frames(30);
    director->reset();
    GameScene::releaseInstance();

    const ReplayData* run = RunRecorder::getInstance()->getLastRun();
    ASSERT_NE(run, nullptr);
    EXPECT_GE(countOf(*run, ReplayInput::Keys), 4u);
    EXPECT_GE(countOf(*run, ReplayInput::StickRight), 2u);
    EXPECT_GE(countOf(*run, ReplayInput::StickRelease), 2u);
    EXPECT_EQ(countOf(*run, ReplayInput::Jump), 1u);
    EXPECT_EQ(countOf(*run, ReplayInput::AddShell), 1u);
    std::string why;
    EXPECT_TRUE(ReplayPlayer::getInstance()->check(*run, why)) << why;
}

// Back in a replay chosen on the replay list leads to the list again (at the
// page it was chosen on); one started elsewhere leads where it always did.
TEST_F(ReplayTest, BackInAReplayFromTheListGoesBackToTheList) {
    const std::string oldWritable = fu->getWritablePath();
    fu->setWritablePath(data.path() + "/");
    const ReplayData run = playAndLeave();
    ASSERT_TRUE(ReplayStore().keep(run));
    engine::Director* director = engine::Director::getInstance();
    ReplayPlayer* player = ReplayPlayer::getInstance();
    auto listOnStage = [director] {
        engine::Scene* scene = director->getRunningScene();
        if (!scene) return false;
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<ReplayListLayer*>(child)) return true;
        return false;
    };
    auto back = [director] {
        director->getEventDispatcher()->dispatchKey(engine::KeyCode::BACK, true);
        director->stepFrame(1.0f / 60);
        director->getEventDispatcher()->dispatchKey(engine::KeyCode::BACK, false);
        for (int i = 0; i < 10; ++i) director->stepFrame(1.0f / 60);
    };

    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
    director->stepFrame(1.0f / 60);
    auto* menu = dynamic_cast<MenuScene*>(director->getRunningScene());
    ASSERT_NE(menu, nullptr);
    menu->getMenuLayer()->onReplays(nullptr);
    director->stepFrame(1.0f / 60);
    ReplayListLayer* list = onStage<ReplayListLayer>();
    ASSERT_NE(list, nullptr);
    list->onRowCb(0);
    for (int i = 0; i < 30 && !dynamic_cast<GameScene*>(director->getRunningScene()); ++i) director->stepFrame(1.0f / 60);
    ASSERT_TRUE(player->isActive());
    for (int i = 0; i < 60; ++i) director->stepFrame(1.0f / 60);
    back();
    EXPECT_FALSE(player->isActive());
    EXPECT_NE(dynamic_cast<MenuScene*>(director->getRunningScene()), nullptr);
    EXPECT_TRUE(listOnStage());

    // Started from elsewhere (the results panel's "watch this run", the menu's demo): as before.
    for (ReplayPlayer::Return to : {ReplayPlayer::Return::Menu, ReplayPlayer::Return::Chapter}) {
        ASSERT_TRUE(player->watch(std::make_shared<const ReplayData>(run), to));
        for (int i = 0; i < 60; ++i) director->stepFrame(1.0f / 60);
        ASSERT_TRUE(player->isActive());
        back();
        EXPECT_FALSE(player->isActive());
        if (to == ReplayPlayer::Return::Menu)
            EXPECT_NE(dynamic_cast<MenuScene*>(director->getRunningScene()), nullptr);
        else
            EXPECT_NE(dynamic_cast<ChapterScene*>(director->getRunningScene()), nullptr);
        EXPECT_FALSE(listOnStage());
    }
    fu->setWritablePath(oldWritable);
}

TEST_F(ReplayTest, TheListShowsTheBestRunsThenTheLastOnes) {
    TempDir folder;
    ReplayStore store(folder.path());
    auto run = [](int map, ReplayResult result, int score) {
        ReplayData d;
        d.map = map;
        d.frames = 3000;
        d.steps = {{0, 1.0f / 60}};
        d.checks.assign(d.frames / ReplayData::kCheckEvery, 0);
        d.outcome.result = result;
        d.outcome.score = score;
        return d;
    };
    store.keep(run(0, ReplayResult::Won, 4700));
    store.keep(run(2, ReplayResult::Lost, 150));
    for (int i = 0; i < 6; ++i) store.keep(run(1, ReplayResult::Left, i));

    ReplayListLayer* list = ReplayListLayer::create(folder.path());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getEntryCount(), 9u);  // map 0's best, then 8 runs
    // Keys and the gamepad reach the rows, the page arrows and close.
    ASSERT_NE(list->getFocus(), nullptr);
    EXPECT_EQ(list->getFocus()->getEntryCount(), ReplayListLayer::kRowsPerPage + 3);
    const std::vector<ReplayStore::Entry> entries = store.list();
    EXPECT_EQ(ReplayListLayer::rowText(entries[0]), "Best  Flower-Fruit Mountain: won in 0:50, score 4700");
    EXPECT_EQ(ReplayListLayer::rowText(entries[8]), "Flower-Fruit Mountain: won in 0:50, score 4700");
    EXPECT_EQ(ReplayListLayer::rowText(entries[7]), "Dragon King's Palace: lost after 0:50, score 150");
    // Six rows a page: two pages, the second with the oldest three.
    EXPECT_EQ(list->getRows()->getChildrenCount(), static_cast<size_t>(ReplayListLayer::kRowsPerPage));
    list->onPageCb(1);
    EXPECT_EQ(list->getPage(), 1);
    EXPECT_EQ(list->getRows()->getChildrenCount(), 3u);
    FocusGroup::setKeyMode(false);
    list->onPageCb(0);
    EXPECT_EQ(list->getStatus()->getString(), "Tap or click a run to watch it. Page 2 of 2");
    list->onPageCb(1);  // no page 3
    EXPECT_EQ(list->getPage(), 1);
    // A keyboard or gamepad player is told the keys, not to tap.
    FocusGroup::setKeyMode(true);
    list->onPageCb(0);
    EXPECT_EQ(list->getStatus()->getString(), "Arrows and Enter, or a click: watch a run. Page 2 of 2");
    // On the panel's red the line is light with a dark edge, not brown on red.
    const engine::Color4B ink = list->getStatus()->getTextColor();
    EXPECT_GT(0.3 * ink.r + 0.59 * ink.g + 0.11 * ink.b, 200);
    EXPECT_GT(list->getStatus()->getOutlineSize(), 0);

    TempDir empty;
    ReplayListLayer* none = ReplayListLayer::create(empty.path());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getStatus()->getString(), "No runs recorded yet. Play a map and it will be here!");
}

// The window goes away while the hero is down: the pause comes inside a later
// frame, once he is back. The replay asks for it the same way.
TEST_F(ReplayTest, APauseAskedForDuringADeathReplays) {
    ASSERT_TRUE(driver.start(0, 2));
    PlayerInput right;
    right.direction = MOVE_RIGHT;
    int f = 0;
    // Running into what comes, jumping now and then over walls, until a hit.
    while (f < 6000 && driver.getHero()->isLive()) {
        PlayerInput in = right;
        in.jump = f % 90 == 0;
        driver.step(in);
        ++f;
    }
    ASSERT_FALSE(driver.getHero()->isLive()) << "no death on the way";
    GameMainLayer* layer = driver.getLayer();
    layer->requestPause();
    EXPECT_TRUE(layer->isPauseRequested());
    for (int i = 0; i < 400 && !onStage<PauseLayer>(); ++i) driver.step(PlayerInput());
    PauseLayer* pause = onStage<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    for (int i = 0; i < 30; ++i) driver.step(PlayerInput());
    pause->onPlayCb(nullptr);
    for (int i = 0; i < 120; ++i) driver.step(right);
    driver.stop();

    const ReplayData* run = RunRecorder::getInstance()->getLastRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(countOf(*run, ReplayInput::PauseRequest), 1u);
    EXPECT_EQ(countOf(*run, ReplayInput::Pause), 0u);  // it came inside a frame
    EXPECT_EQ(run->outcome.deaths, 1u);
    std::string why;
    EXPECT_TRUE(ReplayPlayer::getInstance()->check(*run, why)) << why;
}

TEST_F(ReplayTest, TheGameOverPanelOffersTheRunJustPlayed) {
    ASSERT_TRUE(driver.start(0, 3));
    PlayerInput right;
    right.direction = MOVE_RIGHT;
    for (int i = 0; i < 120; ++i) driver.step(right);
    GameScene::peekInstance()->gameover(true);  // as the end boss falls
    GameOverLayer* over = onStage<GameOverLayer>();
    ASSERT_NE(over, nullptr);
    ASSERT_NE(over->getWatchButton(), nullptr);
    EXPECT_EQ(over->getFocus()->getEntryCount(), 2);  // continue, watch
    const ReplayData* run = RunRecorder::getInstance()->getLastRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->outcome.result, ReplayResult::Won);
    EXPECT_EQ(run->frames, 121u);

    over->onWatchCb(nullptr);
    ReplayPlayer* player = ReplayPlayer::getInstance();
    ASSERT_TRUE(player->isActive());
    EXPECT_EQ(player->getData(), run);
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 30; ++i) director->stepFrame(1.0f / 60);
    // A replay's own game-over panel offers no replay of the replay.
    EXPECT_TRUE(GameMainLayer::isWatchingReplay());
    EXPECT_EQ(player->getFrame(), 30u);
    // Back leads where the panel's continue would have.
    player->leave();
    director->stepFrame(1.0f / 60);
    EXPECT_NE(dynamic_cast<ChapterScene*>(director->getRunningScene()), nullptr);
    EXPECT_FALSE(GameData::isSandboxed());
}

template <typename T>
T* findUnder(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* deeper = findUnder<T>(child)) return deeper;
    }
    return nullptr;
}

// A node's box on the screen.
engine::Rect screenRect(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool shownOnScreen(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The texts and buttons the replay lays over the run, as they stand now.
std::vector<std::pair<std::string, engine::Rect>> replayHeader(const engine::Node* node) {
    std::vector<std::pair<std::string, engine::Rect>> out;
    for (const engine::Node* child : node->getChildren()) {
        if (!shownOnScreen(child)) continue;
        if (const auto* label = dynamic_cast<const engine::Label*>(child); label && !label->getString().empty())
            out.emplace_back(label->getString(), screenRect(child));
        else if (dynamic_cast<const engine::MenuItem*>(child))
            out.emplace_back("a button", screenRect(child));
        for (auto& inner : replayHeader(child)) out.push_back(inner);
    }
    return out;
}

// The replay's own texts and buttons stand clear of the boss's health bar while
// the run plays, and of the run's end panel once it is over.
TEST_F(ReplayTest, TheReplaysTextsStayClearOfTheBossBarAndTheEndPanel) {
    // A run lost: into whatever comes until no life is left, no relive bought.
    ASSERT_TRUE(driver.start(0, 2));
    PlayerInput right;
    right.direction = MOVE_RIGHT;
    for (int f = 0; f < 20000 && !findUnder<GameOverLayer>(engine::Director::getInstance()->getRunningScene()); ++f) {
        PlayerInput in = right;
        in.jump = f % 90 == 0;
        driver.step(in);
        if (ReliveLayer* relive = onStage<ReliveLayer>(); relive && f % 30 == 0) relive->onCancelCb(nullptr);
    }
    ASSERT_NE(RunRecorder::getInstance()->getLastRun(), nullptr);
    const auto run = std::make_shared<const ReplayData>(*RunRecorder::getInstance()->getLastRun());
    ASSERT_EQ(run->outcome.result, ReplayResult::Lost);
    driver.stop();

    engine::Director* director = engine::Director::getInstance();
    ReplayPlayer* player = ReplayPlayer::getInstance();
    ASSERT_TRUE(player->watch(run, ReplayPlayer::Return::Menu));
    for (int i = 0; i < 30; ++i) director->stepFrame(1.0f / 60);
    ReplayLayer* overlay = onStage<ReplayLayer>();
    ASSERT_NE(overlay, nullptr);
    // Nor is it in the grey still behind the end panel, under its own new texts.
    EXPECT_EQ(overlay->getTag(), BlurBgLayer::kNotInStillTag);

    // The longest bar: the boss with the most life, its head as big as any.
    float life = 0;
    for (int map = 0; map < kMapCount; ++map)
        for (int id : levels::mapBosses(map)) life = std::max(life, static_cast<float>(npctable::getLife(npctable::findRow(id))));
    engine::SpriteFrame* head = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("boss_0_0_head.png");
    engine::SpriteFrame* panel = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("bloodpanel_bg.png");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(panel, nullptr);
    const engine::Rect bar = MapPanel::bossBarArea(director->getWinSize(), life, head->getOriginalSize(), panel->getOriginalSize());
    const auto playing = replayHeader(overlay);
    ASSERT_GE(playing.size(), 4u);  // the mark, the clock, three buttons
    for (const auto& [what, rect] : playing)
        EXPECT_FALSE(rect.intersectsRect(bar)) << what << " under the boss's bar: " << rect.origin.x << "," << rect.origin.y << " " << rect.size.width << "x" << rect.size.height << " bar " << bar.origin.x << "," << bar.origin.y << " " << bar.size.width << "x" << bar.size.height;

    player->setSpeed(4);
    for (int i = 0; i < 20000 && !player->isFinished(); ++i) director->stepFrame(1.0f / 60);
    ASSERT_EQ(player->getDivergence(), "");
    ASSERT_TRUE(player->isFinished());
    for (int i = 0; i < 120; ++i) director->stepFrame(1.0f / 60);  // the panel slides in and settles
    GameOverLayer* over = findUnder<GameOverLayer>(director->getRunningScene());
    ASSERT_NE(over, nullptr);
    ASSERT_NE(over->getPanel(), nullptr);
    const engine::Rect end = screenRect(over->getPanel());
    const auto ended = replayHeader(overlay);
    bool told = false;
    for (const auto& [what, rect] : ended) {
        EXPECT_FALSE(rect.intersectsRect(end)) << what << " over the end panel";
        told = told || what == QZTextManager::getInstance()->getStringByName("replay_end");
    }
    EXPECT_TRUE(told) << "the replay says it is over";
    player->leave();
    director->stepFrame(1.0f / 60);
}

TEST_F(ReplayTest, TheMenuLeftAloneShowsADemoUntilAKey) {
    if (!fu->isFileExist("replays/demo_0.csreplay")) GTEST_SKIP() << "this build records no demos";
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    MenuScene* menu = MenuScene::create();
    ASSERT_NE(menu, nullptr);
    director->runWithScene(menu);
    for (int i = 0; i < 60 * 29; ++i) director->stepFrame(1.0f / 60);
    EXPECT_FALSE(ReplayPlayer::getInstance()->isActive());
    // A key on the menu starts the wait again, an arrow the focus takes too.
    director->getEventDispatcher()->dispatchKey(engine::KeyCode::DOWN_ARROW, true);
    director->getEventDispatcher()->dispatchKey(engine::KeyCode::DOWN_ARROW, false);
    for (int i = 0; i < 60 * 29; ++i) director->stepFrame(1.0f / 60);
    EXPECT_FALSE(ReplayPlayer::getInstance()->isActive());
    for (int i = 0; i < 60 * 2; ++i) director->stepFrame(1.0f / 60);
    ReplayPlayer* player = ReplayPlayer::getInstance();
    ASSERT_TRUE(player->isActive());
    EXPECT_TRUE(player->isDemo());
    EXPECT_NE(dynamic_cast<GameScene*>(director->getRunningScene()), nullptr);
    const uint32_t shown = player->getFrame();
    EXPECT_GT(shown, 0u);
    EXPECT_TRUE(player->getDivergence().empty());

    director->getEventDispatcher()->dispatchKey(engine::KeyCode::SPACE, false);
    EXPECT_FALSE(player->isActive());
    director->stepFrame(1.0f / 60);
    EXPECT_NE(dynamic_cast<MenuScene*>(director->getRunningScene()), nullptr);
    EXPECT_FALSE(GameData::isSandboxed());
}

}  // namespace
