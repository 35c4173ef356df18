/*
 * Runs the game's shell inside a test, with touches, the Back key and the passing of time all
 * supplied by hand. SetUp points process-wide singletons at the test's own folder, and TearDown
 * puts the old paths back. A typical step is tapNode, which turns a node into a point on the stage
 * and sends a touch there, followed by frames or seconds to let the director carry on. To find
 * what to tap, prompts and okButton search the running scene's nodes.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/level/GameMapHandler.h"
#include "game/platform/PlatformHandler.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameTeardown.h"
#include "game/ui/front/PromptLayer.h"
#include "tests/support/StandInHost.h"
#include "tests/support/TempDir.h"

// The built asset tree, English texts, fresh player data in a temporary data
// folder, no scene running; frames are stepped by hand at 60 per second.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        // Both paths are read before the setters below replace them, because TearDown restores
        // them from here.
        oldRoot = fu->getAssetRoot();
        oldWritable = fu->getWritablePath();
        fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        fu->setWritablePath(data.path());
        resetStore();
        releaseGameSingletons();
        engine::setCurrentLanguageOverride("en");
        QZTextManager::getInstance()->loadQZStringData();
        useHost(false);
        director()->reset();
        // The menu loads the common sheet for good; tests that start further on need it too.
        QZTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    }
    void TearDown() override {
        releaseGameSingletons();
        PlatformHandler::setHost(nullptr);
        engine::UserDefault::resetInstance();
        engine::setCurrentLanguageOverride("");
        fu->setAssetRoot(oldRoot);
        fu->setWritablePath(oldWritable);
    }

    // resetInstance forgets the file, so it is set again each time.
    void resetStore() {
        engine::UserDefault::resetInstance();
        engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
    }
    void useHost(bool splash) {
        // The host gets a pointer to this fixture's counts, so TearDown swaps it for null while
        // that member still exists.
        PlatformHandler::setHost(std::make_unique<StandInHost>(StandInHost::Answers{.splash = splash}, &counts));
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Scene* running() { return director()->getRunningScene(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60.0f);
    }
    // The cast cuts off the fraction, so half a frame is added to round to the nearest: 0.03 s is
    // 1.8 frames, 2.3 with the half, and 2 are run.
    static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Both phases go out with no frame between them, from one touch at one point. Whatever the tap
    // leaves for a later frame needs a call to frames afterwards.
    void tap(const engine::Vec2& at) {
        finger->start(1, at);
        director()->getEventDispatcher()->dispatchTouches(engine::TouchPhase::BEGAN, {finger.get()});
        director()->getEventDispatcher()->dispatchTouches(engine::TouchPhase::ENDED, {finger.get()});
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // A null node fails the test, but the assertion returns only from this method, so the caller's
    // next lines still run.
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(centreOf(node));
    }
    static void pressBack() {
        director()->getEventDispatcher()->dispatchKey(engine::KeyCode::BACK, true);
        director()->getEventDispatcher()->dispatchKey(engine::KeyCode::BACK, false);
    }

    // The prompts on the running scene, oldest first.
    static std::vector<PromptLayer*> prompts() {
        // Only direct children of the scene are looked at, and prompts already hiding are left
        // out.
        std::vector<PromptLayer*> out;
        if (!running()) return out;
        for (engine::Node* child : running()->getChildren())
            if (auto* p = dynamic_cast<PromptLayer*>(child); p && !p->isHiding()) out.push_back(p);
        return out;
    }
    // The prompt's OK item: the left one of its two buttons.
    static engine::MenuItem* okButton(PromptLayer* prompt) {
        // Compares centres in world space, since the items may sit under different parents: with
        // centres at x 300 and 700 the first is returned. An item's own children are not searched,
        // and a tie keeps the item found first.
        engine::MenuItem* left = nullptr;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* item = dynamic_cast<engine::MenuItem*>(child)) {
                    if (!left || centreOf(item).x < centreOf(left).x) left = item;
                } else {
                    walk(child);
                }
            }
        };
        walk(prompt);
        EXPECT_NE(left, nullptr);
        return left;
    }

    engine::FileUtils* fu = nullptr;
    std::string oldRoot, oldWritable;
    TempDir data;
    StandInHost::Counts counts;
    // The RefPtr holds its own reference, so the touch outlives the autorelease pool's.
    engine::RefPtr<engine::Touch> finger{static_cast<engine::Touch*>((new engine::Touch())->autorelease())};
};
