#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/platform/PlatformHandler.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/MenuScene.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/JoyStick.h"
#include "game/world/MapPanel.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/OnStage.h"
#include "tests/support/StandInHost.h"
#include "tests/support/TempDir.h"

// The real interface and world art with English texts, fresh player data in
// a temporary settings file, and map 0 made of one flat piece (a floor the
// hero stands on), played as the play scene on the stage.
class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        // Kept before the root is replaced, so that TearDown can put it back and a second SetUp in
        // the same test saves the right one again.
        oldRoot = fu->getAssetRoot();
        fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        writeFloorPiece();
        fu->addSearchPath(level.path());
        startFreshPlayer(data.file("UserDefault.xml"));
        // The raw pointer is taken before the move, which leaves owned empty; tests read the
        // host's counts through it.
        auto owned = std::make_unique<StandInHost>();
        host = owned.get();
        PlatformHandler::setHost(std::move(owned));
        startRun();
    }
    // The play scene of map 0 from the same clock and seed each time.
    void startRun() {
        engine::Clock::reset(10);
        engine::Random::seed(3);

        director()->reset();
        scene = createGameSceneForMap(0);
        ASSERT_NE(scene.get(), nullptr);
        director()->runWithScene(scene.get());
        frames(1);
        game = GameScene::peekInstance();
        ASSERT_NE(game, nullptr);
        layer = game->getMainLayer();
        stick = layer->getJoyStick();
        hero = layer->getMapPanel()->getHero();
        ASSERT_NE(hero, nullptr);
        seconds(1);  // the hero lands on the floor
    }
    // The run so far given up for a fresh one; the player's data stays.
    void restart() {
        // The fixture's own reference goes first, or it would keep the old scene alive past the
        // release. The plain pointers stay stale until startRun fills them again.
        scene = nullptr;
        fingers.clear();
        releasePlaySingletons();
        startRun();
    }
    void TearDown() override {
        scene = nullptr;
        releaseGameSingletons();
        PlatformHandler::setHost(nullptr);
        endFreshPlayer();
        fu->clearSearchPaths();
        fu->setAssetRoot(oldRoot);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Size win() { return director()->getWinSize(); }
    // Each turn is a fixed 1/60 s whatever the real time, so frames(4) is about 0.067 s and just
    // covers a tick of 0.05 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60.0f);
    }
    // Adding 0.5 before the cut rounds to the nearest frame: 0.33 s is 19.8 frames, and 20.3 is
    // cut to 20 instead of 19.
    static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Fingers by id; a finger stays down between calls.
    engine::Touch* finger(int id) {
        // Fills every slot up to id, so asking for 2 first makes 0, 1 and 2. The id is also the
        // index and must not be negative.
        while (static_cast<int>(fingers.size()) <= id)
            fingers.emplace_back(static_cast<engine::Touch*>((new engine::Touch())->autorelease()));
        return fingers[static_cast<size_t>(id)].get();
    }
    void touch(engine::TouchPhase phase, int id, const engine::Vec2& at) {
        engine::Touch* t = finger(id);
        // Only BEGAN goes through start; later phases update the same Touch, so a drag is one
        // object from down to up.
        if (phase == engine::TouchPhase::BEGAN)
            t->start(id, at);
        else
            t->setTouchInfo(id, at);
        director()->getEventDispatcher()->dispatchTouches(phase, {t});
    }
    // Down and up come with no frame between them, so anything timed that follows needs frames or
    // seconds from the caller. It uses finger 0.
    void tap(const engine::Vec2& at) {
        touch(engine::TouchPhase::BEGAN, 0, at);
        touch(engine::TouchPhase::ENDED, 0, at);
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }
    void key(int code, bool pressed) { director()->getEventDispatcher()->dispatchKey(code, pressed); }
    void pressKey(int code) {
        key(code, true);
        key(code, false);
    }
    void pressBack() { pressKey(engine::KeyCode::BACK); }

    // Both values are in place before the single dataChanged call, so nothing it sets off sees
    // half the change.
    void setRun(int blood, int shells) {
        InGameData* run = InGameData::getInstance();
        run->blood = blood;
        run->shells = shells;
        run->dataChanged();
    }

    engine::FileUtils* fu = nullptr;
    std::string oldRoot;
    TempDir data, level;
    StandInHost* host = nullptr;
    engine::RefPtr<engine::Scene> scene;
    // These four point into the running scene and own nothing.
    GameScene* game = nullptr;
    GameMainLayer* layer = nullptr;
    JoyStick* stick = nullptr;
    Hero* hero = nullptr;
    std::vector<engine::RefPtr<engine::Touch>> fingers;

private:
    // Map 0, piece 0: two rows of ground along 60 columns.
    void writeFloorPiece() {
        // Each cell is centred on a half: x 3, y 1 gives d 3.5, e 1.5 and m0_solid_0.png, while
        // row 0 takes m0_solid_1.png.
        std::string nodes;
        for (int x = 0; x < 60; ++x) {
            for (int y = 0; y < 2; ++y) {
                if (!nodes.empty()) nodes += ",";
                nodes += "{\"c\":1,\"d\":" + std::to_string(x) + ".5,\"e\":" + std::to_string(y) +
                         ".5,\"b\":\"m0_solid_" + (y == 1 ? "0" : "1") + ".png\"}";
            }
        }
        level.write("maps/map_0_0_0.qzmap", "{\"grid_count_x\":60,\"grid_count_y\":16,\"isbossmap\":0,"
                                            "\"layers\":[{\"nodes\":[" + nodes + "]}]}");
    }
};
