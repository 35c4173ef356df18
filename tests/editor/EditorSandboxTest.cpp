/*
 * Plays one whole try-out from the editor and compares the player's gold, peaches and locked maps
 * before and after it. The fixture gives the game a writable folder and preferences file of its
 * own. The test then drives the shared director by keys and frames: editor, game scene, defeat,
 * relive, win, and back to the editor. The same values are checked twice at the end, first in
 * memory and then after the singletons are dropped and read again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/editor/EditorScene.h"
#include "game/level/CustomRun.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/ReliveLayer.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/TempDir.h"

// Trying a piece from the editor is a sandbox: whatever the run wins, spends
// or unlocks is gone when the editor is back, and none of it reaches the disk.
namespace {

class EditorSandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        oldRoot = fu->getAssetRoot();
        fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        fu->setWritablePath(data.path() + "/");
        startFreshPlayer(data.file("UserDefault.xml"));
    }
    void TearDown() override {
        endFreshPlayer();
        fu->setAssetRoot(oldRoot);
        fu->setWritablePath("");
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    // Steps are a fixed 1/60 s, so frames(60) is one second of game time however fast the machine
    // runs.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60.0f);
    }
    static void key(int code) {
        director()->getEventDispatcher()->dispatchKey(code, true);
        director()->getEventDispatcher()->dispatchKey(code, false);
        frames(1);
    }
    // Looks only at the running scene's children, then its grandchildren, and returns the first
    // match; a node nested deeper gives null, as does having no scene.
    template <class T>
    static T* onStage() {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        for (engine::Node* child : scene->getChildren())
            for (engine::Node* grandchild : child->getChildren())
                if (auto* t = dynamic_cast<T*>(grandchild)) return t;
        return nullptr;
    }

    engine::FileUtils* fu = nullptr;
    std::string oldRoot;
    // Destroyed with the fixture, after TearDown, so its path still holds while endFreshPlayer
    // runs.
    TempDir data;
};

TEST_F(EditorSandboxTest, TryingAPieceWinsSpendsAndSavesNothing) {
    GameData* own = GameData::getInstance();
    own->addGolds(1000);
    // Saved before the run, so the reload at the end has this gold to find on disk.
    own->saveData();
    const int gold = own->getPlayerGold();
    const int peaches = own->getPropCountByIndex(0);
    GameLogic::getInstance()->gotoSceneById(SCENE_EDITOR);
    frames(2);
    key(engine::KeyCode::P);
    frames(3);
    GameScene* game = dynamic_cast<GameScene*>(director()->getRunningScene());
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(CustomRun::getInstance()->isActive());
    frames(60);

    // A peach eaten, a relive bought, then the piece won: gold and a map come with the win.
    GameData* play = GameData::getInstance();
    EXPECT_EQ(play->getPlayerGold(), gold);  // the player's own gold to try with
    InGameData::getInstance()->blood = 1;
    game->getMainLayer()->onAddBloodCb(nullptr);
    EXPECT_EQ(play->getPropCountByIndex(0), peaches - 1);
    game->gameover(false);
    // Waits at most 120 frames, two seconds of game time, and stops as soon as the layer shows.
    for (int i = 0; i < 120 && !onStage<ReliveLayer>(); ++i) frames(1);
    ReliveLayer* relive = onStage<ReliveLayer>();
    ASSERT_NE(relive, nullptr);
    relive->onReliveCb(nullptr);
    EXPECT_EQ(play->getPlayerGold(), gold - ReliveLayer::kPriceStep);
    frames(30);
    InGameData::getInstance()->score = 5000;
    play->unlockNextMap();
    game->gameover(true);
    ASSERT_NE(onStage<GameOverLayer>(), nullptr);
    // Compared with the gold before the relive, so the win must pay more than the relive cost.
    EXPECT_GT(play->getPlayerGold(), gold);
    frames(30);
    key(engine::KeyCode::BACK);
    frames(3);
    ASSERT_NE(dynamic_cast<EditorScene*>(director()->getRunningScene()), nullptr);

    // Back in the editor: the player's data as before, on disk too.
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold);
    EXPECT_EQ(GameData::getInstance()->getPropCountByIndex(0), peaches);
    EXPECT_TRUE(GameData::getInstance()->isMapLocked(1));
    // Pending writes must land first, or a late one could escape the check below.
    engine::UserDefault::getInstance()->waitForWrites();
    director()->reset();
    GameLogic::getInstance()->releaseGameScene();
    GameData::releaseInstance();
    engine::UserDefault::resetInstance();
    // The new UserDefault needs its path before GameData is next asked for, so that the last
    // checks read the file and not values left in memory.
    engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), gold);
    EXPECT_EQ(GameData::getInstance()->getPropCountByIndex(0), peaches);
    EXPECT_TRUE(GameData::getInstance()->isMapLocked(1));
}

}  // namespace
