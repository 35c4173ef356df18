/*
 * Checks that pictures are decoded while a map starts and not later, by listing each path that
 * reaches the image decoder. For each of two maps it runs the game scene, swaps in a recording
 * decoder, adds the map's bosses and some particle effects, and steps and draws frames. The list
 * must still be empty after that. The recorder goes in only once the scene runs, so the start's
 * own loading is not counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Ref.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/resources/Image.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/bosses/BaseBoss.h"
#include "game/data/GameData.h"
#include "game/enemies/NpcTable.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/MapPreload.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/TempDir.h"

// A run decodes every picture it will draw while its map starts: frames of
// play, a boss's arrival and the effects of play decode none.
namespace {

TEST(MapPreload, PlayBossesAndEffectsDecodeNothingAfterTheMapStarts) {
    auto platform = openShotWindow();
    // Nothing but the window has been asked for yet, so a skip here has no player data or scene to
    // undo.
    if (!platform) GTEST_SKIP() << "no OpenGL ES 3.0 context";
    engine::Director* director = engine::Director::getInstance();
    engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
    TempDir data;
    startFreshPlayer(data.file("UserDefault.xml"));

    std::vector<std::string> decoded;
    for (int map : {0, 5}) {
        SCOPED_TRACE("map " + std::to_string(map));
        engine::Scene* scene = createGameSceneForMap(map);
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        // From here on every decode is one a frame of play would pay for.
        decoded.clear();
        // The path is noted before decoding, so a picture that fails to decode counts as well. The
        // real decoder still does the work, so play gets its pictures as usual.
        engine::Image::setDecoder([&decoded](const std::string& path, engine::Image& out, std::string& error) {
            decoded.push_back(path);
            return engine::decodeImageWithSdl(path, out, error);
        });
        const std::vector<int> bosses = MapPreload::bossIdsOfMap();
        EXPECT_EQ(bosses.size(), 2u) << "a middle and a last boss";
        for (int id : bosses) {
            const int row = npctable::findRow(id);
            ASSERT_GE(row, 0) << id;
            const std::string name = npctable::getName(row);
            // Asked before the armature is created, so that nothing create might load can make
            // this pass.
            EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->isArmatureFileLoaded(BaseBoss::armatureFilePath(name)))
                << name;
            // As a boss arriving builds it.
            if (engine::Armature* armature = engine::Armature::create(name)) scene->addChild(armature);
        }
        // The last name follows the map, particles/m5_break_0_p.plist for map 5, while the first
        // two are the same for both.
        for (const std::string& effect : std::vector<std::string>{"particles/spark.plist", "particles/raylight.plist",
                                         "particles/m" + std::to_string(map) + "_break_0_p.plist"})
            if (engine::ParticleSystem* burst = engine::ParticleSystem::create(effect)) scene->addChild(burst);
        // Half a second of play. Each frame is drawn as well as stepped, to catch a picture that
        // is first needed at drawing.
        for (int i = 0; i < 30; ++i) {
            director->mainLoop(1.0f / 60.0f);
            director->drawScene();
        }
        // The plain decoder returns before the screen is left, so decodes made while leaving are
        // not recorded.
        engine::Image::setDecoder(engine::decodeImageWithSdl);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(decoded.empty()) << decoded.size() << " pictures decoded in play, the first " << decoded.front();
        leaveScreen();
    }
    endFreshPlayer();
    platform->shutdown();
}

}  // namespace
