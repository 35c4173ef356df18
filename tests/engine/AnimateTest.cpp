/*
 * Runs frame-by-frame sprite animations on a real Director and checks which SpriteFrame the sprite
 * shows as simulated time passes. The fixture cuts four frames from one texture, and the tests
 * advance the main loop in fixed steps of 1/60 s, so results don't depend on the wall clock. The
 * cases cover a single pass, looping, reversal and input that yields no animation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"

using namespace engine;

namespace {

class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        std::vector<unsigned char> pixels(64 * 16 * 4, 255);
        texture_ = Texture2D::createWithRGBA(pixels.data(), 64, 16);
        // The texture is 64 by 16, so the four 16-wide cells start at x = 0, 16, 32 and 48 and
        // fill it exactly.
        for (int i = 0; i < 4; ++i) frames_.pushBack(SpriteFrame::createWithTexture(texture_, Rect(16.0f * i, 0, 16, 16)));
    }
    void TearDown() override {
        frames_.clear();
        texture_ = nullptr;
        Director::getInstance()->reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }
    std::vector<SpriteFrame*> list() const { return {frames_.begin(), frames_.end()}; }

    Scene* scene_ = nullptr;
    RefPtr<Texture2D> texture_;
    RefVector<SpriteFrame> frames_;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndHoldsTheLastOne) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frames_[0]);
    scene_->addChild(sprite);
    Animation* animation = Animation::createWithSpriteFrames(list(), 0.1f);
    ASSERT_NE(animation, nullptr);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(animate);
    std::vector<SpriteFrame*> seen;
    // Thirty steps make 0.5 s, past the 0.4 s duration, so the action has ended by then. Repeats
    // are collapsed, which leaves just the changes of frame in seen.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        if (seen.empty() || seen.back() != sprite->getSpriteFrame()) seen.push_back(sprite->getSpriteFrame());
    }
    EXPECT_EQ(seen, list());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getSpriteFrame(), frames_[3]);
}

TEST_F(AnimateTest, ForeverLoopsAndReverseRunsBackwards) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frames_[0]);
    scene_->addChild(sprite);
    Animation* animation = Animation::createWithSpriteFrames(list(), 0.1f);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    frames(60 + 3);  // 1.05 s: second frame of the third round
    // Two rounds take 0.8 s, and the remaining 0.25 s falls in the 0.2 to 0.3 s slot, index 2.
    EXPECT_EQ(sprite->getSpriteFrame(), frames_[2]);

    Sprite* back = Sprite::createWithSpriteFrame(frames_[0]);
    scene_->addChild(back);
    back->runAction(Animate::create(animation)->reverse());
    frames(1);
    // The sprite was created with frame 0, so frame 3 after one step shows that the reversed
    // action begins at the end.
    EXPECT_EQ(back->getSpriteFrame(), frames_[3]);
    frames(30);
    EXPECT_EQ(back->getSpriteFrame(), frames_[0]);
}

TEST_F(AnimateTest, EmptyOrBrokenFrameListsMakeNoAnimation) {
    EXPECT_EQ(Animation::createWithSpriteFrames({}, 0.1f), nullptr);
    // One null entry rejects the whole list.
    EXPECT_EQ(Animation::createWithSpriteFrames({frames_[0], nullptr}, 0.1f), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
