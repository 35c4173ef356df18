/*
 * Runs three nodes side by side for 70 frames: two moved through BeatAction and one by a plain
 * MoveBy as the reference. The endless fast node shows which frames are beats; the slow one must
 * move on no other frame, and on each beat it must stand where the reference stands.
 */
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/actions/Actions.h"
#include "game/ui/front/BeatAction.h"

// Decorations on the beat change only on its frames, all on the same ones,
// and lose no time: on each beat they stand where they would have without it.
namespace {

using BeatActionTest = FrontTest;

TEST_F(BeatActionTest, DecorationsMoveTogetherOnBeatFramesAndKeepTheirPace) {
    engine::Node* slow = engine::Node::create();
    engine::Node* fast = engine::Node::create();
    engine::Node* free = engine::Node::create();
    for (engine::Node* n : {slow, fast, free}) screen->addChild(n);
    slow->runAction(BeatAction::create(engine::MoveBy::create(1.0f, engine::Vec2(100, 0))));
    fast->runAction(BeatAction::create(engine::RepeatForever::create(engine::MoveBy::create(0.7f, engine::Vec2(0, 50)))));
    free->runAction(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)));

    // Starting at -10 lets a beat on frame 0 pass the gap check below: 0 - (-10) is 10, above 1.
    int beats = 0, lastBeat = -10;
    for (int f = 0; f < 70; ++f) {
        const engine::Vec2 s = slow->getPosition(), q = fast->getPosition();
        frames(1);
        const bool slowMoved = slow->getPosition() != s, fastMoved = fast->getPosition() != q;
        EXPECT_TRUE(fastMoved || !slowMoved) << "frame " << f << ": both move on a beat, neither between";
        if (!fastMoved) continue;
        EXPECT_GT(f - lastBeat, 1) << "two beats in a row at frame " << f;
        lastBeat = f;
        ++beats;
        EXPECT_NEAR(slow->getPositionX(), free->getPositionX(), 1e-3f) << "frame " << f;
    }
    // A beat on every second frame gives 70 / 2 = 35; the bounds leave one either way for where
    // the first beat falls.
    EXPECT_GE(beats, 34) << BeatAction::kBeatsPerSecond << " beats a second";
    EXPECT_LE(beats, 36);
    EXPECT_FLOAT_EQ(slow->getPositionX(), 100);
    EXPECT_EQ(slow->getNumberOfRunningActions(), 0u) << "a finished inner action ends the beat's";
    EXPECT_EQ(BeatAction::create(nullptr), nullptr);
}

}  // namespace
