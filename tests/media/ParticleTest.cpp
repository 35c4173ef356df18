/*
 * Runs particle emitters frame by frame and checks how many particles live, when an emitter ends,
 * and where its quads are drawn. Most settings come from small plist files written into the
 * temporary asset root; the seed test fills a config directly. Counts follow from rate, life and
 * the fixed step of 1/60 s, with a tolerance of one where a birth may fall on either side of a
 * frame. Positions are read from a recording renderer that is installed just for drawing.
 */
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/loop/Director.h"
#include "tests/media/MediaFixture.h"
#include "tests/media/RecordingRenderer.h"

using namespace engine;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

// 10 a second, each living 1 s, standing still where it is born.
const std::string kSteady = plist(
    "<key>maxParticles</key><integer>100</integer><key>emissionRate</key><real>10</real>"
    "<key>life</key><real>1</real><key>speed</key><real>0</real>"
    "<key>startColor</key><array><real>1</real><real>0.5</real><real>0</real><real>1</real></array>"
    "<key>blend</key><string>additive</string>");

class ParticleTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // Values with a variance are drawn at random, so a fixed seed makes each test repeat the
        // same way.
        Random::seed(7);
        assets.write("particles/steady.plist", kSteady);
    }
    // Takes the renderer out here because a test may end, or return early from an ASSERT, with its
    // local renderer still installed. This has to come before the base class touches the Director
    // again.
    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        MediaTest::TearDown();
    }
};

TEST_F(ParticleTest, CountsFollowRateAndLife) {
    ParticleSystem* p = ParticleSystem::create("particles/steady.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isBlendAdditive());
    scene->addChild(p);
    // Half a second at 10 a second gives about 5 births, and none has reached its life of 1 s.
    frames(30);
    EXPECT_NEAR(p->getParticleCount(), 5, 1);
    frames(90);  // 2 s in all: births and deaths balance
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
    EXPECT_TRUE(p->isActive());

    p->setTotalParticles(4);
    // A full life passes, so the population is renewed under the new limit of 4, although the rate
    // alone would keep 10 alive.
    frames(60);
    EXPECT_EQ(p->getParticleCount(), 4) << "never more than the total";

    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // One frame more than the life of 1 s, so even a particle born just before the stop is gone.
    frames(61);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene) << "no auto-remove asked for";
    p->resetSystem();
    // About 5 births are due in this time. The limit allows 4, which lies within 3 ± 1, while 5
    // would fail.
    frames(31);
    EXPECT_NEAR(p->getParticleCount(), 3, 1) << "the total of 4 still holds";
}

TEST_F(ParticleTest, TimedEmitterRemovesItselfWhenFinished) {
    assets.write("particles/burst.plist",
                 plist("<key>maxParticles</key><integer>50</integer><key>emissionRate</key><real>20</real>"
                       "<key>life</key><real>0.3</real><key>duration</key><real>0.5</real>"
                       "<key>speed</key><real>40</real><key>angleVariance</key><real>180</real>"
                       "<key>gravityY</key><real>-100</real>"));
    ParticleSystem* p = ParticleSystem::create("particles/burst.plist");
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // Holds a reference, because the scene gives up the emitter when it removes itself and `p` is
    // still read afterwards.
    RefPtr<ParticleSystem> watch(p);
    // Emission ends after 30 frames and a particle lives 18, so at frame 32 some are left. The
    // last dies near frame 48, and 52 frames in all pass that point.
    frames(32);
    EXPECT_FALSE(p->isActive()) << "0.5 s passed";
    EXPECT_GT(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene);
    frames(20);  // the last ones die 0.3 s later
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleTest, MissingOrDamagedFilesGiveNothing) {
    // An empty text means the file is not written at all. The others are, in order: no XML, a
    // plist without a particle limit, a limit of zero, an unknown blend name, and a colour with
    // one component.
    const std::pair<const char*, std::string> cases[] = {
        {"particles/none.plist", ""},
        {"particles/garbage.plist", "not xml at all"},
        {"particles/empty.plist", plist("")},
        {"particles/zero.plist", plist("<key>maxParticles</key><integer>0</integer>")},
        {"particles/blend.plist", plist("<key>maxParticles</key><integer>5</integer><key>blend</key><string>glow</string>")},
        {"particles/colour.plist",
         plist("<key>maxParticles</key><integer>5</integer><key>endColor</key><array><real>1</real></array>")},
    };
    for (const auto& [name, text] : cases) {
        if (!text.empty()) assets.write(name, text);
        // Cleared for each case, so the count covers this file alone: one line naming it, not none
        // and not several.
        logs.clear();
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
        EXPECT_EQ(logsContaining(name), 1) << name;
    }
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto run = [&] {
        // Seeded inside the run, so both runs draw the same sequence of random numbers.
        Random::seed(42);
        ParticleSystem::Config c;
        c.totalParticles = 20;
        c.emissionRate = 30;
        c.life = 2;
        c.speed = 50;
        c.angleVar = 180;
        c.posVar = Vec2(10, 10);
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        scene->addChild(p);
        // 20 frames at 30 a second give about 10 particles, enough for quad 3 to exist.
        frames(20);
        RecordingRenderer r;
        Director::getInstance()->setRenderer(&r);
        Director::getInstance()->drawScene();
        Director::getInstance()->setRenderer(nullptr);
        // Removed so that the second run has the scene to itself and its emitter is again the
        // first draw.
        p->removeFromParent();
        return r.draws.at(0).quads.at(3).bl.x;
    };
    EXPECT_EQ(run(), run());
}

// Where particles born at the emitter are drawn after the emitter or its parent moved by 200.
struct PositionCase {
    ParticleSystem::PositionType type;
    // True moves the parent from x 100 to 300, false moves the emitter inside it from 50 to 250.
    // Particles are born at 100 + 50 = 150, so one that follows the move ends at 350.
    bool moveParent;
    float expectedX;
};

class ParticlePositionTest : public ParticleTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ParticlePositionTest, PositionTypeDecidesWhoParticlesFollow) {
    const PositionCase& c = GetParam();
    Node* holder = Node::create();
    holder->setPosition(100, 0);
    scene->addChild(holder);
    ParticleSystem* p = ParticleSystem::create("particles/steady.plist");
    p->setPositionType(c.type);
    p->setPosition(50, 100);
    holder->addChild(p);
    // The particles have to be born before the move, or all position types would look alike.
    frames(30);
    if (c.moveParent) holder->setPositionX(300);
    else p->setPositionX(250);

    RecordingRenderer r;
    Director::getInstance()->setRenderer(&r);
    Director::getInstance()->drawScene();
    ASSERT_EQ(r.draws.size(), 1u);
    EXPECT_EQ(r.draws[0].blend, BlendFunc::ADDITIVE);
    ASSERT_FALSE(r.draws[0].quads.empty());
    const Quad& q = r.draws[0].quads[0];
    // Opposite corners average to the quad's centre, so the particle's size does not matter.
    EXPECT_NEAR((q.bl.x + q.tr.x) / 2, c.expectedX, 1e-3);
    EXPECT_NEAR((q.bl.y + q.tr.y) / 2, 100, 1e-3);
    // 0.5 * 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(q.bl.color.g, 127) << "start colour (1, 0.5, 0)";
}

INSTANTIATE_TEST_SUITE_P(
    Types, ParticlePositionTest,
    ::testing::Values(PositionCase{ParticleSystem::PositionType::FREE, true, 150},      // stays in the world
                      PositionCase{ParticleSystem::PositionType::FREE, false, 150},
                      PositionCase{ParticleSystem::PositionType::RELATIVE, true, 350},  // follows the parent
                      PositionCase{ParticleSystem::PositionType::RELATIVE, false, 150}, // not the emitter
                      PositionCase{ParticleSystem::PositionType::GROUPED, true, 350},   // follows both
                      PositionCase{ParticleSystem::PositionType::GROUPED, false, 350}));

}  // namespace
