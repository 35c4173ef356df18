// Every enemy id through the factory: its class, its row of the enemy table and
// a single run of the base launch whatever its mixins.
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "game/enemies/NpcTable.h"
#include "game/level/NodeType.h"
#include "game/enemies/roster/ActiniacannonNpc.h"
#include "game/enemies/roster/ArrowNpc.h"
#include "game/enemies/roster/BeeNpc.h"
#include "game/enemies/roster/BettleNpc.h"
#include "game/enemies/roster/BirdNpc.h"
#include "game/enemies/roster/BrewMasterNpc.h"
#include "game/enemies/roster/CacticannonNpc.h"
#include "game/enemies/roster/CloudNpc.h"
#include "game/enemies/roster/CrabNpc.h"
#include "game/enemies/roster/DragoncannonNpc.h"
#include "game/enemies/roster/DragonturtleNpc.h"
#include "game/enemies/roster/ElffishNpc.h"
#include "game/enemies/roster/FiretreeNpc.h"
#include "game/enemies/roster/FishNpc.h"
#include "game/enemies/roster/FishcannonNpc.h"
#include "game/enemies/roster/FlowercannonNpc.h"
#include "game/enemies/roster/FountainNpc.h"
#include "game/enemies/roster/FrogNpc.h"
#include "game/enemies/roster/FrogcannonNpc.h"
#include "game/enemies/roster/GhostNpc.h"
#include "game/enemies/roster/GourdcannonNpc.h"
#include "game/enemies/roster/HammerNpc.h"
#include "game/enemies/roster/HedgehogNpc.h"
#include "game/enemies/roster/ImmortalityNpc.h"
#include "game/enemies/roster/JellyfishNpc.h"
#include "game/enemies/roster/KitoNpc.h"
#include "game/enemies/roster/LanternNpc.h"
#include "game/enemies/roster/MousecannonNpc.h"
#include "game/enemies/roster/MurlocNpc.h"
#include "game/enemies/roster/OctopusNpc.h"
#include "game/enemies/roster/PiranhaNpc.h"
#include "game/enemies/roster/RedarmerNpc.h"
#include "game/enemies/roster/RedmasterNpc.h"
#include "game/enemies/roster/RedspiderNpc.h"
#include "game/enemies/roster/SeahorsecannonNpc.h"
#include "game/enemies/roster/SeaurchinNpc.h"
#include "game/enemies/roster/ShrimpNpc.h"
#include "game/enemies/roster/SkullNpc.h"
#include "game/enemies/roster/SkullcannonNpc.h"
#include "game/enemies/roster/TaishanglaojunNpc.h"
#include "game/enemies/roster/TauNpc.h"
#include "game/enemies/roster/ThunderNpc.h"
#include "game/enemies/roster/TreecannonNpc.h"
#include "game/enemies/roster/VineNpc.h"
#include "game/enemies/roster/WhitesnailNpc.h"
#include "game/enemies/roster/YashaNpc.h"
#include "game/enemies/roster/ZombieNpc.h"
#include "tests/enemies/NpcFixture.h"

namespace {

// One expected line for each enemy id, compared field by field with a freshly launched enemy. The
// type is held by reference because std::type_info cannot be copied; the objects typeid yields
// live until the program ends, so the reference stays valid.
struct Row {
    int id;
    const std::type_info& type;
    int life;
    float speed;
    int frames;
    // Pauses in seconds at the ends of a patrol. 11008, for instance, has 2 and 2, and rests that
    // long at each end of its thread.
    float firstWait, secondWait;
    int skillId;  // 0: none
};

// The roster as the design tables give it.
const Row kRoster[] = {
    {11000, typeid(BettleNpc), 1, 80, 5, 0, 0, 0},
    {11002, typeid(WhitesnailNpc), 1, 80, 5, 0, 0, 0},
    {11004, typeid(HedgehogNpc), 1, 50, 5, 0, 0, 0},
    {11006, typeid(PiranhaNpc), 1, 50, 7, 2, 3, 0},
    {11008, typeid(RedspiderNpc), 1, 150, 7, 2, 2, 0},
    {11009, typeid(BirdNpc), 1, 80, 5, 0, 0, 0},
    {11010, typeid(FrogNpc), 1, 80, 5, 0, 0, 0},
    {11012, typeid(BeeNpc), 1, 80, 5, 0, 0, 0},
    {11013, typeid(FishNpc), 1, 0, 7, 0, 0, 0},
    {11014, typeid(DragoncannonNpc), 1, 0, 1, 0, 0, 1015},
    {11015, typeid(MousecannonNpc), 1, 0, 1, 0, 0, 1020},
    {12000, typeid(ImmortalityNpc), 1, 80, 5, 0, 0, 0},
    {12001, typeid(VineNpc), 1, 50, 6, 1, 3, 0},
    {12002, typeid(CloudNpc), 1, 80, 1, 0, 0, 1006},
    {12003, typeid(ElffishNpc), 1, 80, 5, 0, 0, 0},
    {12004, typeid(GourdcannonNpc), 1, 0, 1, 0, 0, 1021},
    {12005, typeid(CacticannonNpc), 1, 0, 1, 0, 0, 1022},
    {13000, typeid(SeaurchinNpc), 1, 80, 5, 0, 0, 0},
    {13001, typeid(DragonturtleNpc), 1, 50, 5, 0, 0, 0},
    {13002, typeid(CrabNpc), 1, 80, 5, 0, 0, 0},
    {13003, typeid(JellyfishNpc), 1, 100, 6, 0, 0, 0},
    {13004, typeid(ShrimpNpc), 1, 80, 8, 0, 0, 0},
    {13005, typeid(YashaNpc), 1, 120, 6, 0, 0, 0},
    {13006, typeid(MurlocNpc), 1, 80, 5, 0, 0, 0},
    {13007, typeid(OctopusNpc), 1, 120, 6, 0, 0, 1007},
    {13008, typeid(ActiniacannonNpc), 1, 0, 1, 0, 0, 1018},
    {13009, typeid(SeahorsecannonNpc), 1, 0, 1, 0, 0, 1019},
    {14000, typeid(SkullNpc), 1, 80, 9, 0, 0, 0},
    {14001, typeid(GhostNpc), 1, 50, 7, 0, 0, 0},
    {14002, typeid(KitoNpc), 1, 50, 9, 0, 0, 1008},
    {14003, typeid(ZombieNpc), 1, 80, 8, 0, 0, 0},
    {14004, typeid(TauNpc), 1, 80, 9, 0, 0, 1009},
    {14005, typeid(FrogcannonNpc), 1, 0, 1, 0, 0, 1015},
    {14006, typeid(SkullcannonNpc), 1, 0, 1, 0, 0, 1017},
    {15000, typeid(HammerNpc), 1, 50, 9, 0, 0, 1010},
    {15001, typeid(LanternNpc), 1, 100, 6, 0, 0, 0},
    {15002, typeid(ArrowNpc), 1, 80, 8, 0, 0, 1011},
    {15003, typeid(ThunderNpc), 1, 80, 7, 0, 0, 0},
    {15004, typeid(BrewMasterNpc), 1, 100, 9, 0, 0, 0},
    {15005, typeid(FountainNpc), 1, 0, 10, 2, 3, 0},
    {15006, typeid(TreecannonNpc), 1, 0, 1, 0, 0, 1023},
    {15007, typeid(FlowercannonNpc), 1, 0, 1, 0, 0, 1024},
    {16000, typeid(FiretreeNpc), 2, 0, 1, 0, 0, 1012},
    {16001, typeid(TaishanglaojunNpc), 1, 150, 5, 0, 0, 1013},
    {16002, typeid(RedarmerNpc), 1, 120, 9, 0, 0, 0},
    {16003, typeid(RedmasterNpc), 1, 120, 9, 0, 0, 0},
    {16004, typeid(FishcannonNpc), 1, 0, 0, 0, 0, 1016},
};

// The skill record an enemy copied at launch, read through its skill mixin.
int launchedInterval(BaseNpc* npc) {
    // Each cast gives null when the enemy's class lacks that mixin, so the first mixin present
    // supplies the interval. An enemy with none of the four falls through to -1, which cannot be
    // mistaken for an expected interval, since those are all positive.
    if (auto* s = dynamic_cast<ShootNpc*>(npc)) return s->getSkillInterval();
    if (auto* s = dynamic_cast<ThrowBulletNpc*>(npc)) return s->getSkillInterval();
    if (auto* s = dynamic_cast<SpeedupNpc*>(npc)) return s->getSkillInterval();
    if (auto* s = dynamic_cast<InvincibleSkillNpc*>(npc)) return s->getSkillInterval();
    return -1;
}

class FactoryTest : public NpcTest {};

// Builds a skill table from the roster, then launches every row and compares the result. No frame
// is stepped, so the checks see the values as launch left them.
TEST_F(FactoryTest, EveryEnemyIdMakesItsClassWithItsTableRowAndOneBaseLaunch) {
    // Distinct skill times so a class that asks for the wrong id shows.
    std::string json = "{\"skills\":[";
    // Rows 11014 and 14005 share skill 1015, so its record is written twice. Both copies are
    // identical, so it does not matter which one a lookup finds.
    for (const Row& r : kRoster) {
        if (!r.skillId) continue;
        // A comma goes before every record but the first, which is recognised by the opening
        // bracket still being the last character.
        if (json.back() != '[') json += ",";
        // The interval is the skill id less 1000, so 1015 gets 15 and 1006 gets 6. Each skill id
        // thus has its own interval.
        json += "{\"s_id\":" + std::to_string(r.skillId) + ",\"s_interval\":" + std::to_string(r.skillId - 1000) +
                ",\"s_during\":1}";
    }
    // This must come before the first spawn: it replaces the fixture's table, where all intervals
    // are equal, and releases the manager that may hold the old one.
    writeSkills(json + "]}");

    // Guards against a row dropped from or added to the roster unnoticed, as the loop below only
    // tests what is listed.
    ASSERT_EQ(std::size(kRoster), 47u);
    float column = 2;
    for (const Row& r : kRoster) {
        // Adds the id to any failure message inside the loop, which would otherwise not tell which
        // row failed.
        SCOPED_TRACE(r.id);
        BaseNpc* npc = spawn(node(r.id, column, 3, /*left*/ 0));
        column += 2;
        ASSERT_NE(npc, nullptr);
        // typeid on the dereferenced pointer gives the exact dynamic class. A dynamic_cast would
        // also accept a class derived from the expected one.
        EXPECT_EQ(typeid(*npc), r.type);
        EXPECT_EQ(npc->getBaseLaunchCount(), 1);
        EXPECT_EQ(npc->getNpcId(), r.id);
        // Goes from the enemy's stored row index back to the id, so an index pointing at a
        // neighbouring row is caught.
        EXPECT_EQ(npctable::getId(npc->getTableRow()), r.id);
        EXPECT_EQ(npc->getLife(), r.life);
        EXPECT_EQ(npc->getFrameCount(), r.frames);
        EXPECT_FLOAT_EQ(npc->getFirstWait(), r.firstWait);
        EXPECT_FLOAT_EQ(npc->getSecondWait(), r.secondWait);
        // Placed moving left: the table speed to the left (the elf fish turns at launch).
        const float sign = r.id == 12003 ? 1.0f : -1.0f;
        EXPECT_NEAR(npc->getHorSpeed(), sign * r.speed, 1e-3);
        EXPECT_EQ(npc->getNpcState(), BaseNpc::kStateActive);
        // A row with a skill id also fails here if its class has none of the skill mixins, because
        // the helper then returns -1.
        EXPECT_EQ(launchedInterval(npc), r.skillId ? r.skillId - 1000 : -1);
    }
}

TEST_F(FactoryTest, IdsOutsideTheRosterGiveNoEnemy) {
    // 11001 and 11011 are gaps inside the number range, and 16005 is one past the last enemy.
    // 20001 has a row in the table, as a boss, yet this factory must still refuse it.
    for (int id : {0, 11001, 11011, 16005, 20001, 30000, -1}) {
        EXPECT_EQ(NpcFactory::getInstance()->createNpcWithMapNode(node(id, 2, 2)), nullptr) << id;
    }
    EXPECT_EQ(NpcFactory::getInstance()->createNpcWithMapNode(nullptr), nullptr);
}

TEST_F(FactoryTest, SetUpFollowsTheNode) {
    // Picture name up to the first underscore, position from the grid, box
    // from the picture (width capped at a cell less 2).
    BirdNpc* bird = spawnAs<BirdNpc>(node(11009, 4, 6, 1, 2, 0, "npc_bird_0.png"));
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->getPicName(), "npc");
    // Grid 4, 6 times the 50 unit cell gives 200, 300.
    EXPECT_EQ(bird->getPosition(), engine::Vec2(200, 300));
    EXPECT_EQ(bird->getOrigin(), engine::Vec2(200, 300));
    // The picture is 40 wide, below the cap of 48, so the width is kept. The height is nine tenths
    // of the picture's 40, which is 36.
    EXPECT_EQ(bird->getContentSize(), engine::Size(kPicW, kBoxH));
    EXPECT_EQ(bird->getNodeType(), NODE_ENEMY);
    // Moving right with a second range of 0: unbounded ahead, 2 cells behind.
    EXPECT_EQ(bird->getMoveDir(), MOVE_RIGHT);
    // The first range of 2 cells becomes 100 units.
    EXPECT_FLOAT_EQ(bird->getFirstRange(), 100);
    EXPECT_FLOAT_EQ(bird->getSecondRange(), BaseNpc::kUnboundedRange);
    EXPECT_FLOAT_EQ(bird->getHorSpeed(), 80);
    EXPECT_FLOAT_EQ(bird->getVerSpeed(), 0);

    // Vertical motion: both ranges still scale by the cell width.
    BirdNpc* up = spawnAs<BirdNpc>(node(11009, 8, 6, 2, 0, 2));
    EXPECT_FLOAT_EQ(up->getFirstRange(), BaseNpc::kUnboundedRange);
    EXPECT_FLOAT_EQ(up->getSecondRange(), 100);
    EXPECT_FLOAT_EQ(up->getVerSpeed(), 80);

    // No direction: stands still.
    BirdNpc* still = spawnAs<BirdNpc>(node(11009, 10, 6, 4, 0, 0));
    EXPECT_EQ(still->getMoveDir(), MOVE_NONE);
    EXPECT_FLOAT_EQ(still->getHorSpeed(), 0);
    // A range of 0 means unbounded only for an enemy that moves. Without a direction it stays 0.
    EXPECT_FLOAT_EQ(still->getFirstRange(), 0);
}

// The factory refuses id 11001, so the test makes the enemy itself and follows the same order:
// node data first, then launch.
TEST_F(FactoryTest, AnIdMissingFromTheEnemyTableIsLoggedAndStandsStill) {
    std::vector<std::string> lines;
    // The sink writes into a local vector through a reference, so it must not outlive this test.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::RefPtr<BirdNpc> stray = engine::makeAutoreleased<BirdNpc>();
    stray->setMapNodeData(node(11001, 4, 4, 0));
    stray->launchNpc();
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // sink referring to a destroyed vector.
    engine::setLogSink(nullptr);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("出错啦!!!!"), std::string::npos);
    EXPECT_EQ(stray->getTableRow(), -1);
    // The table's own getter gives 0 for row -1, as the next test shows, but a stray enemy still
    // has one life.
    EXPECT_EQ(stray->getLife(), 1);
    EXPECT_FLOAT_EQ(stray->getHorSpeed(), 0);
    EXPECT_EQ(stray->getFrameCount(), 0);
}

// The 47 enemies fill rows 0 to 46 and the bosses rows 47 to 60. Inserting an enemy row shifts
// every boss row, and these numbers with it.
TEST(NpcTableTest, BossRowsFollowTheEnemyRows) {
    EXPECT_EQ(npctable::findRow(11000), 0);
    EXPECT_EQ(npctable::findRow(16004), 46);
    const int row = npctable::findRow(20001);
    ASSERT_EQ(row, 47);
    EXPECT_STREQ(npctable::getName(row), "boss_0_0");
    EXPECT_EQ(npctable::getLife(row), 10);
    EXPECT_FLOAT_EQ(npctable::getSpeed(row), 100);
    const int last = npctable::findRow(20014);
    ASSERT_EQ(last, 60);
    EXPECT_STREQ(npctable::getName(last), "hero_1");
    EXPECT_EQ(npctable::getLife(last), 40);
    // Names do not follow id order: 20002 is hero_2 while 20014 is hero_1. Look rows up by id
    // rather than working them out from a name.
    EXPECT_EQ(npctable::getLife(npctable::findRow(20002)), 20);
    EXPECT_STREQ(npctable::getName(npctable::findRow(20002)), "hero_2");
    EXPECT_STREQ(npctable::getName(npctable::findRow(20009)), "boss_4_0a");
    EXPECT_EQ(npctable::findRow(20015), -1);
    // The getters accept indexes outside the table: -1, which findRow returns for an unknown id,
    // gives no life, and 61, one past the last row, gives an empty name.
    EXPECT_EQ(npctable::getLife(-1), 0);
    EXPECT_STREQ(npctable::getName(61), "");
    // Mixin columns.
    EXPECT_FLOAT_EQ(npctable::getJumpSpeedFactor(npctable::findRow(11013)) * 100, 500);
    EXPECT_FLOAT_EQ(npctable::getGroundWait(npctable::findRow(14003)), 0.5f);
    EXPECT_EQ(npctable::getDefenceFrameCount(npctable::findRow(11002)), 6);
    EXPECT_FLOAT_EQ(npctable::getTrackDistance(npctable::findRow(16001)), 10);
    // 11000 was found at row 0 above, so this zero is not the result of a missing row.
    EXPECT_FLOAT_EQ(npctable::getTrackDistance(npctable::findRow(11000)), 0);
}

}  // namespace
