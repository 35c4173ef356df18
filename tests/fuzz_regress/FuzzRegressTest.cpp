// Inputs that once crashed, hung or overflowed a loader: each must now load to
// a defined result, and using what loaded must stay bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

std::string fixture(const std::string& name) { return std::string(CLOUDSTEP_TEST_DATA) + "/" + name; }

class FuzzRegress : public ::testing::Test {
protected:
    void SetUp() override { setLogSink([](const std::string&) {}); }
    void TearDown() override {
        setLogSink(nullptr);
        ArmatureDataManager::destroyInstance();
        AutoreleasePool::getInstance().clear();
    }
};

struct ArmatureCase {
    const char* file;
    const char* armature;  // nullptr: the file must be refused
    int updates;
    float dt;
};

TEST_F(FuzzRegress, ArmatureFilesLoadOrAreRefusedAndPlayInBoundedTime) {
    const ArmatureCase cases[] = {
        // 1e30 frames per second looped one frame for ever per update.
        {"armature_huge_frame_rate.ExportJson", nullptr, 0, 0},
        // Numbers beyond int overflowed the cast (undefined behaviour).
        {"armature_huge_numbers.ExportJson", "cast", 10, 1.0f / 60},
        // Nesting that exhausted the stack of the recursive parser.
        {"armature_deep_nesting.ExportJson", nullptr, 0, 0},
        // A looping one-frame movement after a long stall: one update per lap.
        {"armature_long_stall.ExportJson", "stall", 3, 1e6f},
    };
    for (const ArmatureCase& c : cases) {
        SCOPED_TRACE(c.file);
        ArmatureDataManager* manager = ArmatureDataManager::getInstance();
        const bool loaded = manager->addArmatureFileInfo(fixture(c.file));
        ASSERT_EQ(loaded, c.armature != nullptr);
        if (!c.armature) continue;
        RefPtr<Armature> armature(Armature::create(c.armature));
        ASSERT_TRUE(armature);
        int events = 0;
        armature->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType, const std::string&) { ++events; });
        armature->getAnimation()->playWithIndex(0);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < c.updates; ++i) armature->update(c.dt);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_LT(events, 1000) << "a stall must not queue an event per lap";
        const float frame = armature->getAnimation()->getCurrentFrame();
        EXPECT_TRUE(frame >= 0 && frame <= 2147483648.0f) << frame;
        manager->removeArmatureFileInfo(fixture(c.file));
    }
}

TEST_F(FuzzRegress, DeepNestingFarBeyondTheFixtureIsRefused) {
    std::string deep = R"({"format":"cloudstep-armature","version":1,"armatures":)";
    deep.append(2000000, '[');
    std::vector<RefPtr<ArmatureData>> armatures;
    std::vector<std::string> images;
    std::string error;
    EXPECT_FALSE(ArmatureDataManager::parse(deep, "", armatures, images, error));
    EXPECT_NE(error.find("JSON"), std::string::npos) << error;
}

TEST_F(FuzzRegress, AHugeParticleCountIsCapped) {
    RefPtr<ParticleSystem> system(ParticleSystem::create(fixture("particles_huge_count.plist")));
    ASSERT_TRUE(system) << "a large count is clamped, not refused";
    EXPECT_LE(system->getTotalParticles(), 10000);
    for (int i = 0; i < 10; ++i) system->update(1.0f / 60);
    EXPECT_EQ(system->getParticleCount(), system->getTotalParticles());
}

TEST_F(FuzzRegress, ASheetWhosePagesNameItselfLoadsEachSheetOnce) {
    // Its pages list "sheet.plist", "/sheet.plist" and the like a dozen times:
    // followed to the nesting limit that was 12^8 loads.
    TempDir dir;
    std::filesystem::copy_file(fixture("sheet_pages_name_itself.plist"), dir.file("sheet.plist"));
    dir.write("sheet.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\1\0\0\0\0\x80\x08\x06\0\0\0", 29));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dir.file("sheet.plist"))) << "its one frame has no valid rectangle";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(dir.file("sheet.plist")));
    // The same loop with a frame that does load.
    dir.write("loop.plist", R"(<plist><dict><key>frames</key><dict>
        <key>f.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict></dict>
        <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string><key>pages</key>
        <array><string>loop.plist</string><string>./loop.plist</string><string>../)" +
                                  std::filesystem::path(dir.path()).filename().string() + R"(/loop.plist</string></array>
        </dict></dict></plist>)");
    EXPECT_TRUE(cache->addSpriteFramesWithFile(dir.file("loop.plist")));
    EXPECT_NE(cache->getSpriteFrameByName("f.png"), nullptr);
    cache->removeSpriteFramesFromFile(dir.file("loop.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("f.png"), nullptr);
    cache->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}

}  // namespace
