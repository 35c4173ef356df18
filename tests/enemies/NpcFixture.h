#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"
#include "game/data/InGameData.h"
#include "game/enemies/BaseNpc.h"
#include "game/enemies/NpcFactory.h"
#include "game/enemies/SkillDataManager.h"
#include "game/level/MapNodeData.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/ParabolaShell.h"
#include "game/world/MapWorld.h"
#include "tests/hero/HeroFixture.h"
#include "tests/support/FrameSheet.h"

// Records what the enemies hand to the map panel.
class FakeMapWorld : public MapWorld {
public:
    struct Shot {
        engine::RefPtr<Bullet> bullet;
        int z;
        float time;
    };
    Hero* getHero() override { return hero; }
    void addProp(MovingProp*) override {}
    void removeProp(MovingProp*) override {}
    void removeStaticProp(PropEntity*) override {}
    void removeFootboard(FootBoard*) override {}
    void addNpcBullet(Bullet* bullet, int z) override { bullets.push_back({bullet, z, *clock}); }
    void addNpcShell(ParabolaShell* shell) override { shells.pushBack(shell); }
    void addNpc(BaseNpc*) override {}
    int getNpcNum() const override { return 0; }
    void checkBossBlood() override {}

    Hero* hero = nullptr;
    const float* clock = nullptr;
    std::vector<Shot> bullets;
    engine::RefVector<ParabolaShell> shells;
};

// Picture sizes of the fixture sheet: every enemy frame is kPicW x kPicH, so
// an enemy's box is kPicW x 0.9 kPicH.
inline constexpr float kPicW = 40;
inline constexpr float kPicH = 40;
inline constexpr float kBoxH = 0.9f * kPicH;

// Skill times of the fixture table: every roster skill starts after 1 s and
// lasts 1 s, except where a test writes its own table.
inline std::string fixtureSkillTable(int interval = 1, int duration = 1) {
    std::string s = "{\"skills\":[";
    for (int id : {1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022,
                   1023, 1024}) {
        if (s.back() != '[') s += ",";
        s += "{\"s_id\":" + std::to_string(id) + ",\"s_interval\":" + std::to_string(interval) +
             ",\"s_during\":" + std::to_string(duration) + "}";
    }
    return s + "]}";
}

// Enemies in a fixture world with a hero, a fake map panel, a sheet of small
// frames and a skill table. The grid is drawn as text, top row first.
class NpcTest : public HeroTest {
protected:
    static constexpr float kCell = 50;

    explicit NpcTest(std::vector<std::string> rows = flatGround()) : HeroTest(0, rows) {
        writeSheet({"npc", "oct", "vine", "snail", "frog", "tree", "fall"});
        writeSkills(fixtureSkillTable());
        InGameData::getInstance()->score = 0;
        map = engine::Node::create();
        scene->addChild(map.get());
        fake.clock = &now;
        fake.hero = makeHero(1400);  // far from every enemy until a test moves it
        MapWorld::setCurrent(&fake);
    }
    ~NpcTest() override {
        MapWorld::setCurrent(nullptr);
        if (map) map->removeFromParent();
        npcs.clear();
        fake.bullets.clear();
        fake.shells.clear();
        map = nullptr;  // the fixture world lets go of the rest
    }

    static std::vector<std::string> flatGround() {
        return {"..............................", "##############################"};
    }

    // Frames "<name>_0.png" .. "_9.png", "<name>_attack_0.png" .. and
    // "<name>_defense_0.png" .. of one page.
    void writeSheet(const std::vector<std::string>& names) {
        std::vector<SheetFrame> frames;
        for (const std::string& n : names)
            for (const std::string& kind : {std::string(""), std::string("_attack"), std::string("_defense")})
                for (int i = 0; i < 10; ++i) frames.push_back({n + kind + "_" + std::to_string(i) + ".png", 40, 40});
        writeFrameSheet(world.assets, "res/npcs", frames, 40, 64);
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/npcs.plist"));
    }

    void writeSkills(const std::string& json) {
        world.assets.write(SkillDataManager::kFileName, json);
        SkillDataManager::releaseInstance();
    }

    // An enemy node as a level holds it; direction 0 left, 1 right, 2 up, 3 down, 4 none.
    static MapNodeData* node(int id, float gx, float gy, int direction = 0, int range1 = 3, int range2 = 3,
                             const std::string& frame = "npc_0.png") {
        MapNodeData* n = MapNodeData::create();
        n->blockId = id;
        n->frameName = frame;
        n->type = 13;
        n->gridX = gx;
        n->gridY = gy;
        n->direction = direction;
        n->range1 = range1;
        n->range2 = range2;
        return n;
    }

    // Created by the factory as the map panel does, and put on the map.
    BaseNpc* spawn(MapNodeData* n) {
        BaseNpc* npc = NpcFactory::getInstance()->createNpcWithMapNode(n);
        if (npc) {
            map->addChild(npc);
            npcs.pushBack(npc);
        }
        return npc;
    }
    template <typename T>
    T* spawnAs(MapNodeData* n) {
        return dynamic_cast<T*>(spawn(n));
    }

    // Standing on the floor whose top is at floorTop.
    static float standY(float floorTop) { return floorTop + kBoxH / 2 + 1; }

    // Frames of the map panel: enemies first, then the engine's actions.
    void step(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            for (BaseNpc* npc : npcs)
                if (npc->getNpcState() != BaseNpc::kStateDead) npc->onSchedule(kDt);
            engine::Director::getInstance()->mainLoop(kDt);
            now += kDt;
        }
    }
    // Frames of the engine only (timers and actions).
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            engine::Director::getInstance()->mainLoop(kDt);
            now += kDt;
        }
    }

    // The hero with its feet `sink` units into the enemy's top fifth, having
    // fallen onto it this frame: the contact rule should see a tread.
    int treadOn(BaseNpc* npc, float sink = 2, float fallen = 10) {
        const engine::Size hs = hero->getContentSize();
        const engine::Rect box = npc->getBoundingRect();
        hero->setPosition(npc->getPositionX(), box.getMaxY() - sink + hs.height / 2);
        return npc->checkCollisionHero(0, -fallen);
    }
    // The hero walking into the enemy's left side.
    int walkInto(BaseNpc* npc, float overlap = 4) {
        const engine::Size hs = hero->getContentSize();
        const engine::Rect box = npc->getBoundingRect();
        hero->setPosition(box.getMinX() + overlap - hs.width / 2, npc->getPositionY());
        return npc->checkCollisionHero(3, 0);
    }

    bool isAfterimage(engine::Node* child) const {
        for (BaseNpc* npc : npcs)
            if (npc == child) return false;
        return dynamic_cast<engine::Sprite*>(child) != nullptr;
    }
    int afterimages() const {
        int n = 0;
        for (engine::Node* child : map->getChildren()) n += isAfterimage(child) ? 1 : 0;
        return n;
    }

    FakeMapWorld fake;
    engine::RefPtr<engine::Node> map;
    engine::RefVector<BaseNpc> npcs;
    float now = 0;
};
