#include <string>

#include "engine/core/Clock.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Node.h"
#include "game/framework/QZTools.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

bool isValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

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
    grandchild->schedule([&](float) { ++fired; }, "tick");
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();

    QZTools::pauseAllRelatedNodes(root);
    EXPECT_TRUE(scheduler->isTargetPaused(root.get()));
    EXPECT_TRUE(scheduler->isTargetPaused(grandchild));
    scheduler->update(0.1f);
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
    EXPECT_EQ(QZTools::getFormattedString("Buy %s for %s?", "Mount Huaguo", std::string("800 gold")),
              "Buy Mount Huaguo for 800 gold?");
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
    const Case cases[] = {{"%d and %d", 1}, {"%d", 0}, {"only %d", 2}, {"%s", 1}, {"%*d", 1}, {"%1$d", 1},
                          {"cut %", 1},     {"%p", 1}, {"%999d", 1}};
    for (const auto& c : cases) {
        const std::string out = c.args == 0   ? QZTools::getFormattedString(c.format)
                                : c.args == 1 ? QZTools::getFormattedString(c.format, 7)
                                              : QZTools::getFormattedString(c.format, 7, 8);
        EXPECT_EQ(out, c.format) << c.format;
    }
}

TEST_F(FormattedString, ResultIsCutAtACharacterBoundary) {
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "é";  // 400 bytes, 200 characters
    const std::string out = QZTools::getFormattedString("%s", longText);
    EXPECT_LE(out.size(), 255u);
    EXPECT_EQ(out.size(), 254u);
    EXPECT_TRUE(isValidUtf8(out));

    const std::string manyChars = QZTools::getFormattedString(std::string(300, 'a').c_str());
    EXPECT_EQ(manyChars, std::string(255, 'a'));

    EXPECT_EQ(QZTools::qzTruncateUtf8("金币", 4), "金");
    EXPECT_EQ(QZTools::qzTruncateUtf8("金币", 2), "");
    EXPECT_EQ(QZTools::qzTruncateUtf8("abc", 127), "abc");
}

}  // namespace
