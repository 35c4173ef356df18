/*
 * Gives each test a folder of its own, the shared test assets, English texts and newly made
 * singletons, and clears these global settings afterwards. Paths and language are set before the
 * game singletons are released, so whatever a test creates next starts from them.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/actions/Animation.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/framework/QZAnimationManager.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/shell/GameTeardown.h"

// The test assets as the asset root, a settings store of its own, and fresh
// framework singletons for every test.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders;
        // the test name separates the tests within one.
        dir_ = std::filesystem::temp_directory_path() /
               ("cloudstep_framework_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        auto* files = engine::FileUtils::getInstance();
        oldRoot_ = files->getAssetRoot();
        files->clearSearchPaths();
        files->setAssetRoot(CLOUDSTEP_TEST_DATA);
        // The settings store lives in the test's folder, also after a reset.
        files->setWritablePath(dir_.string() + "/");
        // This follows setWritablePath() so that the next store is opened in the new folder.
        engine::UserDefault::resetInstance();
        engine::setCurrentLanguageOverride("en");
        releaseGameSingletons();
    }

    void TearDown() override {
        // Singletons go first, while the paths they were made with are still in force.
        releaseGameSingletons();
        engine::setCurrentLanguageOverride("");
        engine::UserDefault::resetInstance();
        auto* files = engine::FileUtils::getInstance();
        files->clearSearchPaths();
        files->setAssetRoot(oldRoot_);
        files->setWritablePath("");
        // With an error code remove_all() reports a failure instead of throwing, so a failed
        // cleanup doesn't end the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }


    std::filesystem::path dir_;
    // The asset root from before the test, put back in TearDown(). Search paths are cleared, not
    // restored.
    std::string oldRoot_;
};
