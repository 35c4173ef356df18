/*
 * Lets entity tests run game objects on a live scene without a full map world. EntityTest writes
 * its assets into the fixture world's folder, loads them, starts a scene and registers its
 * FakeMapWorld as the current MapWorld, so what entities ask of that world lands in the fake's
 * list and counters. A test puts a hero or props on the panel, moves time on with wait, then
 * checks positions and counters.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "game/hero/Hero.h"
#include "game/level/MapNodeData.h"
#include "game/world/FootBoard.h"
#include "game/world/MapWorld.h"
#include "game/world/MovingProp.h"
#include "game/world/PropEntity.h"
#include "tests/support/FrameSheet.h"
#include "tests/support/HeroArmature.h"
#include "tests/world/FixtureWorld.h"

// A stand-in map panel: a node on a running scene that entities are added to,
// recording what they ask of it.
class FakeMapWorld : public MapWorld {
public:
    Hero* getHero() override { return hero; }
    void addProp(MovingProp* prop) override {
        panel->addChild(prop, 3);
        props.pushBack(prop);
    }
    void removeProp(MovingProp* prop) override {
        ++removedProps;
        // A prop added through addProp is still held by the panel once it leaves the list, so the
        // next call has a live object.
        props.eraseObject(prop);
        prop->removeFromParent();
    }
    void removeStaticProp(PropEntity* prop) override {
        ++removedStaticProps;
        prop->removeFromParent();
    }
    void removeFootboard(FootBoard* board) override {
        ++removedBoards;
        board->removeFromParent();
    }
    // Bullets, shells and NPCs handed over are ignored: they reach neither the panel nor a
    // counter.
    void addNpcBullet(Bullet*, int) override {}
    void addNpcShell(ParabolaShell*) override {}
    void addNpc(BaseNpc*) override {}
    int getNpcNum() const override { return 0; }
    void checkBossBlood() override {}

    engine::RefPtr<engine::Node> panel;
    Hero* hero = nullptr;
    engine::RefVector<MovingProp> props;
    int removedProps = 0;
    int removedStaticProps = 0;
    int removedBoards = 0;
};

// A fixture world (grid drawn as text, see FixtureWorld) with a sprite sheet of
// known frame sizes, a running scene holding the fake panel, and the frame step.
class EntityTest : public ::testing::Test {
public:
    using Frame = SheetFrame;

protected:
    static constexpr float kDt = 1.0f / 60;

    explicit EntityTest(const std::vector<std::string>& rows, const std::vector<Frame>& frames) : world(rows) {
        writeFrameSheet(world.assets, "res/fixture", frames);
        for (int skin = 0; skin < 5; ++skin) {
            const std::string name = "hero_" + std::to_string(skin);
            world.assets.write("animations/" + name + "/" + name + ".ExportJson", heroArmatureJson(name));
        }
        world.start();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/fixture.plist");
        // A fixed seed gives each test the same random sequence.
        engine::Random::seed(7);
        engine::Director::getInstance()->reset();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
        fake.panel = engine::Node::create();
        scene->addChild(fake.panel);
        MapWorld::setCurrent(&fake);
    }
    ~EntityTest() override {
        // The current world points at a member of this fixture, so it is cleared before that
        // member goes away.
        MapWorld::setCurrent(nullptr);
        fake.props.clear();
        fake.hero = nullptr;
        heroRef = nullptr;
        fake.panel = nullptr;
        engine::Director::getInstance()->reset();
        scene = nullptr;  // the fixture world lets go of the rest
    }

    void wait(float seconds) {
        // Runs whole frames, rounding a part frame up: 0.02 s takes 2 steps. The slack absorbs
        // float error in t, so 0.05 s takes 3 steps and not a fourth; 0 takes none.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) engine::Director::getInstance()->mainLoop(kDt);
    }

    static engine::RefPtr<MapNodeData> node(int type, const std::string& frame, float gx, float gy, int id = 0) {
        engine::RefPtr<MapNodeData> n(MapNodeData::create());
        n->type = type;
        n->frameName = frame;
        n->gridX = gx;
        n->gridY = gy;
        n->blockId = id;
        return n;
    }

    // The hero on the panel at (x, y), its box 60 x 110.
    Hero* addHero(float x, float y) {
        // A second call replaces the hero that getHero returns, but the first one stays on the
        // panel.
        heroRef = Hero::create();
        fake.panel->addChild(heroRef.get(), 4);
        heroRef->setPosition(x, y);
        fake.hero = heroRef.get();
        return fake.hero;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    FixtureWorld world;
    FakeMapWorld fake;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<Hero> heroRef;
};
