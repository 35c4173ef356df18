#include "ShellFixture.h"
#include "engine/resources/AssetPacks.h"
#include "engine/scene/Menu.h"
#include "game/data/InGameData.h"
#include "game/replay/ReplayData.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/shell/MenuScene.h"
#include "game/shell/ReplayPlayer.h"
#include "game/ui/front/ChapterLayer.h"
#include "game/ui/front/MapLoadLayer.h"
#include "game/ui/front/MenuLayer.h"
#include "game/ui/front/store/StoreLayer.h"

// A map whose files come after the first download (the browser): it starts
// only once they are here, shows its progress meanwhile, and after a failure
// offers Retry and Back; nothing of the player's is spent on a map that did not load.

namespace {

class MapLoadTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::AssetPacks::setSource([this](const std::string& name, bool retry) {
            asked.push_back(name);
            // What every screen past the menu shares (its own pack), or the map's.
            const bool isShared = name == kSharedProbe;
            if (retry) ++(isShared ? sharedRetries : retries);
            engine::PackStatus& pack = isShared ? shared : status;
            if (retry && pack.state == engine::PackStatus::Failed) pack.state = engine::PackStatus::Loading;
            return pack;
        });
    }
    void TearDown() override {
        engine::AssetPacks::setSource(nullptr);
        ShellTest::TearDown();
    }
    ChapterLayer* openChapter() {
        GameLogic::getInstance()->gotoSceneById(SCENE_CHAPTER);
        frames(1);
        auto* scene = dynamic_cast<ChapterScene*>(running());
        return scene ? scene->getChapterLayer() : nullptr;
    }
    static MapLoadLayer* panel() {
        for (engine::Node* child : running()->getChildren())
            if (auto* p = dynamic_cast<MapLoadLayer*>(child)) return p;
        return nullptr;
    }
    // The panel's Retry and Back, left to right, when shown.
    static std::vector<engine::MenuItem*> buttons(MapLoadLayer* layer) {
        std::vector<engine::MenuItem*> out;
        for (engine::Node* child : layer->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child); menu && menu->isVisible())
                for (engine::Node* item : menu->getChildren()) out.push_back(dynamic_cast<engine::MenuItem*>(item));
        return out;
    }
    static constexpr const char* kSharedProbe = "res/game.plist";
    engine::PackStatus status{engine::PackStatus::Loading, 1000, 4000};
    engine::PackStatus shared{engine::PackStatus::Ready, 9000, 9000};
    std::vector<std::string> asked;
    int retries = 0, sharedRetries = 0;
};

TEST_F(MapLoadTest, TheChapterAsksForItsMapsAndAMapWaitsForItsFilesThenStarts) {
    ChapterLayer* chapter = openChapter();
    ASSERT_NE(chapter, nullptr);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "res/map_res_0.plist"), asked.end()) << "fetched ahead on the chapter map";
    const int gold = GameData::getInstance()->getPlayerGold();
    tapNode(chapter->getMapButton(0));
    seconds(2);
    EXPECT_NE(dynamic_cast<ChapterScene*>(running()), nullptr) << "no play before the map's files are here";
    ASSERT_NE(panel(), nullptr);
    EXPECT_STREQ(MapLoadLayer::shownState(), "loading");
    EXPECT_TRUE(buttons(panel()).empty());

    status = {engine::PackStatus::Ready, 4000, 4000};
    frames(2);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_STREQ(MapLoadLayer::shownState(), "none");
    seconds(2);
    auto* game = dynamic_cast<GameScene*>(running());
    ASSERT_NE(game, nullptr) << "the zoom into the map went on once the files came";
    EXPECT_EQ(game->getMapIndex(), 0);
    EXPECT_EQ(InGameData::getInstance()->lives, 3) << "a new run's lives: none went while waiting";
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold);
}

TEST_F(MapLoadTest, AFailureOffersRetryWhichAsksAgainAndBackWhichStaysOnTheChapter) {
    ChapterLayer* chapter = openChapter();
    ASSERT_NE(chapter, nullptr);
    tapNode(chapter->getMapButton(0));
    status = {engine::PackStatus::Failed, 0, 4000};  // the connection drops
    seconds(0.5f);
    ASSERT_NE(panel(), nullptr);
    EXPECT_STREQ(MapLoadLayer::shownState(), "failed");
    std::vector<engine::MenuItem*> shown = buttons(panel());
    ASSERT_EQ(shown.size(), 2u);

    const int before = retries;
    tapNode(shown[0]);  // Retry
    EXPECT_EQ(retries, before + 1) << "a failed pack is asked for again";
    frames(1);
    EXPECT_STREQ(MapLoadLayer::shownState(), "loading");
    status.state = engine::PackStatus::Failed;  // the network is still away
    frames(1);
    shown = buttons(panel());
    ASSERT_EQ(shown.size(), 2u);
    tapNode(shown[1]);  // Back
    seconds(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_NE(dynamic_cast<ChapterScene*>(running()), nullptr);
    EXPECT_FALSE(chapter->isStarting()) << "another map can be chosen";

    // A new start asks again, and plays once the files are here.
    status = {engine::PackStatus::Ready, 4000, 4000};
    tapNode(chapter->getMapButton(0));
    seconds(2);
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
}

TEST_F(MapLoadTest, AnyWayIntoAMapWaitsToo) {
    ASSERT_NE(openChapter(), nullptr);
    GameData::getInstance()->setMapIndex(0);
    GameLogic::getInstance()->gotoSceneById(SCENE_GAME);
    status = {engine::PackStatus::Failed, 0, 0};
    seconds(1);
    EXPECT_EQ(dynamic_cast<GameScene*>(running()), nullptr);
    ASSERT_NE(panel(), nullptr);
    pressBack();  // Back on the panel: to the chapter map
    seconds(1);
    EXPECT_NE(dynamic_cast<ChapterScene*>(running()), nullptr);
    EXPECT_EQ(GameScene::peekInstance(), nullptr) << "no play scene was built";
}

// The idle demo is nobody's choice: with its map's files not yet here it asks
// for them and plays another time, with no loading panel over the menu.
TEST_F(MapLoadTest, TheIdleDemoNeverPutsAPanelOverTheMenu) {
    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
    frames(1);
    auto* menu = dynamic_cast<MenuScene*>(running());
    ASSERT_NE(menu, nullptr);
    asked.clear();
    auto demo = std::make_shared<ReplayData>();
    demo->map = 0;
    EXPECT_FALSE(ReplayPlayer::getInstance()->watch(demo, ReplayPlayer::Return::Menu, true));
    frames(2);
    EXPECT_EQ(running(), menu);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(asked.empty()) << "its map is asked for";
}

// What the chapter map, the store and play share comes after the menu: the
// menu asks for it at once, and a screen that needs it waits behind the panel.
TEST_F(MapLoadTest, TheMenuAsksForTheSharedFilesAndItsScreensWaitForThem) {
    shared = {engine::PackStatus::Loading, 2000, 9000};
    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
    frames(1);
    auto* menu = dynamic_cast<MenuScene*>(running());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(std::find(asked.begin(), asked.end(), kSharedProbe), asked.end()) << "fetched in the background at once";

    GameLogic::getInstance()->gotoSceneById(SCENE_CHAPTER);  // Play
    GameLogic::getInstance()->gotoSceneById(SCENE_CHAPTER);  // and again, while it waits
    frames(2);
    EXPECT_EQ(running(), menu) << "no chapter map before its files are here";
    int panels = 0;
    for (engine::Node* child : running()->getChildren()) panels += dynamic_cast<MapLoadLayer*>(child) ? 1 : 0;
    EXPECT_EQ(panels, 1);
    EXPECT_STREQ(MapLoadLayer::shownState(), "loading");

    shared.state = engine::PackStatus::Failed;
    frames(1);
    std::vector<engine::MenuItem*> shown = buttons(panel());
    ASSERT_EQ(shown.size(), 2u);
    const int before = sharedRetries;
    tapNode(shown[0]);  // Retry
    EXPECT_EQ(sharedRetries, before + 1);
    shared = {engine::PackStatus::Ready, 9000, 9000};
    frames(2);
    EXPECT_NE(dynamic_cast<ChapterScene*>(running()), nullptr) << "the chapter map once the files came";

    // The store from the menu waits the same way.
    shared = {engine::PackStatus::Loading, 0, 9000};
    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
    frames(1);
    menu = dynamic_cast<MenuScene*>(running());
    ASSERT_NE(menu, nullptr);
    auto stores = [] {
        int n = 0;
        for (engine::Node* child : running()->getChildren()) n += dynamic_cast<StoreLayer*>(child) ? 1 : 0;
        return n;
    };
    menu->getMenuLayer()->onStore(nullptr);
    frames(2);
    EXPECT_EQ(stores(), 0);
    EXPECT_STREQ(MapLoadLayer::shownState(), "loading");
    shared = {engine::PackStatus::Ready, 9000, 9000};
    frames(2);
    EXPECT_EQ(stores(), 1) << "the store opened once the files came";
}

}  // namespace
