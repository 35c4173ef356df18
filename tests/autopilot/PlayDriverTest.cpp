/*
 * Steps map 0 frame by frame with scripted input and checks what reaches the hero. One test
 * follows a direction and a jump through the joystick to the hero's movement; the other plays one
 * script twice and compares sampled positions. Both use the fixture's driver, which is started
 * before it is stepped and stopped between runs. The asset root belongs to a shared FileUtils
 * instance, so the fixture saves it and puts it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/autopilot/PlayDriver.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/shell/GameScene.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/JoyStick.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/TempDir.h"

namespace {

// The real map 0 and art, fresh player data in a temporary settings file.
class PlayDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        oldRoot = fu->getAssetRoot();
        fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        startFreshPlayer(data.file("UserDefault.xml"));
    }
    void TearDown() override {
        // The run ends and its autoreleased objects go while the player data and asset root they
        // ran with are still in place.
        driver.stop();
        engine::AutoreleasePool::getInstance().clear();
        endFreshPlayer();
        fu->setAssetRoot(oldRoot);
    }

    void frames(int n, const PlayerInput& in = PlayerInput()) {
        for (int i = 0; i < n; ++i) driver.step(in);
    }

    // Runs right, jumping now and then; the hero's places every second.
    std::vector<engine::Vec2> scriptedRun(uint64_t seed) {
        std::vector<engine::Vec2> places;
        EXPECT_TRUE(driver.start(0, seed));
        for (int f = 0; f < 900; ++f) {
            PlayerInput in;
            // Each cycle of 300 frames has 240 to the right and 60 without direction. Jump and
            // shot last a single frame, at 0, 45, 90 and at 0, 100, 200.
            in.direction = f % 300 < 240 ? MOVE_RIGHT : MOVE_NONE;
            in.jump = f % 45 == 0;
            in.shoot = f % 100 == 0;
            driver.step(in);
            // Samples fall on frames 59, 119 and so on up to 899, so 900 frames give 15 places.
            if (f % 60 == 59) places.push_back(driver.getHero()->getPosition());
        }
        driver.stop();
        return places;
    }

    engine::FileUtils* fu = nullptr;
    std::string oldRoot;
    TempDir data;
    PlayDriver driver;
};

TEST_F(PlayDriverTest, ControlsGoThroughThePlayLayerToTheHero) {
    ASSERT_TRUE(driver.start(0, 1));
    frames(90);  // the hero lands
    Hero* hero = driver.getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(driver.isPlayable());
    const float x0 = hero->getPosition().x;

    PlayerInput right;
    right.direction = MOVE_RIGHT;
    frames(30, right);
    EXPECT_EQ(driver.getLayer()->getJoyStick()->getDirection(), MOVE_RIGHT);
    EXPECT_GT(hero->getPosition().x, x0 + 50);

    PlayerInput jump = right;
    jump.jump = true;
    frames(1, jump);
    EXPECT_EQ(hero->getVerDirection(), MOVE_UP);
    frames(1);
    EXPECT_EQ(driver.getLayer()->getJoyStick()->getDirection(), MOVE_NONE);
    // 90 frames to land, 30 running, 1 jumping and 1 without input make 122.
    EXPECT_EQ(driver.getFrames(), 122);
    EXPECT_EQ(driver.getDeaths(), 0);
    EXPECT_FALSE(driver.isWon());
}

// The autopilot's search replays futures in copies of the world: a run must
// depend on its seed and inputs alone.
TEST_F(PlayDriverTest, TheSameSeedAndInputsPlayTheSameRun) {
    const std::vector<engine::Vec2> first = scriptedRun(7);
    const std::vector<engine::Vec2> second = scriptedRun(7);
    ASSERT_EQ(first.size(), 15u);
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact equality, with no tolerance: even a tiny drift between the runs counts as a
        // difference.
        EXPECT_EQ(first[i].x, second[i].x) << "second " << i + 1;
        EXPECT_EQ(first[i].y, second[i].y) << "second " << i + 1;
    }
    // Two runs in which the hero stood still would match as well; this rules them out.
    EXPECT_GT(first.back().x, first.front().x);
}

}  // namespace
