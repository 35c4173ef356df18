/*
 * Checks what BossFactory builds for a map node against a table of expected bosses, then the
 * starting speeds per node direction, the ids that give no boss, and a boss launched with an id
 * that has no table row. Bosses are made through the fixture's makeBoss, which puts them on the
 * fake panel and keeps a reference in boss. The main test also follows armature files: a file must
 * be absent before its boss is made, present while it lives and gone after it is released. That is
 * why a case lets go of its boss before the next one starts.
 */
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Log.h"
#include "game/bosses/BaiwuchangBoss.h"
#include "game/bosses/BlackbearBoss.h"
#include "game/bosses/ChiguokingBoss.h"
#include "game/bosses/DaybreakBoss.h"
#include "game/bosses/DragonkingBoss.h"
#include "game/bosses/DryadBoss.h"
#include "game/bosses/DuowenkingBoss.h"
#include "game/bosses/GuangmukingBoss.h"
#include "game/bosses/HeiwuchangBoss.h"
#include "game/bosses/JumpBoss.h"
#include "game/bosses/NiumowangBoss.h"
#include "game/bosses/RebelsBoss.h"
#include "game/bosses/TurtleBoss.h"
#include "game/bosses/YangjianBoss.h"
#include "game/bosses/ZengzhangkingBoss.h"
#include "tests/bosses/BossFixture.h"

namespace {

// One expected row. The type is a std::type_index because it can be stored and compared by value,
// which a std::type_info cannot. A jump speed of 0 still means a JumpBoss, as for 20004 and 20014,
// so a walker needs the negative mark.
struct BossCase {
    int id;
    std::type_index type;
    const char* armature;
    int blood;
    bool endBoss;
    float jumpSpeed;  // -1: a walker
};

// The ids run without a gap from 20001 to 20014. OtherIdsMakeNoBoss probes 20000 and 20015, so a
// new row at either end has to move that probe too.
const BossCase kCases[] = {
    {20001, typeid(BlackbearBoss), "boss_0_0", 10, false, 400},
    {20002, typeid(NiumowangBoss), "hero_2", 20, true, -1},
    {20003, typeid(DryadBoss), "boss_1_0", 15, false, 400},
    {20004, typeid(DaybreakBoss), "boss_1_1", 25, true, 0},
    {20005, typeid(TurtleBoss), "boss_2_0", 25, false, -1},
    {20006, typeid(DragonkingBoss), "boss_2_1", 25, true, -1},
    {20007, typeid(HeiwuchangBoss), "boss_3_0", 30, false, -1},
    {20008, typeid(BaiwuchangBoss), "boss_3_1", 30, true, -1},
    {20009, typeid(ChiguokingBoss), "boss_4_0a", 30, false, 400},
    {20010, typeid(DuowenkingBoss), "boss_4_0b", 30, false, 400},
    {20011, typeid(GuangmukingBoss), "boss_4_1a", 30, false, 400},
    {20012, typeid(ZengzhangkingBoss), "boss_4_1b", 30, true, 400},
    {20013, typeid(RebelsBoss), "boss_5_0", 35, false, -1},
    {20014, typeid(YangjianBoss), "hero_1", 40, true, 0},
};

class BossTableTest : public BossTest {};

TEST_F(BossTableTest, EveryIdMakesItsBossFromTheTable) {
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    for (const BossCase& c : kCases) {
        SCOPED_TRACE(c.id);
        const std::string file = BaseBoss::armatureFilePath(c.armature);
        // Without this check, a file left loaded by an earlier case would make the later loaded
        // check pass by accident.
        ASSERT_FALSE(armatures->isArmatureFileLoaded(file));
        makeBoss(c.id, 10, 2, 1);
        ASSERT_NE(boss, nullptr);
        const BaseBoss& made = *boss;
        // On a reference to a polymorphic object typeid gives the exact dynamic type, so a
        // subclass of the expected boss fails here where a dynamic_cast would accept it.
        EXPECT_EQ(std::type_index(typeid(made)), c.type);
        EXPECT_EQ(boss->getBossId(), c.id);
        EXPECT_EQ(boss->getBlood(), c.blood);
        EXPECT_EQ(boss->getMaxBlood(), c.blood);
        EXPECT_EQ(boss->isEndBoss(), c.endBoss);
        EXPECT_EQ(BossFactory::isEndBossId(c.id), c.endBoss);
        EXPECT_EQ(boss->getBossState(), BaseBoss::kStateActive);
        EXPECT_FLOAT_EQ(boss->getHorSpeed(), 100);
        EXPECT_FLOAT_EQ(boss->getBaseSpeed(), 100);
        EXPECT_FLOAT_EQ(boss->getVerSpeed(), 0);
        EXPECT_EQ(boss->getArmatureName(), c.armature);
        ASSERT_NE(boss->getArmature(), nullptr);
        EXPECT_EQ(boss->getContentSize(), engine::Size(kBossWidth, kBossHeight));
        // Feet at the bottom of the node's cell (row 2 centred at y 100).
        EXPECT_FLOAT_EQ(boss->getPositionX(), 500);
        // The position is the centre of the box: 100 - 25 gives the cell's bottom at 75, and half
        // the height brings it to 135.
        EXPECT_FLOAT_EQ(boss->getPositionY(), 100 - 25 + kBossHeight / 2);
        EXPECT_EQ(movement(), "walk");
        EXPECT_TRUE(armatures->isArmatureFileLoaded(file));
        auto* jumper = dynamic_cast<JumpBoss*>(boss.get());
        EXPECT_EQ(jumper != nullptr, c.jumpSpeed >= 0);
        if (jumper) {
            EXPECT_FLOAT_EQ(jumper->getJumpSpeed(), c.jumpSpeed);
            EXPECT_FALSE(jumper->isOnGround());  // falls first
        }

        // The panel and the fixture each hold a reference, and the autorelease pool may hold
        // another. No frame runs in this loop, so the pool is emptied by hand before the file is
        // checked.
        boss->removeFromParent();
        boss = nullptr;
        engine::AutoreleasePool::getInstance().clear();
        EXPECT_FALSE(armatures->isArmatureFileLoaded(file)) << "the armature outlived its boss";
    }
}

TEST_F(BossTableTest, NodeDirectionsSetTheStartingSpeed) {
    struct Case {
        int direction;
        float hor, ver, base;
    };
    // The base speed is a magnitude without a sign: both horizontal directions give 100, while
    // vertical and still nodes leave it at 0.
    const Case cases[] = {{0, -100, 0, 100}, {1, 100, 0, 100}, {2, 0, 100, 0}, {3, 0, -100, 0}, {4, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        makeBoss(20007, 10, 2, c.direction);
        ASSERT_NE(boss, nullptr);
        EXPECT_FLOAT_EQ(boss->getHorSpeed(), c.hor);
        EXPECT_FLOAT_EQ(boss->getVerSpeed(), c.ver);
        EXPECT_FLOAT_EQ(boss->getBaseSpeed(), c.base);
        boss->removeFromParent();
    }
}

TEST_F(BossTableTest, OtherIdsMakeNoBoss) {
    for (int id : {0, 11000, 16004, 20000, 20015}) {
        // The temporary node lives until the end of the full expression, so the raw pointer stays
        // valid during the call.
        EXPECT_EQ(BossFactory::getInstance()->createBossWithMapNode(bossNode(id).get()), nullptr) << id;
    }
    EXPECT_EQ(BossFactory::getInstance()->createBossWithMapNode(nullptr), nullptr);
}

TEST_F(BossTableTest, AnIdMissingFromTheTableIsLoggedAndStillWalks) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    // Built directly, since the factory is expected to return null for ids outside its range.
    engine::RefPtr<BlackbearBoss> bear(engine::makeAutoreleased<BlackbearBoss>());
    bear->setMapNodeData(bossNode(20099).get());
    bear->launchBoss();
    // The sink writes into a local vector by reference, so it is removed before the first ASSERT,
    // which could leave the test early and destroy the vector.
    engine::setLogSink(nullptr);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("找不到配置boss数据:20099"), std::string::npos);
    EXPECT_EQ(bear->getTableRow(), -1);
    EXPECT_EQ(bear->getArmature(), nullptr);
    EXPECT_EQ(bear->getBlood(), 1);
    EXPECT_FLOAT_EQ(bear->getHorSpeed(), 0);
    EXPECT_GT(bear->getNumberOfRunningActions(), 0u);  // the random walk and the throw timer
    // One hit kills it, without an armature to flash.
    panel->addChild(bear);
    bear->beShoot();
    EXPECT_EQ(bear->getBossState(), BaseBoss::kStateDying);
    // This boss is not held in the fixture's boss member, so the test takes it off the panel
    // itself.
    bear->removeFromParent();
}

}  // namespace
