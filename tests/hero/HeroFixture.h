#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroHost.h"
#include "tests/support/HeroArmature.h"
#include "tests/world/FixtureWorld.h"

// Records what the hero asks of the play scene.
class FakeHost : public HeroHost {
public:
    engine::Vec2 getMapPosition() override { return mapPosition; }
    void addJumpEffect() override { ++jumpEffects; }
    void addTouchdownEffect() override { ++touchdownEffects; }
    void gameover(bool won) override { gameovers.push_back(won); }
    void resetJoyStick() override { ++joystickResets; }

    engine::Vec2 mapPosition;
    int jumpEffects = 0;
    int touchdownEffects = 0;
    int joystickResets = 0;
    std::vector<bool> gameovers;
};


// A hero on a running scene in a fixture world. Ground: row 0 everywhere and a
// step (rows 0-2) at columns 10-11; the underwater map has a ledge at row 12.
class HeroTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    explicit HeroTest(int mapIndex = 0, std::vector<std::string> rows = {})
        : world(rows.empty() ? defaultRows() : rows, mapIndex) {
        for (int skin = 0; skin < 5; ++skin) {
            const std::string name = "hero_" + std::to_string(skin);
            world.assets.write("animations/" + name + "/" + name + ".ExportJson", heroArmatureJson(name));
        }
        world.start();
        engine::Director::getInstance()->reset();
        engine::Clock::reset(10);  // well past the start of the game
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
    }
    ~HeroTest() override {
        if (hero) hero->removeFromParent();
        hero = nullptr;
        engine::Director::getInstance()->reset();
        scene = nullptr;
        Hero::setShotMaker(nullptr);
    }

    static std::vector<std::string> defaultRows() {
        return {"..........##................", "..........##................", "############################"};
    }

    // A new hero as the map panel makes it, standing on the ground at column c.
    Hero* makeHero(float x = 125) {
        hero = Hero::create();
        hero->setHost(&host);
        scene->addChild(hero);
        hero->setPosition(x, 50 + hero->getContentSize().height / 2 + 1);
        hero->dealVerCollision(COLLISION_BOTTOM);
        return hero.get();
    }
    // Blood as the run data holds it, followed by the hero.
    void setBlood(int blood) {
        InGameData::getInstance()->blood = blood;
        InGameData::getInstance()->dataChanged();
    }
    void wait(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) engine::Director::getInstance()->mainLoop(kDt);
    }
    std::string movement() const { return hero->getArmature()->getAnimation()->getCurrentMovementID(); }
    // One frame of the map panel's loop for a hero on flat ground at row 0.
    void frameOnGround() {
        hero->horizontalMove(kDt);
        hero->verticalMove(kDt);
        if (hero->getVerDirection() == MOVE_DOWN && hero->getMinGridY() < 1) {
            hero->dealVerCollision(COLLISION_BOTTOM);
            hero->rollbackMoveY(COLLISION_BOTTOM);
        }
        hero->setPosition(hero->getTmpPosX(), hero->getTmpPosY());
    }

    FixtureWorld world;
    FakeHost host;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<Hero> hero;
};
