#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Platform.h"

namespace {

// A platform dropped without a shutdown (an owner that just goes away) must
// not leave the Director drawing through its dead renderer.
TEST(PlatformTest, APlatformThatGoesAwayTakesItsRendererFromTheDirector) {
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* before = director->getRenderer();
    {
        std::unique_ptr<engine::Platform> platform = engine::createNullPlatform();
        engine::PlatformConfig config;
        config.width = 1024;
        config.height = 768;
        ASSERT_TRUE(platform->init(config));
        ASSERT_NE(director->getRenderer(), nullptr);
    }
    EXPECT_EQ(director->getRenderer(), nullptr);
    director->setRenderer(before);
}

}  // namespace
