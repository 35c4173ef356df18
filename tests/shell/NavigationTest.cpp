#include "ShellFixture.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/resources/ShaderCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/editor/EditorScene.h"
#include "game/framework/QZTextManager.h"
#include "game/level/MapFacts.h"
#include "game/platform/DesktopPlatformHost.h"
#include "game/platform/WebPlatformHost.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameLogic.h"
#include "game/shell/MenuScene.h"
#include "game/shell/SplashScene.h"
#include "game/ui/front/ChapterLayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/HelpLayer.h"
#include "game/ui/front/MenuLayer.h"
#include "game/ui/front/PlateButton.h"
#include "game/ui/front/SaveNotice.h"
#include "game/ui/front/SettingLayer.h"
#include "game/ui/front/store/StoreLayer.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/PauseLayer.h"

namespace {

GameLogic* logic() { return GameLogic::getInstance(); }

// Adds a shortcut to the chapter map and a probe for a loaded run to the shared fixture. Both work
// on singletons and hold no state of their own.
class NavigationTest : public ShellTest {
protected:
    // Goes to the chapter map and lets the switch happen.
    ChapterLayer* openChapter() {
        logic()->gotoSceneById(SCENE_CHAPTER);
        frames(1);
        auto* scene = dynamic_cast<ChapterScene*>(running());
        // Null when the switch did not end on the chapter map, so callers assert the result first.
        // The layer belongs to the scene and must not be used once that scene is gone.
        return scene ? scene->getChapterLayer() : nullptr;
    }
    // The streamer holds columns only while a run has read pieces.
    static bool streamerHoldsARun() { return GameMapHandler::getInstance()->getGridCountX() > 0; }
};

// Covers both answers of the host. The splash must still be up after 204 frames (3.4 s) and gone
// by 216 (3.6 s), which brackets its length without pinning the exact frame.
TEST_F(NavigationTest, LaunchOpensSplashOrMenuAsThePlatformSaysAndTheSplashGivesWayAfterItsTime) {
    for (bool splash : {false, true}) {
        SCOPED_TRACE(splash ? "splash" : "no splash");
        // The host has to be in place before the launch, whose first scene depends on its answer;
        // the reset keeps the last pass's scene from being mistaken for this one's.
        director()->reset();
        useHost(splash);
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(director()->getDesignResolutionSize().height, 768);
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
        if (!splash) {
            EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
            EXPECT_EQ(running()->getNumberOfRunningActions(), 0u);  // no splash timer
            continue;
        }
        ASSERT_NE(dynamic_cast<SplashScene*>(running()), nullptr);
        seconds(3.4f);
        EXPECT_NE(dynamic_cast<SplashScene*>(running()), nullptr);
        seconds(0.2f);
        EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
    }
}

TEST_F(NavigationTest, GoingToTheBackgroundSavesAndStopsTheWorldUntilItComesBack) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    GameData::getInstance()->addGolds(123);  // not saved by itself
    director()->enterBackground();
    EXPECT_TRUE(director()->isPaused());
    // Dropping the store in memory forces the next read to come from the file, so 5123 (the
    // starting 5000 plus 123) proves that going to the background wrote it.
    resetStore();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("djajrkehkdaklplayermoney"), 5123);
    director()->enterForeground();
    EXPECT_FALSE(director()->isPaused());
}

TEST_F(NavigationTest, AWindowThatGoesAwayDuringPlayComesBackToThePausePanel) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    logic()->gotoSceneById(SCENE_GAME);
    seconds(1.5f);
    GameScene* game = GameScene::peekInstance();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(running(), game);
    ASSERT_FALSE(game->getMainLayer()->isLayerPaused());
    director()->enterBackground();
    director()->enterForeground();
    seconds(0.5f);
    EXPECT_NE(game->getPausePanel(), nullptr);
    EXPECT_TRUE(game->getMainLayer()->isLayerPaused());
    // A second trip away leaves the one pause panel as it is.
    director()->enterBackground();
    director()->enterForeground();
    // Counts the panels among the scene's children, since getPausePanel returns a single pointer
    // and could not show that a second one had been added.
    int panels = 0;
    for (engine::Node* child : game->getChildren()) panels += dynamic_cast<PauseLayer*>(child) ? 1 : 0;
    EXPECT_EQ(panels, 1);
}

TEST_F(NavigationTest, ReturningToTheMenuAlwaysReleasesThePlaySceneAndTheStreamer) {
    // From the play scene itself.
    ASSERT_NE(openChapter(), nullptr);
    logic()->gotoSceneById(SCENE_GAME);
    seconds(0.5f);
    // Holding a reference keeps the first scene's memory in use, so the later scene cannot get the
    // same address and the comparison with first stays meaningful.
    engine::RefPtr<GameScene> first = GameScene::peekInstance();
    ASSERT_NE(first.get(), nullptr);
    ASSERT_EQ(running(), first.get());
    ASSERT_TRUE(streamerHoldsARun());
    logic()->gotoSceneById(SCENE_MENU);
    frames(1);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
    EXPECT_EQ(GameScene::peekInstance(), nullptr);
    EXPECT_FALSE(streamerHoldsARun());

    // From the chapter map, with a run still held (as after a lost run).
    ASSERT_NE(openChapter(), nullptr);
    // peekInstance was null after the return to the menu, so getInstance makes a new play scene
    // here without running it.
    ASSERT_NE(GameScene::getInstance(), nullptr);
    logic()->gotoSceneById(SCENE_MENU);
    frames(1);
    EXPECT_EQ(GameScene::peekInstance(), nullptr);

    // The next run is a fresh scene.
    logic()->gotoSceneById(SCENE_GAME);
    frames(1);
    ASSERT_NE(GameScene::peekInstance(), nullptr);
    EXPECT_NE(GameScene::peekInstance(), first.get());
    EXPECT_EQ(running(), GameScene::peekInstance());
}

// Each pass starts from a working menu, whose hero fills the cache. The second pass then takes the
// assets away, so building the chapter fails and the menu must stay on.
TEST_F(NavigationTest, TheChapterMapEmptiesTheArmatureCacheEvenWhenItFails) {
    TempDir empty;
    for (bool assetsThere : {true, false}) {
        SCOPED_TRACE(assetsThere ? "chapter built" : "chapter failed");
        director()->reset();
        fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        logic()->gotoSceneById(SCENE_MENU);
        frames(1);
        engine::Scene* menu = running();
        ASSERT_NE(dynamic_cast<MenuScene*>(menu), nullptr);
        ASSERT_GT(engine::ArmatureDataManager::getInstance()->getArmatureCount(), 0u);  // the menu's hero
        if (!assetsThere) {
            QZTextureManager::releaseInstance();  // forget the loaded sheets too
            fu->setAssetRoot(empty.path());
        }
        logic()->gotoSceneById(SCENE_CHAPTER);
        // Checked before a frame is stepped: the cache is emptied during the request itself, not
        // when the scenes change over.
        EXPECT_EQ(engine::ArmatureDataManager::getInstance()->getArmatureCount(), 0u);
        frames(1);
        if (assetsThere)
            EXPECT_NE(dynamic_cast<ChapterScene*>(running()), nullptr);
        else
            EXPECT_EQ(running(), menu);
    }
}

TEST_F(NavigationTest, UnknownSceneIdsDoNothing) {
    logic()->gotoSceneById(SCENE_MENU);
    frames(1);
    engine::Scene* menu = running();
    for (int id : {-1, 4, 99}) logic()->gotoSceneById(id);  // 3 is the editor
    frames(1);
    EXPECT_EQ(running(), menu);
}

// The menu: Back asks to quit unless a dialog is open; the store slides the
// controls away and its return brings them back.
TEST_F(NavigationTest, MenuBackKeyAndStore) {
    logic()->gotoSceneById(SCENE_MENU);
    frames(1);
    auto* menuScene = dynamic_cast<MenuScene*>(running());
    ASSERT_NE(menuScene, nullptr);
    MenuLayer* menu = menuScene->getMenuLayer();

    HelpLayer::create()->showLayer();
    seconds(0.4f);
    pressBack();
    seconds(0.4f);
    // The first Back closes the help dialog, so the host has not been asked yet; with no dialog
    // left, the second one raises the count to 1.
    EXPECT_EQ(counts.exitViews, 0);
    pressBack();
    EXPECT_EQ(counts.exitViews, 1);

    menu->onStore(nullptr);
    seconds(0.6f);
    EXPECT_FALSE(menu->getTopMenu()->isEnabled());
    EXPECT_FLOAT_EQ(menu->getStage()->getPositionY(), -500);
    pressBack();  // closes the store through its return callback
    seconds(0.6f);
    EXPECT_TRUE(menu->getTopMenu()->isEnabled());
    EXPECT_FLOAT_EQ(menu->getStage()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(menu->getTopMenu()->getPositionX(), 0);
    EXPECT_EQ(counts.exitViews, 1);
}

// A node's box on the screen.
engine::Rect screenRect(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void menuItemsUnder(engine::Node* node, std::vector<engine::MenuItem*>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(child); item && item->isVisible()) out.push_back(item);
        menuItemsUnder(child, out);
    }
}

// The store over the menu leaves none of the menu's buttons in the window.
TEST_F(NavigationTest, TheStoreOverTheMenuHidesEveryMenuButton) {
    logic()->gotoSceneById(SCENE_MENU);
    frames(1);
    auto* menuScene = dynamic_cast<MenuScene*>(running());
    ASSERT_NE(menuScene, nullptr);
    MenuLayer* menu = menuScene->getMenuLayer();
    std::vector<engine::MenuItem*> items;
    menuItemsUnder(menu, items);
    ASSERT_GE(items.size(), 5u);
    menu->onStore(nullptr);
    seconds(0.6f);
    const engine::Size win = director()->getWinSize();
    const engine::Rect window(0, 0, win.width, win.height);
    for (engine::MenuItem* item : items) {
        const engine::Rect r = screenRect(item);
        EXPECT_FALSE(r.intersectsRect(window)) << "a menu button peeks out at " << r.origin.x << "," << r.origin.y;
    }
}

// Each map's name plate and number stay inside the window, whatever its shape and language.
TEST_F(NavigationTest, TheChapterMapsNamePlatesStayInsideTheWindow) {
    for (const auto& [w, h] : std::vector<std::pair<float, float>>{{1024, 768}, {1280, 720}, {1366, 768}}) {
        for (const char* lang : {"en", "fr", "zh"}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(static_cast<int>(w)));
            engine::setCurrentLanguageOverride(lang);
            QZTextManager::getInstance()->loadQZStringData();
            director()->setFrameSize(w, h);
            ChapterLayer* chapter = openChapter();
            ASSERT_NE(chapter, nullptr);
            const engine::Size win = director()->getWinSize();
            for (int map = 0; map < kMapCount; ++map) {
                engine::Node* button = chapter->getMapButton(map);
                ASSERT_NE(button, nullptr);
                // The number badge and the plate it sits on.
                std::function<engine::Label*(engine::Node*)> number = [&](engine::Node* node) -> engine::Label* {
                    for (engine::Node* child : node->getChildren()) {
                        if (auto* l = dynamic_cast<engine::Label*>(child); l && l->getString() == std::to_string(map + 1)) return l;
                        if (engine::Label* found = number(child)) return found;
                    }
                    return nullptr;
                };
                engine::Label* label = number(button);
                ASSERT_NE(label, nullptr) << map;
                for (engine::Node* n : {label->getParent(), label->getParent()->getParent()}) {
                    const engine::Rect r = screenRect(n);
                    EXPECT_LE(r.getMaxY(), win.height + 0.5f) << "map " << map + 1 << " cut by the top edge";
                    EXPECT_GE(r.getMinY(), -0.5f) << map;
                }
            }
            logic()->gotoSceneById(SCENE_MENU);
            frames(1);
        }
    }
    director()->setFrameSize(1024, 768);
}

// The desktop and the browser have no ad network: no free-gold button on the
// menu, and too little gold for a map is said plainly, with no video offered.
TEST_F(NavigationTest, WithoutAnAdNetworkNoScreenOffersGoldButPlay) {
    const std::string freeGold = QZTextManager::getInstance()->getStringByName("btn_str_freegold");
    for (bool web : {false, true}) {
        SCOPED_TRACE(web ? "browser" : "desktop");
        if (web)
            PlatformHandler::setHost(std::make_unique<WebPlatformHost>());
        else
            PlatformHandler::setHost(std::make_unique<DesktopPlatformHost>());
        EXPECT_FALSE(PlatformHandler::hasRewardAds());
        logic()->gotoSceneById(SCENE_MENU);
        frames(2);
        auto* menuScene = dynamic_cast<MenuScene*>(running());
        ASSERT_NE(menuScene, nullptr);
        int freeGoldLabels = 0;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getString() == freeGold) ++freeGoldLabels;
                walk(child);
            }
        };
        walk(menuScene);
        EXPECT_EQ(freeGoldLabels, 0);

        const int gold = GameData::getInstance()->getPlayerGold();
        ChapterLayer* chapter = openChapter();
        ASSERT_NE(chapter, nullptr);
        tapNode(chapter->getMapButton(1));
        seconds(0.4f);
        ASSERT_EQ(prompts().size(), 1u);
        tapNode(okButton(prompts()[0]));  // yes, buy it
        seconds(0.4f);
        ASSERT_EQ(prompts().size(), 1u);
        EXPECT_EQ(prompts()[0]->getContent(), QZTextManager::getInstance()->getStringByName("prompt_no_gold"));
        tapNode(okButton(prompts()[0]));
        seconds(0.4f);
        EXPECT_TRUE(prompts().empty());
        seconds(6);  // no ad comes and pays later either
        EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold);
        EXPECT_TRUE(GameData::getInstance()->isMapLocked(1));
        for (engine::Node* child : running()->getChildren()) EXPECT_LT(child->getLocalZOrder(), DesktopPlatformHost::kOverlayZ);
    }
}

// The language row of the settings: the menu comes back in the chosen
// language with the settings open on it, and the next start keeps it.
TEST_F(NavigationTest, AChosenLanguageRebuildsTheMenuAndOutlivesARestart) {
    engine::setCurrentLanguageOverride("");
    engine::setSystemLanguage("en");
    QZTextManager::getInstance()->loadQZStringData();
    auto settingsOnStage = [] {
        SettingLayer* found = nullptr;
        for (engine::Node* child : running()->getChildren())
            if (auto* s = dynamic_cast<SettingLayer*>(child); s && !s->isHiding()) found = s;
        return found;
    };
    logic()->gotoSceneById(SCENE_MENU);
    frames(2);
    auto* menuScene = dynamic_cast<MenuScene*>(running());
    ASSERT_NE(menuScene, nullptr);
    menuScene->getMenuLayer()->onSetting(nullptr);
    seconds(0.4f);
    SettingLayer* settings = settingsOnStage();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->getLanguageButtons().size(), 6u);
    EXPECT_TRUE(settings->getLanguageButtons()[0]->isMarked());  // English
    EXPECT_EQ(settings->getLanguageButtons()[1]->getCaption()->getString(), "Français");
    tapNode(settings->getLanguageButtons()[1]);
    frames(3);
    auto* again = dynamic_cast<MenuScene*>(running());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, menuScene) << "the menu is built again";
    settings = settingsOnStage();
    ASSERT_NE(settings, nullptr) << "with the settings open on it";
    EXPECT_TRUE(settings->getLanguageButtons()[1]->isMarked());
    // The next key shows the focus where the player was: on the language.
    director()->getEventDispatcher()->dispatchKey(engine::KeyCode::DOWN_ARROW, true);
    director()->getEventDispatcher()->dispatchKey(engine::KeyCode::DOWN_ARROW, false);
    EXPECT_EQ(settings->getFocus()->getFocusedNode(), settings->getLanguageButtons()[1]);
    FocusGroup::forgetKeys();
    EXPECT_EQ(QZTextManager::getInstance()->getStringByName("btn_str_play"), "Jouer");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(QZTextManager::kLanguageKey), "fr");

    // The next start, in a browser that speaks English: French.
    engine::UserDefault::getInstance()->waitForWrites();
    releaseGameSingletons();
    resetStore();
    engine::setPreferredLanguage("");
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(QZTextManager::getInstance()->getLanguageCode(), "fr");
    engine::setSystemLanguage("");
    engine::setPreferredLanguage("");
}

TEST_F(NavigationTest, BuyingAMapNeedsTenThousandGoldAndTheMapStaysBoughtAfterARestart) {
    GameData::getInstance()->addGolds(4999);  // 9999
    ChapterLayer* chapter = openChapter();
    ASSERT_NE(chapter, nullptr);
    engine::ShaderProgram* gray = engine::ShaderCache::getInstance()->getProgram(engine::ShaderCache::GRAY);
    auto imageOf = [&](int map) { return chapter->getMapButton(map)->getNormalImage(); };
    ASSERT_EQ(imageOf(1)->getShaderProgram(), gray);

    // Too little gold: the question, then the no-money prompt offering an ad.
    tapNode(chapter->getMapButton(1));
    seconds(0.4f);
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_NE(prompts()[0]->getContent().find("10000 gold"), std::string::npos);
    tapNode(okButton(prompts()[0]));
    seconds(0.4f);
    // One prompt, not two: the question is closing and prompts() leaves it out, so this is the one
    // that followed it.
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0]->getContent(), QZTextManager::getInstance()->getStringByName("prompt_no_money"));
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 9999);
    EXPECT_TRUE(GameData::getInstance()->isMapLocked(1));
    tapNode(okButton(prompts()[0]));
    EXPECT_EQ(counts.rewardAds, 1);
    seconds(0.4f);

    // Exactly enough: the map turns to colour at once.
    GameData::getInstance()->addGolds(1);
    tapNode(chapter->getMapButton(1));
    seconds(0.4f);
    ASSERT_EQ(prompts().size(), 1u);
    tapNode(okButton(prompts()[0]));
    // 9999 + 1 - 10000 = 0, read before a frame is stepped, so the purchase happens within the
    // tap.
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 0);
    EXPECT_FALSE(GameData::getInstance()->isMapLocked(1));
    EXPECT_NE(imageOf(1)->getShaderProgram(), gray);
    EXPECT_EQ(imageOf(2)->getShaderProgram(), gray);

    // A new process reads the same file.
    director()->reset();
    GameData::releaseInstance();
    resetStore();
    EXPECT_FALSE(GameData::getInstance()->isMapLocked(1));
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 0);
}

TEST_F(NavigationTest, TwoQuickTapsOnUnlockedMapsStartOnlyTheFirst) {
    GameData::getInstance()->unlockMap(3);
    ChapterLayer* chapter = openChapter();
    ASSERT_NE(chapter, nullptr);
    tapNode(chapter->getMapButton(0));
    // No frame passes between the taps and map 3 is unlocked, so it is the start already under way
    // that holds this one back.
    tapNode(chapter->getMapButton(3));
    EXPECT_TRUE(chapter->isStarting());
    EXPECT_EQ(GameData::getInstance()->getMapIndex(), 0);
    // 60 frames are still inside the zoom; the 18 more below bring the total to 1.3 s, when the
    // play scene must be running.
    seconds(1.0f);
    EXPECT_EQ(dynamic_cast<ChapterScene*>(running())->getChapterLayer(), chapter);  // still zooming
    seconds(0.3f);
    auto* game = dynamic_cast<GameScene*>(running());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getMapIndex(), 0);
}

// Escape in the editor (on a clean piece) goes to the menu, and the same
// keystroke's release must not then ask the menu's "Quit the game?".
TEST_F(NavigationTest, OneBackInTheEditorGoesToTheMenuAndNoFurther) {
    for (int back : {int(engine::KeyCode::BACK), int(engine::KeyCode::PAD_BACK)}) {
        SCOPED_TRACE(back);
        logic()->gotoSceneById(SCENE_EDITOR);
        frames(2);
        ASSERT_NE(dynamic_cast<EditorScene*>(running()), nullptr);
        director()->getEventDispatcher()->dispatchKey(back, true);
        frames(3);  // held for a few frames: the menu is up meanwhile
        ASSERT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
        director()->getEventDispatcher()->dispatchKey(back, false);
        frames(3);
        EXPECT_EQ(counts.exitViews, 0);
        EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
    }
    // The next Back on the menu is the menu's.
    pressBack();
    EXPECT_EQ(counts.exitViews, 1);
}

// A data folder the game cannot write: the player is told once, on screen,
// where it is and that progress is not saved, and plays on; the notice stays
// its time across a change of screen, then goes for good.
TEST_F(NavigationTest, AnUnwritableDataFolderIsToldOnceAndPlayGoesOn) {
    data.write("blocked", "a file where the folder should be");
    const std::string folder = data.path() + "/blocked";
    engine::UserDefault::resetInstance();
    engine::UserDefault::getInstance()->setFilePath(folder + "/UserDefault.xml");
    GameData::releaseInstance();
    SaveNotice::forget();
    SaveNotice::watch();
    auto noticeOnStage = [] {
        const engine::Node* plate = running() ? running()->getChildByName(SaveNotice::kNodeName) : nullptr;
        return plate != nullptr && plate->isVisible();
    };

    GameData::getInstance();  // as at launch: the first start saves its defaults, and fails
    logic()->gotoSceneById(SCENE_MENU);
    frames(1);
    engine::UserDefault::getInstance()->waitForWrites();  // the disk's time, which frames here do not take
    seconds(1);
    ASSERT_TRUE(SaveNotice::wasTold());
    EXPECT_TRUE(noticeOnStage());
    EXPECT_NE(SaveNotice::text().find(folder), std::string::npos) << SaveNotice::text();
    EXPECT_NE(SaveNotice::text().find("cannot be saved"), std::string::npos) << SaveNotice::text();
    // Play goes on: the chapter map, a map bought with the gold in memory.
    GameData::getInstance()->addGolds(5000);
    ChapterLayer* chapter = openChapter();
    ASSERT_NE(chapter, nullptr);
    seconds(1);
    EXPECT_TRUE(noticeOnStage()) << "it follows to the new screen";
    tapNode(chapter->getMapButton(1));
    seconds(0.4f);
    ASSERT_EQ(prompts().size(), 1u);
    tapNode(okButton(prompts()[0]));
    EXPECT_FALSE(GameData::getInstance()->isMapLocked(1));
    seconds(SaveNotice::kShowSeconds);
    EXPECT_FALSE(noticeOnStage());
    // Later saves fail as well: nothing more is shown.
    GameData::getInstance()->saveData();
    engine::UserDefault::getInstance()->waitForWrites();
    seconds(2);
    EXPECT_FALSE(noticeOnStage());
    EXPECT_EQ(counts.exitViews, 0);
}

// Enter on a locked map asks; the Enter mashed on, or Space, or the pad's A,
// while the question drops in or just after does not pay 10000 gold for it.
TEST_F(NavigationTest, TheUnlockQuestionIsAnsweredOnlyOnceItHasSettled) {
    GameData::getInstance()->addGolds(5000);  // 10000
    ChapterLayer* chapter = openChapter();
    ASSERT_NE(chapter, nullptr);
    FocusGroup::setKeyMode(true);
    using K = engine::KeyCode;
    auto press = [](int code) {
        director()->getEventDispatcher()->dispatchKey(code, true);
        director()->getEventDispatcher()->dispatchKey(code, false);
    };
    auto focusedIsOk = [] {
        return !prompts().empty() && prompts()[0]->getFocus()->getFocusedNode() == okButton(prompts()[0]);
    };
    press(K::RIGHT_ARROW);  // map 1, locked
    seconds(0.2f);
    for (int i = 0; i < 8; ++i) {
        press(i % 3 == 0 ? K::ENTER : i % 3 == 1 ? K::SPACE : K::PAD_A);
        seconds(0.15f);
    }
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_FALSE(focusedIsOk());  // the keys start on Cancel
    press(K::LEFT_ARROW);
    seconds(0.1f);
    EXPECT_TRUE(focusedIsOk());
    press(K::ENTER);
    seconds(0.1f);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 10000);
    EXPECT_TRUE(GameData::getInstance()->isMapLocked(1));
    // Still a moment: now Enter buys it.
    seconds(FocusGroup::kAnswerQuiet + 0.1f);
    press(K::ENTER);
    seconds(0.5f);
    EXPECT_TRUE(prompts().empty());
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 0);
    EXPECT_FALSE(GameData::getInstance()->isMapLocked(1));
}

TEST_F(NavigationTest, BackClosesAnOpenQuestionAndStaysThenReturnsToTheMenu) {
    GameData::getInstance()->addGolds(5000);
    ChapterLayer* chapter = openChapter();
    ASSERT_NE(chapter, nullptr);
    tapNode(chapter->getMapButton(4));
    seconds(0.8f);  // a question of gold takes no key until it has been still a moment
    ASSERT_EQ(prompts().size(), 1u);
    pressBack();
    seconds(0.5f);
    EXPECT_TRUE(prompts().empty());
    EXPECT_NE(dynamic_cast<ChapterScene*>(running()), nullptr);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 10000);  // the question's OK did not run
    EXPECT_TRUE(GameData::getInstance()->isMapLocked(4));

    pressBack();
    frames(1);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
}

}  // namespace
