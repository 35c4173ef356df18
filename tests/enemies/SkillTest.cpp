// Skills on their loops: when they fire, what they fire and where.
#include <cmath>
#include <set>

#include "engine/scene/loop/Director.h"
#include "game/enemies/roster/ActiniacannonNpc.h"
#include "game/enemies/roster/ArrowNpc.h"
#include "game/enemies/roster/CloudNpc.h"
#include "game/enemies/roster/FountainNpc.h"
#include "game/enemies/roster/HammerNpc.h"
#include "game/enemies/roster/KitoNpc.h"
#include "game/enemies/roster/OctopusNpc.h"
#include "game/enemies/roster/TaishanglaojunNpc.h"
#include "game/enemies/roster/TauNpc.h"
#include "game/projectiles/ArrowBullet.h"
#include "game/projectiles/CloudBomb.h"
#include "game/projectiles/FountainWater.h"
#include "game/projectiles/KitoAxe.h"
#include "game/projectiles/RingBullet.h"
#include "tests/enemies/NpcFixture.h"

namespace {

class SkillTest : public NpcTest {
protected:
    // Times the flag was seen to change, frame by frame.
    std::vector<float> flagChanges(const std::function<bool()>& flag, float seconds) {
        // Sampled once after each frame, so a time is the end of the frame in which the flag
        // flipped; a flag that flips twice within one frame goes unseen.
        std::vector<float> changes;
        bool last = flag();
        for (float t = 0; t < seconds; t += kDt) {
            step(kDt);
            if (flag() != last) changes.push_back(now);
            last = flag();
        }
        return changes;
    }
};

// A round is interval plus duration, 2 + 1 = 3 s: start at 2, end at 3, start again at 3 + 2 = 5,
// end at 6. The next start at 8 s is past the 6.5 s watched.
TEST_F(SkillTest, LoopWaitsIntervalStartsWaitsDurationEndsAndRepeats) {
    writeSkills(R"({"skills":[{"s_id":1010,"s_interval":2,"s_during":1}]})");
    HammerNpc* hammer = spawnAs<HammerNpc>(node(15000, 6, 0, 4));
    hammer->setPositionY(standY(50));
    EXPECT_EQ(hammer->getSkillInterval(), 2);
    EXPECT_EQ(hammer->getSkillDuration(), 1);
    const std::vector<float> changes = flagChanges([&] { return hammer->isInvincible(); }, 6.5f);
    // Has to stop the test on a mismatch, since the loop below indexes expected by the number of
    // changes.
    ASSERT_EQ(changes.size(), 4u);
    const float expected[] = {2, 3, 5, 6};
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_NEAR(changes[i], expected[i], 0.05f);
}

TEST_F(SkillTest, ZeroIntervalStartsAtOnceAndAMissingRecordNeverFires) {
    writeSkills(R"({"skills":[{"s_id":1011,"s_interval":0,"s_during":2}]})");
    ASSERT_NE(spawnAs<ArrowNpc>(node(15002, 6, 2, 1)), nullptr);
    HammerNpc* hammer = spawnAs<HammerNpc>(node(15000, 12, 0, 4));
    // Arrow: started at once, the arrow 0.7 s later (8 frames of 0.1 s, less one).
    step(0.65f);
    EXPECT_TRUE(fake.bullets.empty());
    step(0.1f);
    ASSERT_EQ(fake.bullets.size(), 1u);
    // This ends at 2.75 s, just past the second arrow at 2 + 0.7 = 2.7 s.
    step(2.0f);
    EXPECT_EQ(fake.bullets.size(), 2u);  // next start at 2 s (0 + 2)
    EXPECT_NEAR(fake.bullets[1].time - fake.bullets[0].time, 2.0f, 0.05f);
    // The hammer's skill 1010 is not in the table.
    EXPECT_EQ(hammer->getSkillInterval(), 0);
    EXPECT_FALSE(hammer->isInvincible());
}

TEST_F(SkillTest, ArrowTrapStandsStillAndShootsTheWayItFaces) {
    ArrowNpc* right = spawnAs<ArrowNpc>(node(15002, 6, 2, 1));
    ArrowNpc* left = spawnAs<ArrowNpc>(node(15002, 12, 2, 0));
    // Scale 1 shows an enemy facing left, so facing right is the mirrored scale of -1.
    EXPECT_EQ(right->getScaleX(), -1);
    EXPECT_EQ(left->getScaleX(), 1);
    step(1.75f);
    ASSERT_EQ(fake.bullets.size(), 2u);
    // Grid (6, 2) times the 50-unit cell. The comparison is exact, so neither gravity nor patrol
    // may have moved the trap.
    EXPECT_EQ(right->getPosition(), engine::Vec2(300, 100));
    for (const auto& shot : fake.bullets) {
        ASSERT_NE(dynamic_cast<ArrowBullet*>(shot.bullet.get()), nullptr);
        EXPECT_EQ(shot.z, 0);
        // The two shots may come in either order, so the start x tells them apart: 300 for the
        // right-facing trap, 600 for the other.
        const bool fromRight = shot.bullet->getPositionX() == 300;
        EXPECT_FLOAT_EQ(shot.bullet->getAngle(), fromRight ? 0 : 180);
        // A fifth of the box height below the trap: 100 - 0.2 x 36 = 92.8.
        EXPECT_FLOAT_EQ(shot.bullet->getPositionY(), 100 - 0.2f * kBoxH);
        EXPECT_NEAR(shot.time, 1.7f, 0.05f);
    }
}

// What one cannon is expected to fire. The delay counts from the start of the skill, not from
// spawning, and the offset is a share of the cannon's height, negative for below its position.
struct CannonCase {
    int id;
    ShellType shell;
    float delay;
    float offset;
    int z;  // relative to the cannon's z when relative
    bool relative;
    const char* frame = "npc_0.png";
};

class CannonShotTest : public SkillTest, public ::testing::WithParamInterface<CannonCase> {};

TEST_P(CannonShotTest, ShotTypeDelayHeightAndLevel) {
    const CannonCase c = GetParam();
    MapNodeData* n = node(c.id, 6, 2, 1, 3, 3, c.frame);
    n->zOrder = 5;
    BaseNpc* cannon = spawn(n);
    ASSERT_NE(cannon, nullptr);
    // spawn() passes no level to addChild(), so it is set by hand. A value other than 0 lets the
    // check tell a shot placed relative to the cannon from one placed at a fixed level.
    cannon->setLocalZOrder(5);
    const float h = cannon->getContentSize().height;
    // Brackets the shot within 0.1 s. With a delay of 0.6 s nothing may be there at 1.55 s and one
    // shot must be there at 1.65 s.
    step(1.0f + c.delay - 0.05f);
    EXPECT_TRUE(fake.bullets.empty());
    step(0.1f);
    ASSERT_EQ(fake.bullets.size(), 1u);
    const auto& shot = fake.bullets[0];
    EXPECT_EQ(shot.bullet->getShellType(), c.shell);
    EXPECT_FLOAT_EQ(shot.bullet->getAngle(), 0);  // faces right
    EXPECT_FLOAT_EQ(shot.bullet->getPositionX(), 300);
    EXPECT_NEAR(shot.bullet->getPositionY(), 100 + c.offset * h, 1e-3);
    // With the cannon at 5, a relative -1 expects level 4 and a relative 1 expects 6; the other
    // rows expect plain 0.
    EXPECT_EQ(shot.z, c.relative ? 5 + c.z : c.z);
    EXPECT_EQ(cannon->getScaleX(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cannons, CannonShotTest,
    ::testing::Values(CannonCase{13008, SHELL_ACTINIACANNON, 0.3f, -0.1f, 1, true},
                      CannonCase{12005, SHELL_CACTICANNON, 0.2f, 0.05f, -1, true},
                      CannonCase{11014, SHELL_DRAGONCANNON, 0.3f, -0.1f, 0, false},
                      CannonCase{16004, SHELL_FISHCANNON, 0.2f, 0.2f, -1, true},
                      CannonCase{15007, SHELL_FLOWERCANNON, 0.6f, 0.1f, 1, true},
                      CannonCase{14005, SHELL_FROGCANNON, 0.4f, 0.15f, -1, true},  // one level below
                      CannonCase{12004, SHELL_GOURDCANNON, 0.3f, -0.1f, -1, true},
                      CannonCase{11015, SHELL_MOUSECANNON, 0.2f, -0.1f, 1, true},
                      CannonCase{13009, SHELL_SEAHORSECANNON, 0.3f, -0.1f, 0, false},
                      CannonCase{14006, SHELL_SKULLCANNON, 0.3f, -0.1f, 0, false},
                      CannonCase{15006, SHELL_TREECANNON, 0.6f, -0.15f, -1, true},
                      CannonCase{16000, SHELL_FIRETREE, 0.6f, -0.1f, 0, false, "tree_0.png"}));  // end of 6 x 0.1 s

TEST_F(SkillTest, CannonFacingLeftShootsLeft) {
    BaseNpc* cannon = spawn(node(13008, 6, 2, 0));
    step(1.35f);
    ASSERT_EQ(fake.bullets.size(), 1u);
    EXPECT_FLOAT_EQ(fake.bullets[0].bullet->getAngle(), 180);
    EXPECT_EQ(cannon->getScaleX(), 1);
}

TEST_F(SkillTest, OctopusShotCutsItsAttackAnimationAtFourTenths) {
    OctopusNpc* o = spawnAs<OctopusNpc>(node(13007, 6, 4, 0, 5, 5, "oct_0.png"));
    o->setLocalZOrder(3);
    // Compares frame pointers, so it relies on the picture showing the cache's own frame objects.
    auto showsAttackFrame = [&] {
        engine::SpriteFrame* f = o->getPicture()->getSpriteFrame();
        for (int i = 0; i < 8; ++i)
            if (f == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("oct_attack_" + std::to_string(i) + ".png"))
                return true;
        return false;
    };
    step(1.2f);
    EXPECT_TRUE(showsAttackFrame());
    EXPECT_TRUE(fake.bullets.empty());
    step(0.25f);  // 1.45 s
    ASSERT_EQ(fake.bullets.size(), 1u);
    EXPECT_NEAR(fake.bullets[0].time, 1.4f, 0.03f);
    EXPECT_EQ(fake.bullets[0].bullet->getShellType(), SHELL_INK);
    EXPECT_EQ(fake.bullets[0].z, 2);
    EXPECT_FLOAT_EQ(fake.bullets[0].bullet->getAngle(), 180);  // facing left
    EXPECT_FALSE(showsAttackFrame());  // back on its move animation
    // Now 1.75 s, still inside the skill's run from 1 s to 2 s: the cut animation must not come
    // back for the rest of it.
    step(0.3f);
    EXPECT_FALSE(showsAttackFrame());
    EXPECT_NE(o->getPositionX(), 300);  // it patrols meanwhile
}

TEST_F(SkillTest, CloudDropsABombOnlyWithinHalfAWindowOfTheHero) {
    const float half = engine::Director::getInstance()->getWinSize().width / 2;
    ASSERT_GT(half, 0);
    CloudNpc* cloud = spawnAs<CloudNpc>(node(12002, 10, 8, 4));
    // The cloud is at 10 x 50 = 500. One unit beyond half a window gives no bomb while exactly
    // half does, so the limit itself is included.
    hero->setPosition(500 + half + 1, 75);
    step(1.05f);
    EXPECT_TRUE(fake.bullets.empty());
    hero->setPosition(500 - half, 75);
    // Starts come at 1 s and 3 s, as one round is 1 + 1 s. The first passed with the hero too far
    // away; this runs to 3.05 s and takes in the second.
    step(2.0f);
    ASSERT_EQ(fake.bullets.size(), 1u);
    EXPECT_NE(dynamic_cast<CloudBomb*>(fake.bullets[0].bullet.get()), nullptr);
    EXPECT_EQ(fake.bullets[0].bullet->getPosition(), cloud->getPosition());
    EXPECT_FLOAT_EQ(fake.bullets[0].bullet->getAngle(), -90);
    EXPECT_EQ(fake.bullets[0].z, 0);
}

TEST_F(SkillTest, TrackerFollowsTheHeroOnlyBetweenTenUnitsAndItsTrackDistance) {
    TaishanglaojunNpc* t = spawnAs<TaishanglaojunNpc>(node(16001, 20, 6, 0, 30, 30));
    ASSERT_FLOAT_EQ(t->getTrackDistance(), 500);
    const float x = t->getPositionX();
    // Both limits count as tracked: 10 and 500 do, 5 and 501 do not. The gap is a distance without
    // sign, so -300 tracks as well.
    for (auto [gap, tracks] : std::vector<std::pair<float, bool>>{{5, false}, {10, true}, {200, true}, {500, true},
                                                                    {501, false}, {-300, true}}) {
        hero->setPosition(x + gap, 75);
        t->checkTrack();
        EXPECT_EQ(t->isTracking(), tracks) << gap;
    }
    // Tracking turns it toward the hero; a ring falls when within the distance.
    hero->setPosition(x + 300, 75);
    t->checkTrack();
    step(0.1f);
    // It was spawned facing left, so a positive speed shows that it turned.
    EXPECT_GT(t->getHorSpeed(), 0);
    step(1.0f);
    ASSERT_EQ(fake.bullets.size(), 1u);
    EXPECT_NE(dynamic_cast<RingBullet*>(fake.bullets[0].bullet.get()), nullptr);
    // Outside its patrol range it stops tracking.
    t->setPositionX(t->getOrigin().x + 30 * kCell + 1);
    t->checkTrack();
    EXPECT_FALSE(t->isTracking());
}

TEST_F(SkillTest, DashDoublesTheSpeedLeavesAfterimagesAndRestoresIt) {
    TauNpc* tau = spawnAs<TauNpc>(node(14004, 25, 0, 0, 0, 0));
    tau->setPositionY(standY(50));
    step(0.9f);
    EXPECT_FLOAT_EQ(tau->getHorSpeed(), -80);
    EXPECT_EQ(afterimages(), 0);
    int made = 0;
    int peak = 0;
    std::set<engine::Node*> alive;
    // Sixty frames lead from 0.9 s to 1.9 s, so the checks after the loop still fall within the
    // dash, which lasts from 1 s to 2 s.
    for (int i = 0; i < 60; ++i) {
        step(kDt);
        std::set<engine::Node*> showing;
        for (engine::Node* child : map->getChildren())
            if (isAfterimage(child)) showing.insert(child);
        // A node that was not there a frame ago counts as new. Comparing with the last frame only,
        // and not with all nodes ever seen, still counts an image that reuses the address of a
        // freed one.
        for (engine::Node* n : showing) made += alive.count(n) ? 0 : 1;
        alive = showing;
        peak = std::max(peak, static_cast<int>(showing.size()));
    }
    EXPECT_TRUE(tau->isSpeeding());
    EXPECT_FLOAT_EQ(tau->getHorSpeed(), -160);
    EXPECT_GE(made, 10);  // about every 0.05 s for 1 s
    EXPECT_LE(made, 20);
    // One image every 0.05 s, each living 0.2 s, makes 4 at once; the fifth leaves room for frame
    // rounding.
    EXPECT_LE(peak, 5);  // each fades out in 0.2 s and goes
    for (engine::Node* child : map->getChildren()) {
        if (!isAfterimage(child)) continue;
        EXPECT_LE(child->getOpacity(), 220);
        EXPECT_EQ(child->getLocalZOrder(), tau->getLocalZOrder() - 1);
    }
    step(0.4f);  // 2.3 s: the dash ended at 2 s
    EXPECT_FALSE(tau->isSpeeding());
    EXPECT_FLOAT_EQ(tau->getHorSpeed(), -80);
    EXPECT_EQ(afterimages(), 0);
}

TEST_F(SkillTest, AxeThrowerThrowsAtFortyFiveDegreesWhereItFaces) {
    KitoNpc* kito = spawnAs<KitoNpc>(node(14002, 8, 0, 1, 10, 10));
    kito->setPositionY(standY(50));
    step(1.65f);
    EXPECT_TRUE(fake.shells.empty());
    step(0.1f);  // 1.75 s: 0.7 s into the swing
    ASSERT_EQ(fake.shells.size(), 1u);
    auto* axe = dynamic_cast<KitoAxe*>(fake.shells.at(0));
    ASSERT_NE(axe, nullptr);
    EXPECT_FLOAT_EQ(axe->getVerAccler(), -500);
    EXPECT_FLOAT_EQ(axe->getHorAccler(), 0);
    EXPECT_FLOAT_EQ(axe->getReboundParam(), 0);
    // 600 x 0.7071 is about 424 both across and up; the value across is positive because the
    // thrower faces right.
    EXPECT_NEAR(axe->getHorSpeed(), 600 * std::cos(3.14159265f / 4), 0.5f);
    EXPECT_NEAR(axe->getVerSpeed(), 600 * std::sin(3.14159265f / 4), 0.5f);
}

// The fountain does not follow the fixture table's 1 s and 1 s: the first spout is due at 3 s and
// the next at 3 + 5 = 8 s. The steps end at 2.95, 3.05 and 8.05 s.
TEST_F(SkillTest, FountainSpoutsWaterEveryFiveSeconds) {
    spawnAs<FountainNpc>(node(15005, 8, 1, 4));
    step(2.95f);
    EXPECT_TRUE(fake.shells.empty());
    step(0.1f);
    ASSERT_EQ(fake.shells.size(), 1u);
    auto* water = dynamic_cast<FountainWater*>(fake.shells.at(0));
    ASSERT_NE(water, nullptr);
    EXPECT_FLOAT_EQ(water->getVerSpeed(), 500);
    EXPECT_FLOAT_EQ(water->getVerAccler(), -500);
    step(5.0f);
    EXPECT_EQ(fake.shells.size(), 2u);
}

}  // namespace
