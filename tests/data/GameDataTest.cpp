/*
 * Runs GameData against a real store file in a temporary folder and checks what reaches the disk,
 * what loads back, and which operations save or tell listeners. SetUp and the tests go through
 * restart(), which drops both singletons and points a new store at the test's file, so the next
 * GameData::getInstance() starts from what that file holds. Results are read through GameData's
 * getters or, after a restart, straight from the store's keys. Probe listeners count the
 * notifications.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTools.h"
#include "tests/data/Probe.h"
#include "tests/support/TempDir.h"

using engine::UserDefault;

namespace {

// The form in which the current skin and equipment are stored, so a test can expect or plant such
// an entry without spelling out its encoded text.
std::string encoded(const std::string& s) { return QZTools::qzEncodeData(s.data(), static_cast<int>(s.size())); }

// gtest builds a new fixture for each test, so each one gets its own folder, while the two
// singletons are process-wide and have to be dropped by hand.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override {
        GameData::releaseInstance();
        UserDefault::resetInstance();
    }
    // As after a restart of the app: nothing in memory, the store file as left.
    UserDefault* restart() {
        // GameData goes before the store, so no instance lives on beside a store it was not loaded
        // from.
        GameData::releaseInstance();
        UserDefault::resetInstance();
        // The path has to be set before GameData::getInstance() is called, because that call loads
        // from whatever file the store points at.
        UserDefault::getInstance()->setFilePath(dir.file("UserDefault.xml"));
        return UserDefault::getInstance();
    }
    // Whether the next save happened: the auto-attack switch reaches the store
    // only through saveData().
    void armSaveProbe(GameData* gd) {
        // Sets the switch in memory to the opposite of the stored one. With false in the store,
        // memory becomes true, and the two agree again only once a save writes true.
        gd->setAutoAttack(!UserDefault::getInstance()->getBoolForKey("a346513r5sd11g"));
    }
    // Means something only after armSaveProbe(); without it, the stored and the current switch can
    // agree though nothing was saved.
    bool saved(GameData* gd) { return UserDefault::getInstance()->getBoolForKey("a346513r5sd11g") == gd->isAutoAttack(); }

    TempDir dir;
};

TEST_F(GameDataTest, FirstStartWritesTheDefaultsToDisk) {
    GameData* gd = GameData::getInstance();
    EXPECT_EQ(gd->getPlayerGold(), 5000);
    EXPECT_EQ(gd->getCurrentEquipment(), -1);

    // GameData is not created again here, so the values below come from the file and not from
    // defaults filled in a second time.
    UserDefault* ud = restart();  // read back what reached the file
    EXPECT_TRUE(ud->getBoolForKey("qzfsavekey"));
    // The fallback -9 matches no expected value, so an entry missing from the file fails the check
    // instead of passing as 0.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ud->getIntegerForKey("wmllxpi9wei2908ujmapstate" + std::to_string(i), -9), i == 0 ? 1 : 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ud->getIntegerForKey("dkhjajkreuajfpropcount" + std::to_string(i), -9), 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ud->getIntegerForKey("dajkfhauyeyryeuequipmentstate" + std::to_string(i), -9), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ud->getIntegerForKey("dakr3eyuidhskinstate" + std::to_string(i), -9), i == 0 ? 1 : 0);
    // For the two switches the fallback is the opposite of the expected value, for the same
    // reason.
    EXPECT_FALSE(ud->getBoolForKey("a346513r5sd11g", true));
    EXPECT_TRUE(ud->getBoolForKey("sdghrty3gda4gah", false));
    EXPECT_EQ(ud->getIntegerForKey("djajrkehkdaklplayermoney"), 5000);
    EXPECT_EQ(ud->getStringForKey("cvws2aaadfgab4"), encoded("0"));
    EXPECT_EQ(ud->getStringForKey("ds34yddafdasfash"), encoded("-1"));
    EXPECT_EQ(QZTools::qzDecodeData(ud->getStringForKey("ds34yddafdasfash")), "-1");
}

TEST_F(GameDataTest, SavedProgressLoadsBack) {
    GameData* gd = GameData::getInstance();
    // Map 3 is unlocked while map 2 stays locked: each map keeps its own state, and the checks
    // after the restart look at both.
    gd->unlockMap(3);
    gd->unlockSkin(2);
    gd->unlockEquipment(1);
    gd->setCurrentSkin(2);
    gd->setCurrentEquipment(1);
    gd->spendGolds(1234);
    // Index 5 is the pack of ten for prop 2, so its count goes from 3 to 13.
    gd->purchasePropByIndex(5);
    gd->setAutoAttack(true);
    gd->setMapIndex(3);
    gd->saveData();

    restart();
    gd = GameData::getInstance();
    EXPECT_FALSE(gd->isMapLocked(3));
    EXPECT_TRUE(gd->isMapLocked(2));
    EXPECT_FALSE(gd->isSkinLocked(2));
    EXPECT_FALSE(gd->isEquipmentLocked(1));
    EXPECT_EQ(gd->getCurrentSkin(), 2);
    EXPECT_EQ(gd->getCurrentEquipment(), 1);
    EXPECT_EQ(gd->getPlayerGold(), 5000 - 1234);
    EXPECT_EQ(gd->getPropCountByIndex(2), 13);
    EXPECT_TRUE(gd->isAutoAttack());
    EXPECT_TRUE(gd->isShowAd());
    EXPECT_EQ(gd->getMapIndex(), 0);  // never stored
}

TEST_F(GameDataTest, CorruptSavedValuesReadAsZero) {
    const std::string outOfRange = encoded("99");
    // SetUp has already given the store this path, so the file only has to be in place before
    // GameData loads. The true flag marks it as a save, which is why bad or missing entries read
    // as 0 and not as the first-start defaults.
    dir.write("UserDefault.xml",
              "<userdefault version=\"1\"><bool key=\"qzfsavekey\">true</bool>"
              "<string key=\"djajrkehkdaklplayermoney\">lots</string>"
              "<string key=\"cvws2aaadfgab4\">!!garbage</string>"
              "<integer key=\"dkhjajkreuajfpropcount1\">x</integer>"
              "<string key=\"dakr3eyuidhskinstate3\">7abc</string></userdefault>");
    GameData* gd = GameData::getInstance();
    // "lots" holds no number, so the gold is 0 and not the 5000 of a first start.
    EXPECT_EQ(gd->getPlayerGold(), 0);
    EXPECT_EQ(gd->getCurrentSkin(), 0);
    EXPECT_EQ(gd->getCurrentEquipment(), 0);  // missing entry: 0, not "none"
    EXPECT_EQ(gd->getPropCountByIndex(1), 0);
    // "7abc" starts with a digit and still gives an unlocked state, unlike the text without any
    // number above.
    EXPECT_FALSE(gd->isSkinLocked(3));
    EXPECT_TRUE(gd->isMapLocked(0));  // a missing state is a locked map
    EXPECT_FALSE(gd->spendGolds(1));

    // A decoded number outside the tables falls back to the default instead of
    // indexing past them later.
    UserDefault* ud = restart();
    // Planted in the live store after the restart; GameData reads them from that same store when
    // it is created below.
    ud->setStringForKey("cvws2aaadfgab4", outOfRange);
    ud->setStringForKey("ds34yddafdasfash", outOfRange);
    gd = GameData::getInstance();
    // 99 is past the five skins and four pieces of equipment. The skin falls back to 0 and the
    // equipment to -1, while a missing equipment entry reads as 0.
    EXPECT_EQ(gd->getCurrentSkin(), 0);
    EXPECT_EQ(gd->getCurrentEquipment(), -1);
}

TEST_F(GameDataTest, GoldRules) {
    std::vector<std::string> log;
    engine::RefPtr<Probe> probe(new Probe("p", &log));
    // Gives up the reference from new, leaving the RefPtr as the only owner until a listener list
    // retains the probe.
    probe->release();
    GameData* gd = GameData::getInstance();
    gd->addAListener(probe);
    ASSERT_EQ(probe->calls, 1);

    // Spending nothing or a negative amount reports success but leaves the gold alone; a price of
    // 5001 against 5000 is refused.
    EXPECT_TRUE(gd->spendGolds(0));
    EXPECT_TRUE(gd->spendGolds(-5));
    EXPECT_FALSE(gd->spendGolds(5001));
    gd->addGolds(0);
    gd->addGolds(-3);
    EXPECT_EQ(gd->getPlayerGold(), 5000);
    EXPECT_EQ(probe->calls, 1);  // none of these told anybody

    EXPECT_TRUE(gd->spendGolds(5000));
    EXPECT_EQ(gd->getPlayerGold(), 0);
    gd->addGolds(500);
    EXPECT_EQ(gd->getPlayerGold(), 500);
    // One call on registration, one for the spending and one for the 500 added.
    EXPECT_EQ(probe->calls, 3);
    // GameData lives until TearDown, but the probe writes to a log local to this test, so it must
    // be off the list before the test returns.
    gd->removeAListener(probe);
}

TEST_F(GameDataTest, PropRules) {
    GameData* gd = GameData::getInstance();
    // Indexes 0 to 2 buy one of that prop and 3 to 5 buy ten of prop index - 3. Other indexes buy
    // nothing; their prop of -1 matches no p in the check below.
    struct Case {
        int index, prop, delta;
    } purchases[] = {{0, 0, 1}, {2, 2, 1}, {3, 0, 10}, {4, 1, 10}, {5, 2, 10}, {6, -1, 0}, {-1, -1, 0}};
    for (const Case& c : purchases) {
        SCOPED_TRACE(c.index);
        // Read anew for each row because purchases add up: prop 0 goes from 3 to 4 and then to 14.
        int before[3] = {gd->getPropCountByIndex(0), gd->getPropCountByIndex(1), gd->getPropCountByIndex(2)};
        gd->purchasePropByIndex(c.index);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(gd->getPropCountByIndex(p), before[p] + (p == c.prop ? c.delta : 0));
    }
    EXPECT_EQ(gd->getPropCountByIndex(3), 0);
    EXPECT_EQ(gd->getPropCountByIndex(-1), 0);

    EXPECT_FALSE(gd->usePropByIndex(3));
    // Prop 1 stands at 13 after the row with index 4, so the last seven uses go below zero, still
    // return true and end at -7.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(gd->usePropByIndex(1));
    EXPECT_EQ(gd->getPropCountByIndex(1), 3 + 10 - 20);  // no floor: the button guards it
}

TEST_F(GameDataTest, UnlocksSaveAndTell) {
    std::vector<std::string> log;
    engine::RefPtr<Probe> probe(new Probe("p", &log));
    probe->release();
    GameData* gd = GameData::getInstance();
    gd->addAListener(probe);

    // Each row: an operation, whether it saves and whether it tells the listeners.
    struct Case {
        const char* what;
        std::function<void()> op;
        // Kept apart because they can differ: changing the skin saves but tells nobody.
        bool saves, tells;
    } cases[] = {
        {"unlock map 2", [&] { gd->unlockMap(2); }, true, true},
        {"unlock map 2 again", [&] { gd->unlockMap(2); }, false, false},
        {"unlock map 6", [&] { gd->unlockMap(6); }, false, false},
        {"next map of 1 (2 unlocked)", [&] { gd->setMapIndex(1); gd->unlockNextMap(); }, false, false},
        {"next map of 2", [&] { gd->setMapIndex(2); gd->unlockNextMap(); }, true, true},
        {"next map of 5", [&] { gd->setMapIndex(5); gd->unlockNextMap(); }, false, false},
        {"skin to same", [&] { gd->setCurrentSkin(0); }, false, false},
        {"skin to another", [&] { gd->setCurrentSkin(3); }, true, false},
        {"equipment to same", [&] { gd->setCurrentEquipment(-1); }, false, false},
        {"equipment to another", [&] { gd->setCurrentEquipment(2); }, true, true},
        {"unlock skin 4", [&] { gd->unlockSkin(4); }, true, true},
        {"unlock skin 5", [&] { gd->unlockSkin(5); }, false, false},
        {"unlock equipment 3", [&] { gd->unlockEquipment(3); }, true, true},
        {"unlock equipment -1", [&] { gd->unlockEquipment(-1); }, false, false},
    };
    // The rows share one GameData and build on each other, so their order matters: "unlock map 2
    // again" needs the row before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Armed again for each row, since a save in the previous one made the store and memory
        // agree.
        armSaveProbe(gd);
        const int before = probe->calls;
        c.op();
        EXPECT_EQ(saved(gd), c.saves);
        EXPECT_EQ(probe->calls - before, c.tells ? 1 : 0);
    }
    // Opened by the "next map of 2" row. Map 4 was never reached, and indexes outside the table
    // count as locked.
    EXPECT_FALSE(gd->isMapLocked(3));
    EXPECT_TRUE(gd->isMapLocked(4));
    EXPECT_TRUE(gd->isMapLocked(6));
    EXPECT_TRUE(gd->isMapLocked(-1));
    EXPECT_FALSE(gd->isSkinLocked(0));
    EXPECT_TRUE(gd->isSkinLocked(1));
    EXPECT_TRUE(gd->isSkinLocked(5));
    EXPECT_TRUE(gd->isEquipmentLocked(0));
    EXPECT_TRUE(gd->isEquipmentLocked(4));
    gd->removeAListener(probe);
}

TEST_F(GameDataTest, ListenersAreToldInOrderAndRetained) {
    std::vector<std::string> log;
    engine::RefPtr<Probe> a(new Probe("a", &log)), b(new Probe("b", &log)), stranger(new Probe("x", &log));
    a->release();
    b->release();
    stranger->release();
    GameData* gd = GameData::getInstance();

    gd->addAListener(a);
    gd->addAListener(b);
    // Registering b does not tell a again, or the log would read a, a, b.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));  // once each, at once
    // One reference is held by the RefPtr and one by the listener list.
    EXPECT_EQ(a->getReferenceCount(), 2u);

    // Removing a listener that was never added leaves the list and its order as they were.
    gd->removeAListener(stranger);
    log.clear();
    gd->dataChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    gd->removeAListener(a);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    log.clear();
    gd->dataChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));

    GameData::releaseInstance();  // lets go of the rest
    // The list drops its reference even though b was never removed.
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

}  // namespace
