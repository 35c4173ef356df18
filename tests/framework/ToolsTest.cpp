/*
 * Exercises the QZTools helpers that cut names, read the game clock, pause node trees and format
 * translated text. The plain tests drive process-wide state, the engine clock and the director,
 * and reset it before they end. The formatting tests run on the framework fixture, where a
 * language override decides which text a key yields. Their common rule is that a text unfit for
 * its arguments gives way to the English one or is shown unformatted.
 */
#include <string>

#include "engine/core/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/loop/Scheduler.h"
#include "game/framework/QZTools.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Takes the length of each character from its lead byte, then wants the rest of its bytes to be of
// the form 10xxxxxx. This checks structure only, which is what a cut inside a character breaks;
// overlong forms pass.
bool isValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // 0xC3 masked with 0xE0 is 0xC0, so it leads 2 bytes; a stray continuation byte such as
        // 0xA9 matches no mask and gives 0.
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // Must come before the inner loop, which reads up to s[i + n - 1]; a length of 0 would
        // also leave i where it is for ever.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Leading underscores are skipped first, so "__boss_1" gives "boss" and not an empty text. Null
// and a name of underscores alone both give "".
TEST(QZTools, MainStringIsThePartBeforeTheFirstUnderscore) {
    const std::pair<const char*, const char*> cases[] = {
        {"hero_0", "hero"}, {"hedgehog", "hedgehog"}, {"__boss_1", "boss"}, {"a_b_c", "a"},
        {"", ""},           {"___", ""},              {nullptr, ""},
    };
    for (const auto& [name, main] : cases) EXPECT_EQ(QZTools::qzGetMainString(name), main) << (name ? name : "null");
    // Only the first 63 bytes are looked at.
    EXPECT_EQ(QZTools::qzGetMainString(std::string(70, 'x').c_str()), std::string(63, 'x'));
}

TEST(QZTools, MillisecondsFollowTheEngineClock) {
    // 12345.6789 ms is cut, not rounded, to 12345.
    engine::Clock::reset(12.3456789);
    EXPECT_EQ(QZTools::qzGetMillisecond(), 12345);
    engine::Clock::advance(0.5);
    EXPECT_EQ(QZTools::qzGetMillisecond(), 12845);
    engine::Clock::reset();
}

TEST(QZTools, PausingReachesTheWholeSubtree) {
    engine::RefPtr<engine::Node> root = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    int fired = 0;
    // The timer sits on the deepest node, so a pause that stopped at the direct children would let
    // it fire. The callback refers to the local counter and must not outlive this test.
    grandchild->schedule([&](float) { ++fired; }, "tick");
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();

    QZTools::pauseAllRelatedNodes(root);
    EXPECT_TRUE(scheduler->isTargetPaused(root.get()));
    EXPECT_TRUE(scheduler->isTargetPaused(grandchild));
    scheduler->update(0.1f);
    // Kept apart because the update after resuming raises the counter too.
    const int whilePaused = fired;
    QZTools::resumeAllRelatedNodes(root);
    EXPECT_FALSE(scheduler->isTargetPaused(child));
    EXPECT_FALSE(scheduler->isTargetPaused(grandchild));
    scheduler->update(0.1f);
    EXPECT_EQ(whilePaused, 0);
    EXPECT_GT(fired, 0);
    QZTools::pauseAllRelatedNodes(nullptr);  // nothing to do, no crash
    root->removeAllChildren();
    engine::Director::getInstance()->reset();
}

using FormattedString = FrameworkTest;

TEST_F(FormattedString, FormatsMatchingPlaceholders) {
    EXPECT_EQ(QZTools::getFormattedString("Relive for %d gold? You have %d.", 200, 5300),
              "Relive for 200 gold? You have 5300.");
    EXPECT_EQ(QZTools::getFormattedString("花费%d金币", 200), "花费200金币");
    // A C string and a std::string both fit %s.
    EXPECT_EQ(QZTools::getFormattedString("Buy %s for %s?", "Mount Huaguo", std::string("800 gold")),
              "Buy Mount Huaguo for 800 gold?");
    // %% uses up no argument. 2.25 is exact in binary, so %.1f meets a tie and rounds to the even
    // digit, 2.2.
    EXPECT_EQ(QZTools::getFormattedString("100%% [%5d] [%-3s] [%.1f]", 42, "ab", 2.25), "100% [   42] [ab ] [2.2]");
    EXPECT_EQ(QZTools::getFormattedString("no placeholders"), "no placeholders");
}

TEST_F(FormattedString, BadTranslationFallsBackToEnglishThenToTheBareText) {
    engine::setCurrentLanguageOverride("fr");
    QZTextManager* texts = QZTextManager::getInstance();
    // %s in the French text where the caller passes numbers: the English text is used.
    EXPECT_EQ(QZTools::getFormattedString(texts->getStringByName("info_relive_info").c_str(), 200, 5300),
              "Relive for 200 gold? You have 5300.");
    // %n is never formatted.
    EXPECT_EQ(QZTools::getFormattedString(texts->getStringByName("view_ad_reward").c_str(), 500), "You got 500 gold!");
    // No text of a key to fall back on: shown as it is.
    struct Case {
        const char* format;
        int args;
    };
    // In turn: an argument short, none at all, numbers where %s wants text (twice), a width taken
    // from the arguments, a numbered argument, a text ending inside a placeholder, a pointer, and
    // a huge width.
    const Case cases[] = {{"%d and %d", 1}, {"%d", 0}, {"%s and %d", 2}, {"%s", 1}, {"%*d", 1}, {"%1$d", 1},
                          {"cut %", 1},     {"%p", 1}, {"%999d", 1}};
    for (const auto& c : cases) {
        // The number of arguments is fixed where the call is written, so each count needs its own
        // call.
        const std::string out = c.args == 0   ? QZTools::getFormattedString(c.format)
                                : c.args == 1 ? QZTools::getFormattedString(c.format, 7)
                                              : QZTools::getFormattedString(c.format, 7, 8);
        EXPECT_EQ(out, c.format) << c.format;
    }
}

TEST_F(FormattedString, ATextMayUseFewerPlaceholdersOfTheRightKinds) {
    EXPECT_EQ(QZTools::getFormattedString("only %d", 7, 8), "only 7");
    EXPECT_EQ(QZTools::getFormattedString("no number", 7), "no number");
    EXPECT_EQ(QZTools::getFormattedString("%s", "a", 8), "a");
    // A translation that drops the price is used as it is, not the English text.
    engine::setCurrentLanguageOverride("fr");
    QZTextManager* texts = QZTextManager::getInstance();
    // The French text has one %s; "Huaguo" fills it and the price goes unused.
    EXPECT_EQ(QZTools::getFormattedString(texts->getStringByName("purchase_map_info").c_str(), "Huaguo", "800 or"),
              "Acheter Huaguo ?");
    // Fewer placeholders, but of the wrong kind, and the English text does not fit either.
    EXPECT_EQ(QZTools::getFormattedString(texts->getStringByName("purchase_map_info").c_str(), 3, "800 or"),
              "Acheter %s ?");
}

TEST_F(FormattedString, UnsignedConversionsSeeAnIntAs32Bits) {
    struct Case {
        const char* format;
        std::string out;
    };
    const Case ofMinusOne[] = {{"%x", "ffffffff"}, {"%X", "FFFFFFFF"}, {"%u", "4294967295"},
                               {"%o", "37777777777"}, {"%#x", "0xffffffff"}, {"%d", "-1"}};
    for (const Case& c : ofMinusOne) {
        EXPECT_EQ(QZTools::getFormattedString(c.format, -1), c.out) << c.format;
        // A short is widened to int first, so -1 prints eight f's and not four.
        EXPECT_EQ(QZTools::getFormattedString(c.format, static_cast<short>(-1)), c.out) << c.format << " of a short";
    }
    EXPECT_EQ(QZTools::getFormattedString("%x", -1LL), "ffffffffffffffff");  // as printf("%llx")
    // -255 is 2^32 - 255, or ffffff01. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int.
    EXPECT_EQ(QZTools::getFormattedString("%x %u", -255, -2147483647 - 1), "ffffff01 2147483648");
    EXPECT_EQ(QZTools::getFormattedString("%x %u", 255u, 4294967295u), "ff 4294967295");
}

TEST_F(FormattedString, ResultIsCutAtACharacterBoundary) {
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "é";  // 400 bytes, 200 characters
    const std::string out = QZTools::getFormattedString("%s", longText);
    EXPECT_LE(out.size(), 255u);
    // 127 characters of 2 bytes; the 255th byte would be the first half of the next one.
    EXPECT_EQ(out.size(), 254u);
    EXPECT_TRUE(isValidUtf8(out));

    const std::string manyChars = QZTools::getFormattedString(std::string(300, 'a').c_str());
    EXPECT_EQ(manyChars, std::string(255, 'a'));

    // Each character takes 3 bytes: 4 bytes hold one whole character, 2 bytes hold none.
    EXPECT_EQ(QZTools::qzTruncateUtf8("金币", 4), "金");
    EXPECT_EQ(QZTools::qzTruncateUtf8("金币", 2), "");
    EXPECT_EQ(QZTools::qzTruncateUtf8("abc", 127), "abc");
}

}  // namespace
