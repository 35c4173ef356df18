/*
 * Gives the front-end tests a running scene that advances only when a test asks for it. SetUp
 * prepares assets, player data and host before the scene, then adds a low layer whose listeners
 * count the touches and Back presses nobody above has taken. Tests send input straight to the
 * event dispatcher and step the main loop in fixed frames, so results don't depend on real time.
 * TearDown undoes the shared state, as singletons outlive a single test.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/platform/PlatformHandler.h"
#include "game/shell/GameTeardown.h"
#include "game/ui/front/KeyBackListener.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/StandInHost.h"
#include "tests/support/TempDir.h"

// The real interface art and English texts, fresh player data in a temporary
// settings file, a running scene with a "screen" layer that routes the Back
// key like the menu does and counts the touches that reach it.
class FrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        // Kept so that TearDown can put the root back for tests that use another one.
        oldRoot = fu->getAssetRoot();
        fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        startFreshPlayer(data.file("UserDefault.xml"));
        PlatformHandler::setHost(std::make_unique<StandInHost>(StandInHost::Answers{}, &asked));
        QZTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");

        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        screen = engine::Layer::create();
        // At z -5 the layer lies under dialogs added at 0 or above, so they get a touch first.
        scene->addChild(screen, -5);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++screenTouches;
            // Returning true claims the touch; the count rises once per touch, not per phase.
            return true;
        };
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](int code, engine::Event*) {
            // Counted on release, and through routeKeyBack, so an open dialog can take the key
            // before the screen's callback runs.
            if (code == engine::KeyCode::BACK) routeKeyBack([this] { ++screenBacks; });
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, screen);
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen);
        frames(1);
    }
    void TearDown() override {
        // The scene reference goes first, before the singletons its nodes may use, and the host
        // before the members it points to are destroyed.
        scene = nullptr;
        releaseGameSingletons();
        PlatformHandler::setHost(nullptr);
        engine::UserDefault::resetInstance();
        engine::setCurrentLanguageOverride("");
        fu->setAssetRoot(oldRoot);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Size win() { return director()->getWinSize(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60.0f);
    }
    // Rounds to the nearest whole frame: 0.4 s gives 24.5, cut to 24. Without the half, a product
    // just under a whole number would lose a frame.
    static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The same Touch with id 1 serves all phases, so a sequence must open with BEGAN: only start
    // sets its starting point.
    void touch(engine::TouchPhase phase, const engine::Vec2& at) {
        if (phase == engine::TouchPhase::BEGAN)
            finger->start(1, at);
        else
            finger->setTouchInfo(1, at);
        director()->getEventDispatcher()->dispatchTouches(phase, {finger.get()});
    }
    // No frame runs between the two phases, nor after them; a test that waits for an animation
    // must call seconds itself.
    void tap(const engine::Vec2& at) {
        touch(engine::TouchPhase::BEGAN, at);
        touch(engine::TouchPhase::ENDED, at);
    }
    // The centre of a node's content, in window points.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 8) {
        touch(engine::TouchPhase::BEGAN, from);
        // Moves in equal parts and reaches the end before the finger lifts: from x 0 to 80 in 8
        // steps gives 10, 20 and so on to 80.
        for (int i = 1; i <= steps; ++i)
            touch(engine::TouchPhase::MOVED, from + (to - from) * (static_cast<float>(i) / steps));
        touch(engine::TouchPhase::ENDED, to);
    }
    void pressBack() {
        director()->getEventDispatcher()->dispatchKey(engine::KeyCode::BACK, true);
        director()->getEventDispatcher()->dispatchKey(engine::KeyCode::BACK, false);
    }
    static std::string text(const char* key) { return QZTextManager::getInstance()->getStringByName(key); }

    engine::FileUtils* fu = nullptr;
    std::string oldRoot;
    TempDir data;
    engine::RefPtr<engine::Scene> scene;
    // Not owned here: the scene holds it, so it must not be used once the scene is gone.
    engine::Layer* screen = nullptr;
    engine::RefPtr<engine::Touch> finger{static_cast<engine::Touch*>((new engine::Touch())->autorelease())};
    int screenTouches = 0, screenBacks = 0;
    // The host gets a pointer to this, so it has to live as long as the host is installed.
    StandInHost::Counts asked;  // of the platform
};
