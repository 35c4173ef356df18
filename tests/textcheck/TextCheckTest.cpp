/*
 * Tests the checker that compares a language's texts with the key table and with the English
 * texts. The first tests take its parts alone: the placeholder parser, the key table parser and
 * the plist reader. The Check tests then put them together, reading keys and plists through the
 * helpers and looking for expected words in the report's errors and warnings. The last two read
 * the language files of the game itself, so an edit to a text can fail them with no change in
 * code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ReadFile.h"
#include "tools/textcheck/TextCheck.h"

using namespace textcheck;

namespace {

std::string data(const std::string& name) { return std::string(CLOUDSTEP_TEST_DATA) + "/" + name; }

// Uses EXPECT because ASSERT cannot leave a function that returns a value. A failed parse is
// recorded and the test goes on with whatever keys were read.
std::vector<KeySpec> keysFrom(const std::string& path) {
    std::vector<KeySpec> keys;
    std::string error;
    EXPECT_TRUE(parseKeyTable(readFile(path), keys, error)) << error;
    return keys;
}

TextTable plist(const std::string& path) {
    TextTable t;
    std::vector<std::string> problems;
    EXPECT_TRUE(readPlist(path, t, problems)) << path;
    return t;
}

// Looks for a part of a line, so the tests fix the telling words of a message and leave the rest
// free to change.
bool mentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const auto& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(Placeholders, ParsesPrintfConversions) {
    struct Case {
        const char* text;
        std::vector<std::string> conversions;
        bool malformed;
    };
    // Flags, width and precision are dropped while length modifiers stay: "%5.2f" becomes "%f",
    // but "%ld" remains "%ld". A star takes an argument of its own, so "%*d" counts as two
    // conversions. "%%" takes none. The malformed rows expect an error and no conversions.
    const Case cases[] = {
        {"no placeholders", {}, false},
        {"100%% sure", {}, false},
        {"%s costs %s", {"%s", "%s"}, false},
        {"%5.2f and %-3d and %i", {"%f", "%d", "%d"}, false},
        {"%ld %lld %zu", {"%ld", "%lld", "%zu"}, false},
        {"%*d", {"%*", "%d"}, false},
        // printf reads "% o" as an octal conversion with the space flag.
        {"50% off", {"%o"}, false},
        {"ends with %", {}, true},
        {"%1$s", {}, true},
        {"%y", {}, true},
    };
    for (const auto& c : cases) {
        const Placeholders p = parsePlaceholders(c.text);
        EXPECT_EQ(p.conversions, c.conversions) << c.text;
        EXPECT_EQ(!p.errors.empty(), c.malformed) << c.text;
    }
}

TEST(KeyTable, ExpandsRangesAndRejectsMistakes) {
    const auto keys = keysFrom(data("keys.txt"));
    // ASSERT, since the lines below index up to 3 and a shorter list would be read past its end.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[1].key, "map_name_0");
    EXPECT_EQ(keys[2].key, "map_name_1");
    EXPECT_EQ(keys[3].placeholders, (std::vector<std::string>{"%d", "%d"}));

    std::vector<KeySpec> out;
    std::string error;
    // In order: a key given twice, a range that runs downwards, a bound that is no number, a word
    // after the key that is no placeholder, and a table without a single key.
    for (const char* bad : {"a\na\n", "item_{3..1}\n", "item_{0..x}\n", "price dollars\n", "# only a comment\n"})
        EXPECT_FALSE(parseKeyTable(bad, out, error)) << bad;
}

TEST(Plist, ReadsTextsAndNumbers) {
    const TextTable t = plist(data("fr_good.plist"));
    EXPECT_EQ(t.at("map_name_1"), "1");
    // The doubled backslash of the literal is one backslash in the text, which the reader passes
    // on as it stands.
    EXPECT_EQ(t.at("relive"), "Revivre pour %d pièces d'or ?\\Vous avez %d pièces d'or.");
}

TEST(Plist, ReportsBrokenFiles) {
    TextTable t;
    std::vector<std::string> problems;
    EXPECT_FALSE(readPlist(data("broken.plist"), t, problems));
    EXPECT_TRUE(mentions(problems, "XML error"));

    // Cleared before each reading, so a match can only come from the file just read.
    problems.clear();
    // Both problems are expected from one reading, so the reader must not stop at the first.
    EXPECT_FALSE(readPlist(data("duplicates.plist"), t, problems));
    EXPECT_TRUE(mentions(problems, "'title' appears twice"));
    EXPECT_TRUE(mentions(problems, "'flag' holds a <true>"));

    problems.clear();
    EXPECT_FALSE(parsePlist("<plist><array/></plist>", t, problems));
    EXPECT_TRUE(mentions(problems, "root"));

    problems.clear();
    // The bytes ff and fe never occur in valid UTF-8.
    EXPECT_FALSE(parsePlist("<plist><dict><key>k</key><string>\xff\xfe</string></dict></plist>", t, problems));
    EXPECT_TRUE(mentions(problems, "UTF-8"));

    problems.clear();
    EXPECT_FALSE(readPlist(data("no_such_file.plist"), t, problems));
    EXPECT_TRUE(mentions(problems, "cannot read"));
}

TEST(Check, GoodTranslationPassesWithAWarningForUnusedKeys) {
    const auto keys = keysFrom(data("keys.txt"));
    const Report r = checkTexts(keys, plist(data("fr_good.plist")), plist(data("en.plist")));
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_TRUE(mentions(r.warnings, "'unused'"));
}

TEST(Check, ReportsMissingKeysEmptyTextsAndPlaceholderMismatches) {
    const auto keys = keysFrom(data("keys.txt"));
    const Report r = checkTexts(keys, plist(data("fr_bad.plist")), plist(data("en.plist")));
    EXPECT_TRUE(mentions(r.errors, "missing key 'map_name_1'"));
    EXPECT_TRUE(mentions(r.errors, "'title' has an empty text"));
    EXPECT_TRUE(mentions(r.errors, "'relive' has placeholders %s, the game passes %d %d"));
    EXPECT_TRUE(mentions(r.errors, "'relive' has placeholders %s, the English text has %d %d"));
    // 'relive' counts twice, once against the key table and once against English, which with the
    // missing key and the empty text makes four. The exact count shows that nothing else was
    // reported.
    EXPECT_EQ(r.errors.size(), 4u);
}

TEST(Check, EnglishPlaceholdersMakeATextAFormat) {
    // The table says "title" is plain text, but English formats it: the
    // translation has to follow.
    const auto keys = keysFrom(data("keys.txt"));
    TextTable en = plist(data("en.plist")), fr = plist(data("fr_good.plist"));
    // Changed in memory only. The same French file passes against the unchanged English above, so
    // this edit alone causes the error.
    en["title"] = "Cloudstep %d";
    const Report r = checkTexts(keys, fr, en);
    EXPECT_TRUE(mentions(r.errors, "'title' has placeholders none, the English text has %d"));
}

TEST(Check, ShippedLanguageFilesAreComplete) {
    const std::string dir = CLOUDSTEP_TEXT_SOURCES;
    const auto keys = keysFrom(dir + "/keys.txt");
    const TextTable en = plist(dir + "/qzgameinfo_en.plist");
    // English is in the list too: compared with itself it cannot differ, but it is still held to
    // the key table.
    for (const char* lang : {"zh", "en", "fr", "ru", "ko", "ja"}) {
        const Report r = checkTexts(keys, plist(dir + "/qzgameinfo_" + lang + ".plist"), en);
        EXPECT_TRUE(r.errors.empty()) << lang << ": " << (r.errors.empty() ? "" : r.errors[0]);
        // Stricter than the checker's own verdict: a key the game does not use is only a warning,
        // yet it fails here.
        EXPECT_TRUE(r.warnings.empty()) << lang << ": " << (r.warnings.empty() ? "" : r.warnings[0]);
    }
}

// Only a big hero shoots, and the Immortal Peach is what makes him big: the
// shooting page of the help says so, by the store's name of the peach, in
// every language and for touch and keys alike.
TEST(Check, TheHelpOnShootingNamesThePeachThatMakesTheHeroBig) {
    const std::string dir = CLOUDSTEP_TEXT_SOURCES;
    for (const char* lang : {"zh", "en", "fr", "ru", "ko", "ja"}) {
        const TextTable t = plist(dir + "/qzgameinfo_" + lang + ".plist");
        // A missing key makes at() throw, which fails the test and leaves the languages after it
        // unchecked.
        const std::string peach = t.at("item_name_1_0");
        for (const char* page : {"help_info_2", "help_keys_2"})
            EXPECT_NE(t.at(page).find(peach), std::string::npos) << lang << " " << page << ": " << t.at(page);
    }
}
