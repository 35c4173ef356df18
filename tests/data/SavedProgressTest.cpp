// Saved progress that nothing can lose: saves of the current format load as they
// did, a damaged save falls back to its backup, and numbers stop at their ends.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZSoundEngine.h"
#include "tests/support/ReadFile.h"
#include "tests/support/SaveText.h"
#include "tests/support/TempDir.h"

using engine::UserDefault;

namespace {

namespace fs = std::filesystem;

std::string fixture(const char* name) { return readFile(fs::path(CLOUDSTEP_TEST_DATA) / "saves" / name); }

// Everything a save holds, as the game reads it.
struct Progress {
    int gold;
    int props[GameData::kPropCount];
    bool maps[GameData::kMapCount];  // unlocked
    bool skins[GameData::kSkinCount];
    bool equipment[GameData::kEquipmentCount];
    int skin, currentEquipment;
    bool autoAttack, showAd;
    bool operator==(const Progress&) const = default;
};

Progress progressOf(const GameData* gd) {
    Progress p{};
    p.gold = gd->getPlayerGold();
    for (int i = 0; i < GameData::kPropCount; ++i) p.props[i] = gd->getPropCountByIndex(i);
    for (int i = 0; i < GameData::kMapCount; ++i) p.maps[i] = !gd->isMapLocked(i);
    for (int i = 0; i < GameData::kSkinCount; ++i) p.skins[i] = !gd->isSkinLocked(i);
    for (int i = 0; i < GameData::kEquipmentCount; ++i) p.equipment[i] = !gd->isEquipmentLocked(i);
    p.skin = gd->getCurrentSkin();
    p.currentEquipment = gd->getCurrentEquipment();
    p.autoAttack = gd->isAutoAttack();
    p.showAd = gd->isShowAd();
    return p;
}

const Progress kDefaults{5000, {3, 3, 3}, {true, false, false, false, false, false},
                         {true, false, false, false, false}, {false, false, false, false}, 0, -1, false, true};
// What tests/data/data/saves/progress.xml holds (written by the game before saves had a backup).
const Progress kFixtureProgress{3229, {4, 13, 1}, {true, true, true, false, true, false},
                                {true, false, false, true, false}, {true, false, true, false}, 3, 2, true, true};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class SavedProgress : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        GameData::releaseInstance();
        QZSoundEngine::releaseInstance();
        UserDefault::resetInstance();
        engine::setLogSink(nullptr);
    }
    // A start of the app over what the folder holds.
    GameData* start() {
        GameData::releaseInstance();
        QZSoundEngine::releaseInstance();
        UserDefault::resetInstance();
        UserDefault::getInstance()->setFilePath(file);
        return GameData::getInstance();
    }
    // The folder as the saves made so far leave it.
    std::string read(const std::string& name) const {
        UserDefault::getInstance()->waitForWrites();
        return fs::exists(dir.file(name)) ? dir.read(name) : "<none>";
    }

    TempDir dir;
    std::string file = dir.file("UserDefault.xml");
    std::vector<std::string> logLines;
};

TEST_F(SavedProgress, SavesOfTheCurrentFormatLoadAsTheyDidAndSaveBackByteForByte) {
    for (const char* name : {"progress.xml", "first_start.xml"}) {
        SCOPED_TRACE(name);
        const std::string text = fixture(name);
        ASSERT_FALSE(text.empty());
        dir.write("UserDefault.xml", text);
        GameData* gd = start();
        EXPECT_EQ(progressOf(gd), std::string(name) == "progress.xml" ? kFixtureProgress : kDefaults);
        QZSoundEngine* sound = QZSoundEngine::getInstance();
        const bool progress = std::string(name) == "progress.xml";
        EXPECT_TRUE(sound->isSoundEnable());
        EXPECT_EQ(sound->isBGMEnable(), !progress);
        EXPECT_EQ(sound->isEffectEnable(), !progress);
        // Saving changes nothing in the file: keys, kinds and encodings stay;
        // only the checksum entry is added at the end.
        gd->saveData();
        EXPECT_TRUE(hasChecksum(read("UserDefault.xml")));
        EXPECT_EQ(withoutChecksum(read("UserDefault.xml")), text);
        EXPECT_EQ(read("UserDefault.xml.bak"), read("UserDefault.xml"));
        EXPECT_TRUE(logLines.empty());
        fs::remove(dir.file("UserDefault.xml.bak"));
    }
}

// Each row: the settings file and its backup as found at start; what loads, what
// the folder holds afterwards, and that it was said in one log line.
TEST_F(SavedProgress, ADamagedSaveFallsBackToTheLastGoodOne) {
    const std::string good = fixture("progress.xml");
    const std::string junk = "\x01\x02 not a save";
    const std::string truncated = good.substr(0, good.size() / 2);
    // A hand edit that gave more gold but broke the flag.
    const std::string edited = replaced(good, ">3229<", ">999999<");
    auto flagged = [&](const std::string& flag) {
        return replaced(edited, "<bool key=\"qzfsavekey\">true</bool>", "<bool key=\"qzfsavekey\">" + flag + "</bool>");
    };
    const std::string none = "<none>";
    struct Case {
        const char* what;
        std::string file, backup;  // "<none>": absent
        bool loadsBackup;          // else a fresh start
        std::string bad, backupBad, old;  // kept aside
    };
    const Case cases[] = {
        {"file unreadable", junk, good, true, junk, none, none},
        {"file truncated", truncated, good, true, truncated, none, none},
        {"file empty", "", good, true, "", none, none},
        {"file deleted", none, good, true, none, none, none},
        {"flag True", flagged("True"), good, true, none, none, flagged("True")},
        {"flag 1", flagged("1"), good, true, none, none, flagged("1")},
        {"flag ' true'", flagged(" true"), good, true, none, none, flagged(" true")},
        {"flag missing", replaced(edited, "<bool key=\"qzfsavekey\">true</bool>", ""), good, true, none, none,
         replaced(edited, "<bool key=\"qzfsavekey\">true</bool>", "")},
        {"both damaged", truncated, junk, false, truncated, junk, none},
        {"file unreadable, no backup", junk, none, false, junk, none, none},
        {"flag damaged, backup damaged", flagged("True"), junk, false, none, junk, flagged("True")},
        {"flag damaged, no backup (an older build's save)", flagged("True"), none, false, none, none, flagged("True")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::getInstance()->waitForWrites();  // the last row's first start
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        if (c.file != none) dir.write("UserDefault.xml", c.file);
        if (c.backup != none) dir.write("UserDefault.xml.bak", c.backup);
        logLines.clear();

        GameData* gd = start();
        EXPECT_EQ(progressOf(gd), c.loadsBackup ? kFixtureProgress : kDefaults);
        EXPECT_EQ(logLines.size(), 1u);
        EXPECT_EQ(read("UserDefault.xml.bad"), c.bad);
        EXPECT_EQ(read("UserDefault.xml.bak.bad"), c.backupBad);
        EXPECT_EQ(read("UserDefault.xml.old"), c.old);
        // The folder holds a whole save again, file and backup alike.
        EXPECT_EQ(read("UserDefault.xml"), read("UserDefault.xml.bak"));
        if (c.loadsBackup) { EXPECT_EQ(withoutChecksum(read("UserDefault.xml")), good); }

        // The next start is quiet and loads the same.
        logLines.clear();
        EXPECT_EQ(progressOf(start()), c.loadsBackup ? kFixtureProgress : kDefaults);
        EXPECT_TRUE(logLines.empty());
    }
}

TEST_F(SavedProgress, AFlagWithoutAnyFieldIsAFirstStart) {
    // What an interrupted first start of an older build left: the flag alone.
    dir.write("UserDefault.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userdefault version=\"1\">\n"
              "  <bool key=\"qzfsavekey\">true</bool>\n</userdefault>\n");
    EXPECT_EQ(progressOf(start()), kDefaults);
    EXPECT_EQ(withoutChecksum(read("UserDefault.xml")), fixture("first_start.xml"));
    EXPECT_EQ(logLines.size(), 1u);

    // One field is enough to make it a save: what is missing reads as 0.
    dir.write("UserDefault.xml",
              "<userdefault><bool key=\"qzfsavekey\">true</bool><integer key=\"dkhjajkreuajfpropcount1\">8</integer>"
              "</userdefault>");
    GameData* gd = start();
    EXPECT_EQ(gd->getPropCountByIndex(1), 8);
    EXPECT_EQ(gd->getPlayerGold(), 0);
    EXPECT_TRUE(gd->isMapLocked(0));
}

TEST_F(SavedProgress, GoldAndCountsStopAtTheEndsOfInt) {
    const std::string edited =
        replaced(replaced(replaced(fixture("progress.xml"), ">3229<", ">2147483600<"),
                          "\"dkhjajkreuajfpropcount0\">4<", "\"dkhjajkreuajfpropcount0\">2147483647<"),
                 "\"dkhjajkreuajfpropcount2\">1<", "\"dkhjajkreuajfpropcount2\">-2147483648<");
    dir.write("UserDefault.xml", edited);
    GameData* gd = start();
    ASSERT_EQ(gd->getPlayerGold(), 2147483600);
    gd->addGolds(47);
    EXPECT_EQ(gd->getPlayerGold(), INT_MAX);
    gd->addGolds(INT_MAX);
    EXPECT_EQ(gd->getPlayerGold(), INT_MAX);
    EXPECT_TRUE(gd->spendGolds(INT_MAX));
    EXPECT_EQ(gd->getPlayerGold(), 0);
    gd->addGolds(INT_MAX);

    gd->purchasePropByIndex(0);
    gd->purchasePropByIndex(3);
    EXPECT_EQ(gd->getPropCountByIndex(0), INT_MAX);
    EXPECT_TRUE(gd->usePropByIndex(2));
    EXPECT_EQ(gd->getPropCountByIndex(2), INT_MIN);
    gd->purchasePropByIndex(2);
    EXPECT_EQ(gd->getPropCountByIndex(2), INT_MIN + 1);

    gd->saveData();
    gd = start();
    EXPECT_EQ(gd->getPlayerGold(), INT_MAX);
    EXPECT_EQ(gd->getPropCountByIndex(0), INT_MAX);
    EXPECT_EQ(gd->getPropCountByIndex(2), INT_MIN + 1);

    // A hand-edited debt is paid off by what is earned.
    dir.write("UserDefault.xml", replaced(fixture("progress.xml"), ">3229<", ">-50<"));
    gd = start();
    gd->addGolds(80);
    EXPECT_EQ(gd->getPlayerGold(), 30);
}

// A bit flipped anywhere in a save as the game writes it (1,343 flips spread
// over the file, and every bit of its checksum entry): the save loads as it
// was, or it is found damaged and the backup loads, said in the log. Progress
// never changes without a word.
TEST_F(SavedProgress, NoSingleBitFlipChangesProgressSilently) {
    dir.write("UserDefault.xml", fixture("progress.xml"));
    start()->saveData();
    const std::string good = read("UserDefault.xml");
    ASSERT_TRUE(hasChecksum(good));
    // Every entry as the game reads it, to compare beyond the progress.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(good.c_str()));
    std::vector<std::pair<std::string, std::string>> entries;  // key, kind
    for (pugi::xml_node e : doc.child("userdefault").children()) entries.emplace_back(e.attribute("key").value(), e.name());
    ASSERT_GT(entries.size(), 20u);
    auto valuesNow = [&] {
        UserDefault* ud = UserDefault::getInstance();
        std::vector<std::string> values;
        for (const auto& [key, kind] : entries) {
            if (!ud->hasKey(key)) values.push_back("<missing>");
            else if (kind == "bool") values.push_back(ud->getBoolForKey(key) ? "true" : "false");
            else if (kind == "integer") values.push_back(std::to_string(ud->getIntegerForKey(key)));
            else values.push_back(ud->getStringForKey(key));
        }
        return values;
    };
    std::vector<std::string> expected;
    {
        start();
        expected = valuesNow();
    }
    expected.back() = "<missing>";  // the checksum is no entry

    std::vector<std::pair<size_t, int>> flips;  // byte, bit
    constexpr size_t kSpread = 1343;
    for (size_t i = 0; i < kSpread; ++i) flips.emplace_back(i * good.size() / kSpread, static_cast<int>(i % 8));
    const size_t trailer = good.rfind("  <string key=\"!checksum\">");
    ASSERT_NE(trailer, std::string::npos);
    for (size_t byte = trailer; byte < good.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit) flips.emplace_back(byte, bit);

    int recovered = 0;
    for (const auto& [byte, bit] : flips) {
        SCOPED_TRACE("bit " + std::to_string(bit) + " of byte " + std::to_string(byte));
        UserDefault::getInstance()->waitForWrites();
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        std::string flipped = good;
        flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
        dir.write("UserDefault.xml", flipped);
        dir.write("UserDefault.xml.bak", good);
        logLines.clear();
        GameData* gd = start();
        ASSERT_EQ(progressOf(gd), kFixtureProgress);
        ASSERT_EQ(valuesNow(), expected);
        const bool fromBackup = fs::exists(dir.file("UserDefault.xml.bad"));
        if (fromBackup) {
            ++recovered;
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_NE(logLines[0].find("loaded the last good save"), std::string::npos) << logLines[0];
            EXPECT_EQ(read("UserDefault.xml.bad"), flipped);
        } else {
            ASSERT_TRUE(logLines.empty()) << logLines[0];
        }
    }
    // Most flips break the checksum; those left only touch what no value is made of.
    EXPECT_GT(recovered, static_cast<int>(flips.size()) * 9 / 10);
    RecordProperty("flips", static_cast<int>(flips.size()));
    RecordProperty("recovered_from_backup", recovered);
}

}  // namespace
