#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "game/bosses/BaseBoss.h"
#include "game/bosses/BossFactory.h"
#include "game/data/InGameData.h"
#include "game/enemies/BaseNpc.h"
#include "game/hero/Hero.h"
#include "game/level/MapNodeData.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/ParabolaShell.h"
#include "game/world/MapWorld.h"
#include "tests/support/HeroArmature.h"
#include "tests/world/FixtureWorld.h"

// The fourteen boss armatures: 100 x 120, every movement a boss plays. "hurted"
// and "death" do not loop (0.5 s and 1 s); the others loop.
inline constexpr float kBossWidth = 100;
inline constexpr float kBossHeight = 120;

inline const std::vector<std::string>& bossArmatureNames() {
    static const std::vector<std::string> names = {"boss_0_0",  "hero_2",    "boss_1_0",  "boss_1_1", "boss_2_0",
                                                   "boss_2_1",  "boss_3_0",  "boss_3_1",  "boss_4_0a", "boss_4_0b",
                                                   "boss_4_1a", "boss_4_1b", "boss_5_0",  "hero_1"};
    return names;
}

inline std::string armatureJson(const std::string& name, const std::string& box, const std::vector<std::string>& looping,
                                const std::vector<std::string>& once) {
    std::string movements;
    for (const std::string& m : looping) {
        if (!movements.empty()) movements += ",";
        movements += "{\"name\":\"" + m + "\",\"duration\":30,\"loop\":true}";
    }
    for (const std::string& m : once) {
        if (!movements.empty()) movements += ",";
        movements += "{\"name\":\"" + m + "\",\"duration\":" + (m == "death" ? "60" : "30") + ",\"loop\":false}";
    }
    return "{\"format\":\"cloudstep-armature\",\"version\":1,\"armatures\":[{\"name\":\"" + name +
           "\",\"boundingBox\":" + box + ",\"bones\":[{\"name\":\"body\"}],\"movements\":[" + movements + "]}]}";
}

inline std::string bossArmatureJson(const std::string& name) {
    return armatureJson(name, "[-50,0,100,120]", {"normal", "walk", "backoff", "attack", "jump", "fall"},
                        {"hurted", "death"});
}


// A stand-in map panel: a node on the running scene that bosses stand on,
// recording what they ask of it.
class FakePanel : public engine::Node, public MapWorld {
public:
    Hero* getHero() override { return hero.get(); }
    void addProp(MovingProp*) override {}
    void removeProp(MovingProp*) override {}
    void removeStaticProp(PropEntity*) override {}
    void removeFootboard(FootBoard*) override {}
    void addNpcBullet(Bullet* bullet, int z) override {
        addChild(bullet, z);
        bullets.pushBack(bullet);
        bulletTimes.push_back(clock);
    }
    void addNpcShell(ParabolaShell* shell) override {
        addChild(shell, shell->getLocalZOrder());
        shells.pushBack(shell);
    }
    void addNpc(BaseNpc* npc) override {
        addChild(npc, npc->getLocalZOrder());
        npcs.pushBack(npc);
    }
    int getNpcNum() const override { return presetNpcs + static_cast<int>(npcs.size()); }
    void checkBossBlood() override { ++bloodChecks; }

    engine::RefPtr<Hero> hero;
    engine::RefVector<Bullet> bullets;
    std::vector<float> bulletTimes;
    engine::RefVector<ParabolaShell> shells;
    engine::RefVector<BaseNpc> npcs;
    int presetNpcs = 0;
    int bloodChecks = 0;
    float clock = 0;  // seconds stepped by the test
};

// A flat world (row 0 solid, 60 columns) with a running scene, the fake panel
// and a hero standing on the ground; every boss armature is in the assets.
class BossTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    BossTest() : world({std::string(60, '.'), std::string(60, '#')}) {
        for (const std::string& name : bossArmatureNames())
            world.assets.write(BaseBoss::armatureFilePath(name), bossArmatureJson(name));
        world.assets.write(BaseBoss::armatureFilePath("hero_0"), heroArmatureJson("hero_0"));
        world.start();
        engine::Random::seed(20240601);
        engine::Director::getInstance()->reset();
        engine::Clock::reset(10);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);

        panel = engine::makeAutoreleased<FakePanel>();
        scene->addChild(panel);
        MapWorld::setCurrent(panel.get());
        panel->hero = Hero::create();
        panel->addChild(panel->hero);
        placeHero(100, groundY(panel->hero->getContentSize().height));
    }
    ~BossTest() override {
        MapWorld::setCurrent(nullptr);
        boss = nullptr;
        panel->bullets.clear();
        panel->shells.clear();
        panel->npcs.clear();
        panel->hero = nullptr;
        panel = nullptr;
        engine::Director::getInstance()->reset();
        scene = nullptr;
    }

    // The centre y of a box of height h standing on row 0.
    static float groundY(float h) { return 50 + h / 2 + 1; }

    static engine::RefPtr<MapNodeData> bossNode(int id, float gridX = 10, float gridY = 2, int direction = 1) {
        engine::RefPtr<MapNodeData> node(MapNodeData::create());
        node->blockId = id;
        node->type = 17;
        node->gridX = gridX;
        node->gridY = gridY;
        node->direction = direction;
        return node;
    }

    // A boss made by the factory and put on the panel, as the map panel does.
    template <typename T = BaseBoss>
    T* makeBoss(int id, float gridX = 10, float gridY = 2, int direction = 1) {
        boss = BossFactory::getInstance()->createBossWithMapNode(bossNode(id, gridX, gridY, direction).get());
        if (boss) panel->addChild(boss);
        return dynamic_cast<T*>(boss.get());
    }

    void placeHero(float x, float y) { panel->hero->setPosition(x, y); }

    // Frames of the map panel: the boss's frame, then the engine (actions, armatures).
    void step(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            if (boss && boss->getBossState() != BaseBoss::kStateDead) boss->onSchedule(kDt);
            engine::Director::getInstance()->mainLoop(kDt);
            panel->clock += kDt;
        }
    }

    std::string movement() const { return boss->getCurrentMovement(); }

    FixtureWorld world;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<FakePanel> panel;
    engine::RefPtr<BaseBoss> boss;
};

// A boss of the base class alone, on the panel, with the table row of `id`.
template <typename T = BaseBoss>
inline T* launchOnPanel(FakePanel* panel, engine::RefPtr<BaseBoss>& holder, MapNodeData* node) {
    T* made = engine::makeAutoreleased<T>();
    holder = made;
    made->setMapNodeData(node);
    made->launchBoss();
    panel->addChild(made);
    return made;
}
