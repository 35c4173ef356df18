/*
 * Plays a small two-bone skeleton frame by frame and checks its poses, events, size, colours and
 * registration. The fixture writes the skeleton's JSON and image to the test assets and registers
 * them with the shared ArmatureDataManager, from which armatures are then created by name. A test
 * puts one on the scene, starts a movement and advances the clock by whole frames, so results can
 * be worked out from the key frames in the JSON. Movement events are collected as strings in the
 * order they arrive. The manager is destroyed after each test, so no registration carries over.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/resources/ArmatureDataManager.h"
#include "engine/resources/Image.h"
#include "engine/scene/Armature.h"
#include "tests/media/MediaFixture.h"

using namespace engine;

namespace {

// Two bones (an arm under the body), a 30-frame one-shot at 60 fps, a looping
// 20-frame walk, and a "wave" that blends in over 10 frames.
const char* kHero = R"({
  "format": "cloudstep-armature", "version": 1, "frameRate": 60,
  "images": ["body.png"],
  "armatures": [{
    "name": "hero_t",
    "boundingBox": [-20, 0, 40, 100],
    "bones": [
      {"name": "body", "z": 1, "displays": ["body.png"], "pivot": [0.5, 0]},
      {"name": "arm", "parent": "body", "z": 0, "x": 10, "y": 50, "displays": ["body.png"]}
    ],
    "movements": [
      {"name": "attack", "duration": 30, "loop": false,
       "bones": {"arm": [{"frame": 0, "rotation": 0}, {"frame": 30, "rotation": 90, "event": "hit"}]}},
      {"name": "walk", "duration": 20, "loop": true,
       "bones": {"body": [{"frame": 0, "y": 0, "event": "step"}, {"frame": 10, "y": 4}, {"frame": 20, "y": 0}]}},
      {"name": "wave", "duration": 40, "loop": true, "blend": 10,
       "bones": {"arm": [{"frame": 0, "rotation": -40}]}}
    ]
  }]
})";

// Holds one registration of the skeleton for the length of a test. The tests that count
// registrations start from that one.
class ArmatureTest : public MediaTest {
protected:
    // The order matters: the base fixture comes first, then the JSON and the image are written,
    // and only then is the file registered. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        MediaTest::SetUp();
        assets.write("animations/hero_t/hero_t.ExportJson", kHero);
        std::vector<unsigned char> px(8 * 8 * 4, 255);
        ASSERT_TRUE(Image(8, 8, px).saveToFile(assets.file("animations/hero_t/body.png")));
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kPath));
    }
    // Runs in the reverse order of the setup, so the manager is gone before the base fixture is
    // taken down.
    void TearDown() override {
        ArmatureDataManager::destroyInstance();
        MediaTest::TearDown();
    }
    // Creates an armature under the scene and records its movement events as text, such as "start
    // attack". A test that sets its own movement callback replaces this recorder.
    Armature* onStage() {
        Armature* a = Armature::create("hero_t");
        if (a) scene->addChild(a);
        a->getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& id) {
            // Indexed by the enum's numeric value, so the words must stay in the order of the
            // MovementEventType constants.
            const char* names[] = {"start", "complete", "loop"};
            events.push_back(std::string(names[static_cast<int>(type)]) + " " + id);
        });
        return a;
    }
    static constexpr const char* kPath = "animations/hero_t/hero_t.ExportJson";
    std::vector<std::string> events;
};

TEST_F(ArmatureTest, OneShotEndsAfterItsDurationAndLeavesNoMovement) {
    Armature* a = onStage();
    a->getAnimation()->play("attack");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "attack");
    // Stops one frame short of the end to pin the exact length: the movement must still be current
    // at 29 and gone at 30.
    frames(29);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "attack") << "29 of 30 frames";
    frames(1);  // 0.5 s
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");
    EXPECT_EQ(events, (std::vector<std::string>{"start attack", "complete attack"}));
    EXPECT_FLOAT_EQ(a->getBonePose("arm")->rotation, 90) << "holds the last pose";
    frames(30);
    EXPECT_EQ(events.size(), 2u) << "nothing more after the end";
}

TEST_F(ArmatureTest, LoopingMovementKeepsGoingAndReportsEachLoop) {
    Armature* a = onStage();
    a->getAnimation()->play("walk");
    frames(45);  // 2.25 loops
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "walk");
    // The 20-frame walk wraps at frames 20 and 40, which gives two loop events and no "complete".
    EXPECT_EQ(events, (std::vector<std::string>{"start walk", "loop walk", "loop walk"}));
    // 45 frames less two loops of 20 leave frame 5. Between the keys y 0 at frame 0 and y 4 at
    // frame 10, that gives y 2.
    EXPECT_NEAR(a->getAnimation()->getCurrentFrame(), 5, 1e-2);
    EXPECT_NEAR(a->getBonePose("body")->y, 2, 1e-2) << "halfway between the keys at 0 and 10";
}

TEST_F(ArmatureTest, PlayArgumentsOverrideTheMovementsOwnSettings) {
    Armature* a = onStage();
    // The third argument outranks the loop flag in the file: 1 keeps the 30-frame one-shot running
    // past 65 frames, and 0 ends the looping walk after its 20.
    a->getAnimation()->play("attack", 0, 1);  // forced to loop
    frames(65);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "attack");
    a->getAnimation()->play("walk", -1, 0);   // forced to end
    frames(20);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");

    events.clear();
    a->getAnimation()->play("attack");
    // Set after play, so it has to act on the movement already running: 15 frames at double speed
    // cover all 30.
    a->getAnimation()->setSpeedScale(2);
    frames(15);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "") << "twice as fast";

    // Back to normal speed, so that the frame counts below are again one to one.
    a->getAnimation()->setSpeedScale(1);
    a->getAnimation()->play("attack");
    a->getAnimation()->pause();
    // 40 frames would have ended the 30-frame movement. After the resume it still needs its full
    // 30, so the pause used up none of them.
    frames(40);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "attack") << "paused";
    a->getAnimation()->resume();
    frames(30);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");

    // An unknown name is logged and leaves no current movement.
    a->getAnimation()->play("no such movement");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");
    EXPECT_EQ(logsContaining("no such movement"), 1);
}

TEST_F(ArmatureTest, BlendTimeEasesIntoTheNextMovement) {
    Armature* a = onStage();
    a->getAnimation()->play("attack");
    frames(30);  // arm at 90
    a->getAnimation()->play("wave");  // its own 10 blend frames towards -40
    // Half of the 10 blend frames gives the middle of the two angles, (90 - 40) / 2 = 25.
    frames(5);
    EXPECT_NEAR(a->getBonePose("arm")->rotation, 25, 0.5) << "half-way from 90 to -40";
    frames(5);
    EXPECT_NEAR(a->getBonePose("arm")->rotation, -40, 1e-3);
    // A blend of 0 sets the first key's pose at once; no frame is run before the check.
    a->getAnimation()->play("attack", 0);  // no blend
    EXPECT_NEAR(a->getBonePose("arm")->rotation, 0, 1e-3);
}

TEST_F(ArmatureTest, FrameEventsAndCallbacksThatRemoveTheArmature) {
    Armature* a = onStage();
    std::vector<std::pair<std::string, int>> hits;
    a->getAnimation()->setFrameEventCallFunc([&](Armature*, const std::string& e, const std::string& bone, int frame) {
        hits.emplace_back(e + "@" + bone, frame);
    });
    a->getAnimation()->play("walk");
    // The walk has its event on key 0, which is met at the start and again after the wraps at 20
    // and 40, hence three hits. The number reported is the key's own frame, so it stays 0.
    frames(41);
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, int>>{{"step@body", 0}, {"step@body", 0}, {"step@body", 0}}));

    // The armature takes itself off the scene from inside its own callback, in the middle of its
    // update. The update has to survive that, and the test must not touch the armature afterwards.
    a->getAnimation()->setMovementEventCallFunc([](Armature* self, MovementEventType type, const std::string&) {
        if (type == MovementEventType::COMPLETE) self->removeFromParent();
    });
    a->getAnimation()->play("attack");
    hits.clear();
    frames(31);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The "hit" key lies on frame 30, the same frame on which the movement completes. It must be
    // delivered although that completion removes the armature.
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, int>>{{"hit@arm", 30}}));
}

TEST_F(ArmatureTest, SizeAnchorAndColourComeFromTheDataAndCascade) {
    Armature* a = onStage();
    // The box [-20, 0, 40, 100] gives the size 40 by 100. Its left edge is 20 left of the origin,
    // so the anchor is 20 / 40 = 0.5 across and 0 up.
    EXPECT_EQ(a->getContentSize(), Size(40, 100));
    EXPECT_FLOAT_EQ(a->getAnchorPoint().x, 0.5f) << "the skeleton's origin";
    EXPECT_FLOAT_EQ(a->getAnchorPoint().y, 0.0f);
    Node* body = a->getBoneDisplay("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getAnchorPoint(), Vec2(0.5f, 0)) << "the bone's pivot";

    a->setColor(Color3B(232, 182, 179));
    a->setOpacity(128);
    EXPECT_EQ(body->getDisplayedColor(), Color3B(232, 182, 179));
    EXPECT_EQ(a->getBoneDisplay("arm")->getDisplayedOpacity(), 128);
    scene->setOpacity(128);
    // Opacities multiply along the node tree: 128 * 128 / 255 is about 64.
    EXPECT_EQ(body->getDisplayedOpacity(), 64) << "the parent's opacity reaches the bones too";
}

TEST_F(ArmatureTest, RegistrationIsCountedByPath) {
    // The setup holds the first registration and the second add makes two. The first removal
    // leaves one, so creation still works, and the second removal leaves none.
    auto* m = ArmatureDataManager::getInstance();
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_TRUE(m->addArmatureFileInfo(kPath));  // a second owner
    m->removeArmatureFileInfo(kPath);
    ASSERT_NE(Armature::create("hero_t"), nullptr) << "still held by the first owner";
    // Built while the file is still registered, to show below that it can play on after the last
    // owner has let go.
    Armature* kept = onStage();
    m->removeArmatureFileInfo(fu->fullPathForFilename(kPath));  // the full path names the same file
    EXPECT_FALSE(m->isArmatureFileLoaded(kPath));
    EXPECT_EQ(Armature::create("hero_t"), nullptr);
    kept->getAnimation()->play("attack");
    frames(30);
    EXPECT_EQ(kept->getAnimation()->getCurrentMovementID(), "") << "a built armature keeps its data";
    m->removeArmatureFileInfo(kPath);  // once too often: harmless
    EXPECT_FALSE(m->addArmatureFileInfo("animations/none/none.ExportJson"));
}

TEST_F(ArmatureTest, MalformedFilesRegisterNothing) {
    // Each case pairs a faulty file with a word that its log message must contain, so a file
    // refused for the wrong reason fails too.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "JSON"},
        {R"({"format": "other", "version": 1, "armatures": []})", "not a cloudstep-armature"},
        {R"({"format": "cloudstep-armature", "version": 1, "armatures": [{"name": "x", "bones": [{"name": "b"}]}]})",
         "boundingBox"},
        {R"({"format": "cloudstep-armature", "version": 1, "armatures": [{"name": "x", "boundingBox": [0,0,1,1],
            "bones": [{"name": "b", "parent": "later"}, {"name": "later"}]}]})", "must come before"},
        {R"({"format": "cloudstep-armature", "version": 1, "armatures": [{"name": "x", "boundingBox": [0,0,1,1],
            "bones": [{"name": "b"}], "movements": [{"name": "m", "duration": 5, "bones": {"ghost": []}}]}]})",
         "unknown bone"},
        {R"({"format": "cloudstep-armature", "version": 1, "armatures": [{"name": "x", "boundingBox": [0,0,1,1],
            "bones": [{"name": "b"}], "movements": [{"name": "m"}]}]})", "duration"},
    };
    for (const auto& [json, reason] : cases) {
        assets.write("animations/x/x.ExportJson", json);
        // Cleared for each case, so the count of one below covers this file's message alone.
        logs.clear();
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("animations/x/x.ExportJson")) << json;
        EXPECT_EQ(logsContaining(reason), 1) << json;
        EXPECT_EQ(Armature::create("x"), nullptr);
    }
}

}  // namespace
