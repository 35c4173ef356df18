/*
 * Checks name lookup, whole-file reads, property lists, the writable directory and the asset root
 * candidates, mostly against real files in temporary directories. The fixture points the FileUtils
 * singleton at a fresh asset directory with no search paths, and puts the earlier root and paths
 * back afterwards. Tests then write files under the asset directory or a second one and read them
 * back by relative or full name. Names and data that cannot be used are expected to give empty
 * results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/files/FileUtils.h"
#include "tests/support/TempDir.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Restores the singleton's paths whatever a test did to them.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = FileUtils::getInstance();
        // Saved before anything is changed, since the singleton outlives the test.
        oldRoot = fu->getAssetRoot();
        oldSearch = fu->getSearchPaths();
        fu->clearSearchPaths();
        fu->setAssetRoot(assets.path());
    }
    void TearDown() override {
        fu->setAssetRoot(oldRoot);
        // Cleared first, or paths added by the test would stay among the restored ones.
        fu->clearSearchPaths();
        for (const auto& p : oldSearch) fu->addSearchPath(p);
        fu->setWritablePath("");
        fu->setOnDemand(nullptr);
    }
    FileUtils* fu = nullptr;
    // As members these outlive TearDown, so the singleton has stopped pointing at them by the time
    // they are destroyed.
    TempDir assets, extra;
    std::string oldRoot;
    std::vector<std::string> oldSearch;
};

TEST_F(FileUtilsTest, LooksInSearchPathsBeforeTheAssetRoot) {
    assets.write("maps/a.txt", "root");
    assets.write("only_root.txt", "root only");
    extra.write("maps/a.txt", "extra");
    fu->addSearchPath(extra.path());

    // Both directories hold this name, and the differing contents tell which copy was read. The
    // name found in the asset root alone shows that the search falls through to it.
    EXPECT_EQ(fu->fullPathForFilename("maps/a.txt"), extra.path() + "/maps/a.txt");
    EXPECT_EQ(fu->getStringFromFile("maps/a.txt"), "extra");
    EXPECT_EQ(fu->getStringFromFile("only_root.txt"), "root only");
    // Absolute names bypass the search.
    EXPECT_EQ(fu->getStringFromFile(assets.file("maps/a.txt")), "root");
}

TEST_F(FileUtilsTest, ARelativeAssetRootGivesFullNamesThatReadBack) {
    assets.write("animations/hero.json", "{}");
    const std::filesystem::path here = std::filesystem::current_path();
    // The root is given as "." while the working directory is the asset directory, which is then
    // changed back. Lookups work afterwards only if the root was made absolute when it was set.
    std::filesystem::current_path(assets.path());
    fu->setAssetRoot(".");
    std::filesystem::current_path(here);

    const std::string full = fu->fullPathForFilename("animations/hero.json");
    // Compares the files themselves and not the spelling of their paths, which may differ for the
    // same file.
    EXPECT_TRUE(std::filesystem::equivalent(full, assets.file("animations/hero.json"))) << full;
    // Readers that resolve a name once and read it by its full name.
    EXPECT_EQ(fu->getStringFromFile(full), "{}");
}

TEST_F(FileUtilsTest, MissingOrEscapingNamesReadAsEmpty) {
    assets.write("sub/x.txt", "x");
    extra.write("secret.txt", "secret");
    const std::string escape = "../" + std::filesystem::path(extra.path()).filename().string() + "/secret.txt";
    // Proves that the climbing path really leads to a file, so the empty results below mean
    // refusal and not a missing file.
    ASSERT_TRUE(std::filesystem::exists(assets.path() + "/" + escape));

    // The cases are an empty name, a missing file, a directory, a climb out of the root, a path
    // with ".." that would end at an existing file inside the root, and a missing absolute name.
    // The fifth shows that ".." is refused even when it leads back inside.
    for (const std::string& name : {std::string(""), std::string("nope.txt"), std::string("sub"), escape,
                                    std::string("sub/../sub/x.txt"), assets.file("nope")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fu->fullPathForFilename(name), "");
        EXPECT_FALSE(fu->isFileExist(name));
        EXPECT_EQ(fu->getStringFromFile(name), "");
        EXPECT_TRUE(fu->getDataFromFile(name).empty());
    }
}

// The browser's late assets: asked only for relative names that nothing holds,
// never for one that climbs out, and its answer is the path used.
TEST_F(FileUtilsTest, OnDemandAnswersOnlyForMissingNames) {
    assets.write("here.txt", "here");
    extra.write("late/level.txt", "late");
    std::vector<std::string> asked;
    fu->setOnDemand([&](const std::string& name) {
        asked.push_back(name);
        return name == "late/level.txt" ? extra.file("late/level.txt") : std::string();
    });
    EXPECT_EQ(fu->getStringFromFile("here.txt"), "here");
    EXPECT_EQ(fu->getStringFromFile("late/level.txt"), "late");
    EXPECT_EQ(fu->fullPathForFilename("never.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename("../late/level.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename(assets.file("gone.txt")), "");
    fu->setOnDemand(nullptr);
    // The earlier answer is not remembered: without the handler the same name is missing again.
    EXPECT_EQ(fu->fullPathForFilename("late/level.txt"), "");
    // Of the six lookups, just two reach the handler. The file that exists, the climbing name, the
    // absolute name and the lookup after the handler was removed leave no entry.
    EXPECT_EQ(asked, (std::vector<std::string>{"late/level.txt", "never.txt"}));
}

TEST_F(FileUtilsTest, ReadsBinaryDataWhole) {
    // The length is given because a string built from the bare literal would end at the embedded
    // zero byte.
    const std::string bytes("a\0b\xff\n", 5);
    assets.write("bin.dat", bytes);
    const std::vector<unsigned char> data = fu->getDataFromFile("bin.dat");
    ASSERT_EQ(data.size(), 5u);
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(fu->getStringFromFile("bin.dat"), bytes);
}

TEST_F(FileUtilsTest, ParsesNestedPropertyLists) {
    const char* plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>name</key><string>Wukong &amp; co</string>
  <key>count</key><integer>-42</integer>
  <key>speed</key><real>2.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><string>two</string><dict><key>k</key><integer>3</integer></dict></array>
  <key>inner</key><dict><key>deep</key><dict><key>v</key><string>x</string></dict></dict>
  <key>skipped</key><date>2020-01-01</date>
</dict></plist>)";
    const ValueMap m = FileUtils::getValueMapFromData(plist, std::strlen(plist));
    EXPECT_EQ(m.at("name").asString(), "Wukong & co");
    EXPECT_EQ(m.at("count").asInt(), -42);
    EXPECT_DOUBLE_EQ(m.at("speed").asDouble(), 2.5);
    EXPECT_TRUE(m.at("on").asBool());
    EXPECT_FALSE(m.at("off").asBool());
    const ValueVector& list = m.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_EQ(list[2].asValueMap().at("k").asInt(), 3);
    EXPECT_EQ(m.at("inner").asValueMap().at("deep").asValueMap().at("v").asString(), "x");
    // A value of an unsupported type drops its key as well, and the entries around it are kept.
    EXPECT_EQ(m.count("skipped"), 0u);

    // What is written reads back the same.
    ASSERT_TRUE(fu->writeValueMapToFile(m, assets.file("out/copy.plist")));
    // Written by full name into a folder that did not exist yet, then found by relative name
    // through the asset root.
    EXPECT_EQ(fu->getValueMapFromFile("out/copy.plist"), m);
}

TEST_F(FileUtilsTest, MalformedPropertyListsGiveAnEmptyMap) {
    // Well formed but 5000 arrays deep, so a parser that recurses without a limit could exhaust
    // the stack.
    std::string deep = "<plist><dict><key>k</key>";
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    for (int i = 0; i < 5000; ++i) deep += "</array>";
    deep += "</dict></plist>";
    // Besides empty and non-XML text, these are an unclosed dict, a root that is an array, and
    // mismatched tags. In the third and fifth a key comes before the error, and it must not
    // survive as a partial result.
    for (const std::string& text : {std::string(""), std::string("not xml at all"),
                                    std::string("<plist><dict><key>a</key><string>x</string>"),
                                    std::string("<plist><array><string>x</string></array></plist>"),
                                    std::string("<plist><dict><key>a</key><string>x</dict></plist>")}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(FileUtils::getValueMapFromData(text.data(), text.size()).empty());
    }
    // Too deep to be real: read without running out of stack, the deep end cut off.
    const ValueMap cut = FileUtils::getValueMapFromData(deep.data(), deep.size());
    ASSERT_EQ(cut.count("k"), 1u);
    // The outer array is kept under its key; only the nesting beyond the limit is lost.
    EXPECT_EQ(cut.at("k").getType(), Value::Type::VECTOR);
    EXPECT_TRUE(FileUtils::getValueMapFromData(nullptr, 10).empty());
    EXPECT_TRUE(fu->getValueMapFromFile("missing.plist").empty());
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgAndTheOverride) {
    TempDir home;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), home.path() + "/cloudstep/");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/cloudstep"));

    fu->setWritablePath(home.file("custom/dir"));
    // The override wins although the variable is still set. It is used as given, with no program
    // folder added, gains a trailing slash, and its missing directories are created.
    EXPECT_EQ(fu->getWritablePath(), home.path() + "/custom/dir/");
    EXPECT_TRUE(std::filesystem::is_directory(home.file("custom/dir")));

    // An unset variable is unset again, not left empty. The checks above are EXPECTs, which carry
    // on after a failure, so this line is still reached.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

// A build tree's program finds build/assets; an installed one (games/ or bin/
// beside share/) finds share/games/cloudstep.
TEST_F(FileUtilsTest, AssetRootCandidatesCoverTheBuildTreeAndTheInstall) {
    struct Case {
        const char* exeDir;
        const char* expected;
    };
    for (const Case& c : {Case{"/src/build/app", "/src/build/assets"}, Case{"/usr/games", "/usr/share/games/cloudstep"},
                          Case{"/opt/cs/bin", "/opt/cs/share/games/cloudstep"}, Case{"/tmp/x/app", "/tmp/x/app/assets"}}) {
        SCOPED_TRACE(c.exeDir);
        // Only the program's directory goes in, and these paths need not exist. From /opt/cs/bin
        // the list must include the share folder beside bin; other candidates may stand before it.
        const std::vector<std::string> dirs = FileUtils::assetRootCandidates(c.exeDir);
        EXPECT_NE(std::find(dirs.begin(), dirs.end(), c.expected), dirs.end());
    }
    // Beside the program first, as a folder copied whole expects.
    EXPECT_EQ(FileUtils::assetRootCandidates("/a/b").front(), "/a/b/assets");
}

}  // namespace
