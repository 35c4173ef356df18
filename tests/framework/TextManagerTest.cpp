/*
 * Checks which text file and font a language leads to, how the player's choice is kept, how values
 * are cleaned up and how labels follow the font flag. The language comes from an override, the
 * player's stored choice or the system, in that order of strength. The text manager keeps what it
 * loaded, so after a change of language a test releases it or has it load again. Missing files and
 * keys must give empty texts, not an error.
 */
#include <filesystem>

#include "engine/scene/Label.h"
#include "game/framework/QZLabelUtils.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using TextManager = FrameworkTest;

struct LanguageCase {
    const char* code;
    const char* file;  // the file that must be read
    // True when labels use the game's TrueType file, false when they use a system font, as for
    // French.
    bool useFontFile;
};

TEST_F(TextManager, LanguageChoosesFileAndFontWithEnglishFallback) {
    const LanguageCase cases[] = {
        {"de", "qzgameinfo_en.plist", true},  // any other language: English
        {"fr", "qzgameinfo_fr.plist", false},
        {"zh", "qzgameinfo_zh.plist", true},
        {"ko", "qzgameinfo_en.plist", true},  // no Korean file: English, and the TrueType font again
        {"ja", "qzgameinfo_en.plist", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        engine::setCurrentLanguageOverride(c.code);
        // A manager that already exists has its file and font flag from the previous case; a new
        // one chooses again.
        QZTextManager::releaseInstance();
        QZTextManager* texts = QZTextManager::getInstance();
        EXPECT_EQ(std::filesystem::path(texts->getLoadedFile()).filename(), c.file);
        EXPECT_EQ(texts->isUseFontFile(), c.useFontFile);
        // The prefix "qzgameinfo_" has 11 characters, so the next two are the language code: "en"
        // for qzgameinfo_en.plist. The file's own "lang" entry must agree, which shows that its
        // content was really loaded.
        EXPECT_EQ(texts->getStringByName("lang"), std::string(c.file).substr(11, 2));
    }
}

// The player's choice in the settings outlives a restart and wins over the
// system's language (a browser's); an explicit --lang still wins over it.
TEST_F(TextManager, AChosenLanguageIsKeptAndUsedFromThenOn) {
    // The fixture sets "en" as an override, which would win over both the system's language and
    // the player's choice.
    engine::setCurrentLanguageOverride("");
    engine::setSystemLanguage("zh-CN");
    QZTextManager* texts = QZTextManager::getInstance();
    EXPECT_EQ(texts->getLanguageCode(), "zh");
    // A code that isn't offered is refused and leaves the current language alone.
    EXPECT_FALSE(texts->chooseLanguage("xx"));
    EXPECT_EQ(texts->getLanguageCode(), "zh");
    ASSERT_TRUE(texts->chooseLanguage("fr"));
    EXPECT_EQ(texts->getStringByName("lang"), "fr");
    EXPECT_EQ(engine::getCurrentLanguageCode(), "fr") << "labels made now use the French font";

    // A new start: the store is read from the disk again.
    engine::UserDefault::getInstance()->waitForWrites();
    releaseGameSingletons();
    engine::UserDefault::resetInstance();
    // The preferred language is held outside the singletons, so it has to be cleared too. Then
    // "fr" can only come from the store on disk.
    engine::setPreferredLanguage("");
    EXPECT_EQ(QZTextManager::getInstance()->getLanguageCode(), "fr");

    engine::setCurrentLanguageOverride("en");  // --lang en
    QZTextManager::getInstance()->loadQZStringData();
    EXPECT_EQ(QZTextManager::getInstance()->getLanguageCode(), "en");
    engine::setCurrentLanguageOverride("");
    // The fixture's teardown resets only the override; the other two would carry over into later
    // tests.
    engine::setSystemLanguage("");
    engine::setPreferredLanguage("");
}

TEST_F(TextManager, LabelsFollowTheFontFlag) {
    // The game's font, provided here by any TrueType file the machine has.
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Font files belong to the machine, not to the test assets, so the test is skipped where this
    // one is missing.
    if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "no " << dejavu;
    std::filesystem::create_directories(dir_ / "fonts");
    // The link gives the font the file name the game looks for, and the search path below makes it
    // findable.
    std::filesystem::create_symlink(dejavu, dir_ / "fonts" / "font_fzcyt.ttf");
    engine::FileUtils::getInstance()->addSearchPath(dir_.string());

    engine::setCurrentLanguageOverride("de");
    engine::Label* ttf = QZLabelUtils::createLabel("Play");
    ASSERT_NE(ttf, nullptr);
    EXPECT_FALSE(ttf->isSystemFont());
    // 32 and white are what createLabel() uses when only a text is given.
    EXPECT_EQ(ttf->getFontSize(), 32);
    EXPECT_EQ(ttf->getTextColor(), QZLabelUtils::WHITE);

    engine::setCurrentLanguageOverride("fr");
    // The font flag belongs to the text manager, so the one made for German has to go before a
    // French label is created.
    QZTextManager::releaseInstance();
    engine::Label* system = QZLabelUtils::createLabelWithSizeColorAndOutline("Jouer", 20, QZLabelUtils::BLACK, 0,
                                                                             QZLabelUtils::WHITE);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isSystemFont());
    EXPECT_EQ(system->getSystemFontName(), "");
    EXPECT_EQ(system->getOutlineSize(), 0);  // 0: no outline
    engine::Label* outlined =
        QZLabelUtils::createLabelWithSizeColorAndOutline("Jouer", 20, QZLabelUtils::WHITE, 3, QZLabelUtils::BLACK);
    EXPECT_EQ(outlined->getOutlineSize(), 3);
    EXPECT_EQ(outlined->getOutlineColor(), QZLabelUtils::BLACK);
}

TEST_F(TextManager, BackslashBecomesLineFeedAndOtherValuesAreText) {
    QZTextManager* texts = QZTextManager::getInstance();
    // The file holds a backslash between a and b. Each single backslash turns into a line feed,
    // and a letter after it stays, so this is not the usual \n escape.
    EXPECT_EQ(texts->getStringByName("two_lines"), "a\nb");
    EXPECT_EQ(texts->getStringByName("backslash_n"), "\nn");  // one backslash, then the letter n
    EXPECT_EQ(texts->getStringByName("number"), "42");
    EXPECT_EQ(texts->getStringByName("no_such_key"), "");
    // The cast gives the null pointer a definite type, so the call is made with a null C string,
    // which must count as an unknown key.
    EXPECT_EQ(texts->getStringByName(static_cast<const char*>(nullptr)), "");
}

TEST_F(TextManager, NoEnglishFileGivesEmptyTexts) {
    // The fixture's folder is empty, so even the English file that other languages fall back to
    // can't be found.
    engine::FileUtils::getInstance()->setAssetRoot(dir_.string());  // holds no strings/
    QZTextManager* texts = QZTextManager::getInstance();
    EXPECT_TRUE(texts->isUseFontFile());
    EXPECT_EQ(texts->getLoadedFile(), "");
    EXPECT_EQ(texts->getStringByName("lang"), "");
}

// replaceAll() is static and works on the string it is given, so this test needs no fixture.
TEST(TextManagerReplaceAll, ReplacesLeftToRightWithoutRescanning) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // In the first case "aaaa" holds two separate pairs, each becoming one "a", so the result is
    // "aa"; searching the result again would shrink it to "a". In the second, searching inserted
    // text again would find a "b" each time and never end.
    const Case cases[] = {
        {"aaaa", "aa", "a", "aa"},
        {"abc", "b", "bb", "abbc"},  // the inserted text is not searched again
        {"a\\b\\", "\\", "\n", "a\nb\n"},
        {"abc", "", "x", "abc"},  // nothing to look for
        {"abc", "z", "x", "abc"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        QZTextManager::replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.from;
    }
}

}  // namespace
