// The skill table loader: what a damaged or hand-edited file gives.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/FileUtils.h"
#include "game/enemies/SkillDataManager.h"
#include "game/shell/GameTeardown.h"
#include "tests/support/TempDir.h"

namespace {

// Gives each test an empty asset directory and fresh game singletons. SkillDataManager is one
// shared instance, so without the release on both sides a table loaded by one test would still be
// there in the next.
class SkillTableTest : public ::testing::Test {
protected:
    SkillTableTest() : oldRoot(engine::FileUtils::getInstance()->getAssetRoot()) {
        engine::FileUtils::getInstance()->setAssetRoot(dir.path());
        releaseGameSingletons();
    }
    // The old root is back before the members are destroyed, so the asset root does not go on
    // naming a directory that TempDir has given up.
    ~SkillTableTest() override {
        releaseGameSingletons();
        engine::FileUtils::getInstance()->setAssetRoot(oldRoot);
    }
    // Overwrites the one table file and parses it again. The returned pointer is the shared
    // instance, so a second load() changes what an earlier pointer sees.
    SkillDataManager* load(const std::string& json) {
        dir.write(SkillDataManager::kFileName, json);
        SkillDataManager* m = SkillDataManager::getInstance();
        m->loadSkillData();
        return m;
    }

    TempDir dir;
    std::string oldRoot;
};

TEST_F(SkillTableTest, ReadsEveryRecordByItsId) {
    SkillDataManager* m = load(R"({"skills":[{"s_id":1006,"s_interval":3,"s_during":1,"npc":"cloud"},
                                             {"s_id":1010,"s_interval":5,"s_during":2}]})");
    ASSERT_EQ(m->getSkillCount(), 2u);
    SkillData* cloud = m->getSkillDataById(1006);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getId(), 1006);
    EXPECT_EQ(cloud->getInterval(), 3);
    EXPECT_EQ(cloud->getDuring(), 1);
    EXPECT_EQ(m->getSkillDataById(1010)->getInterval(), 5);
    // An unknown id stays unknown on later lookups too.
    EXPECT_EQ(m->getSkillDataById(1007), nullptr);
    // The second lookup catches an index that inserts an empty entry on a miss, as operator[] of a
    // map does.
    EXPECT_EQ(m->getSkillDataById(1007), nullptr);
}

TEST_F(SkillTableTest, LaterDuplicateWinsAndMissingMembersReadZero) {
    SkillDataManager* m = load(R"({"skills":[{"s_id":7,"s_interval":1,"s_during":1},
                                             {"s_id":7,"s_interval":9,"s_during":4},
                                             {"s_id":8,"s_interval":2},
                                             {"s_interval":6,"s_during":6}]})");
    // Four records give three keys: 7 twice, 8 once and 0 for the one without an id.
    EXPECT_EQ(m->getSkillCount(), 3u);
    EXPECT_EQ(m->getSkillDataById(7)->getInterval(), 9);
    EXPECT_EQ(m->getSkillDataById(7)->getDuring(), 4);
    EXPECT_EQ(m->getSkillDataById(8)->getDuring(), 0);
    // A record without an id is filed under 0.
    ASSERT_NE(m->getSkillDataById(0), nullptr);
    EXPECT_EQ(m->getSkillDataById(0)->getInterval(), 6);
}

TEST_F(SkillTableTest, WrongShapesLoadNothing) {
    for (const char* json : {
             "",                                              // empty file
             R"([{"s_id":1,"s_interval":1,"s_during":1}])",  // top-level array
             R"({"skills":{"s_id":1}})",                      // skills not an array
             R"({"skill":[{"s_id":1}]})",                     // no skills member
             R"({"skills":[{"s_id":1,)",                      // cut off
             "\xff\xfe{}",                                    // not text
         }) {
        SCOPED_TRACE(json);
        EXPECT_EQ(load(json)->getSkillCount(), 0u);
    }
}

TEST_F(SkillTableTest, MissingFileLoadsNothingAndReloadReplacesTheTable) {
    SkillDataManager* m = SkillDataManager::getInstance();
    EXPECT_EQ(m->getSkillCount(), 0u);
    load(R"({"skills":[{"s_id":1,"s_interval":1,"s_during":1}]})");
    EXPECT_NE(m->getSkillDataById(1), nullptr);
    load(R"({"skills":[{"s_id":2,"s_interval":1,"s_during":1}]})");
    // Id 1 must be gone: a load replaces the old table and does not merge into it.
    EXPECT_EQ(m->getSkillDataById(1), nullptr);
    EXPECT_NE(m->getSkillDataById(2), nullptr);
}

TEST_F(SkillTableTest, ValuesThatAreNotIntegersAreReadSafely) {
    // Of the six elements three are objects; their ids read as 5, 6 and, since true is not a
    // number, 0.
    SkillDataManager* m = load(R"({"skills":[3, "x", null,
        {"s_id":5,"s_interval":"3","s_during":2.7},
        {"s_id":6,"s_interval":1e12,"s_during":-1e12},
        {"s_id":true,"s_interval":[1],"s_during":{"a":1}}]})");
    // Elements that are not objects are skipped.
    EXPECT_EQ(m->getSkillCount(), 3u);
    // The string "3" is not converted and reads 0, while 2.7 is cut to 2.
    EXPECT_EQ(m->getSkillDataById(5)->getInterval(), 0);
    EXPECT_EQ(m->getSkillDataById(5)->getDuring(), 2);
    // 1e12 does not fit an int and is clamped to its limits. The lower limit is written as a
    // subtraction because 2147483648 by itself does not fit an int.
    EXPECT_EQ(m->getSkillDataById(6)->getInterval(), 2147483647);
    EXPECT_EQ(m->getSkillDataById(6)->getDuring(), -2147483647 - 1);
    EXPECT_EQ(m->getSkillDataById(0)->getInterval(), 0);
}

TEST_F(SkillTableTest, TheShippedTableHasEverySkillTheRosterAsksFor) {
    engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
    // Released after the root has changed, so that the next instance reads the real assets. load()
    // is not called here: the lookups must find the table filled without it.
    SkillDataManager::releaseInstance();
    SkillDataManager* m = SkillDataManager::getInstance();
    // The same ids as in fixtureSkillTable(); 1014 is in neither list.
    for (int id : {1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022,
                   1023, 1024}) {
        SkillData* s = m->getSkillDataById(id);
        ASSERT_NE(s, nullptr) << id;
        EXPECT_GE(s->getInterval(), 0) << id;
        EXPECT_GE(s->getDuring(), 0) << id;
    }
}

}  // namespace
