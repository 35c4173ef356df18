/*
 * Follows text from locale to pixels: which language code the environment yields, where lines
 * break, how large a label reports itself, and which quads or pixels come out. The language and
 * line-break tests call plain functions without a scene, while the label tests use the media
 * fixture's temporary asset root, running scene and log capture. Where the SDL_ttf header is
 * found, a further fixture puts a real font renderer into the FontRenderer singleton for each test
 * and takes it out afterwards. The language override and the locale variables belong to the whole
 * process, so a test that changes them puts them back before it ends.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/device/Language.h"
#include "engine/resources/FontRenderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/loop/Director.h"
#include "tests/media/MediaFixture.h"
#include "tests/media/RecordingRenderer.h"

#if __has_include(<SDL_ttf.h>)
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/backend/sdl/SdlFontRenderer.h"
#define HAVE_SDL_TTF 1
#endif

using namespace engine;

namespace {

const std::string kLong = "The quick brown fox jumps over the lazy dog and keeps running far away";

TEST(LanguageTest, CodesFromLocaleVariables) {
    const std::pair<const char*, const char*> locales[] = {
        {"zh_CN.UTF-8", "zh"}, {"en_US.UTF-8", "en"}, {"fr_FR", "fr"}, {"ru_RU.KOI8-R", "ru"}, {"ko_KR.UTF-8", "ko"},
        {"ja_JP.eucJP", "ja"}, {"de_DE@euro", "de"}, {"C", ""}, {"POSIX", ""}, {"C.UTF-8", ""}, {"", ""}, {"../x", ""},
    };
    // The code is the part before '_', '@' or '.', so "de_DE@euro" gives "de". "C", "POSIX" and
    // text that is no locale name, such as "../x", give an empty code.
    for (const auto& [locale, code] : locales) EXPECT_EQ(languageCodeFromLocale(locale), code) << locale;

    std::string saved[3];
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // "\x01" marks a variable that was not set, so the loop at the end can tell it from one set to
    // an empty text and unset it again.
    for (int i = 0; i < 3; ++i) saved[i] = std::getenv(names[i]) ? std::getenv(names[i]) : "\x01";
    // From here each step sets a stronger source while the weaker ones keep their values, so every
    // expectation shows that the new one outranks them, not that it stands alone.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(getCurrentLanguageCode(), "ko");
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(getCurrentLanguageCode(), "ja") << "LC_MESSAGES before LANG";
    // LANG and LC_MESSAGES still name Korean and Japanese here. "C" carries no language code, yet
    // the search stops at it and the answer is English.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(getCurrentLanguageCode(), "en") << "LC_ALL=C decides";
    // The region is cut from an override as well: "zh-TW" answers "zh".
    setCurrentLanguageOverride("zh-TW");
    EXPECT_EQ(getCurrentLanguageCode(), "zh") << "--lang wins";
    setCurrentLanguageOverride("");
    for (int i = 0; i < 3; ++i) {
        if (saved[i] == "\x01") unsetenv(names[i]);
        else setenv(names[i], saved[i].c_str(), 1);
    }
}

TEST(LineBreakTest, BreaksAtSpacesBetweenCjkAndInsideLongWordsKeepingPunctuation) {
    // With this measure the widths below are counts of characters: a three-byte CJK character
    // counts as 1, and "hello world" just fits a width of 11.
    auto chars = [](const std::string& s) { return static_cast<float>(decodeUtf8(s).size()); };  // 1 per character
    // Width 0 sets no limit, so only '\n' splits, and a trailing newline leaves an empty last
    // line. Punctuation can make a line shorter than it could be: at width 2, "です" would fit, but
    // "。" would then start the next line, so "す" moves down with it. The Korean text could hold
    // two more characters on its first line at width 6, but that would cut the word.
    const struct {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 8, {"hello", "world"}},
        {"hello world", 11, {"hello world"}},
        {"a\nb\n", 0, {"a", "b", ""}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97", 2, {"\xe4\xb8\xad\xe6\x96\x87", "\xe5\xad\x97"}},  // 中文字
        {"", 10, {""}},
        // Korean breaks at its spaces, not inside a word.
        {"쏠 수 있습니다", 6, {"쏠 수", "있습니다"}},
        // No line starts with a closing mark or ends with an opening bracket.
        {"すると、左右", 3, {"する", "と、左", "右"}},
        {"です。か？", 2, {"で", "す。", "か？"}},
        {"ab「cd」", 4, {"ab", "「cd」"}},
    };
    for (const auto& c : cases) EXPECT_EQ(breakLines(c.text, c.width, chars), c.lines) << c.text << " @" << c.width;
}

class LabelTest : public MediaTest {};

TEST_F(LabelTest, HeadlessSizesAreEstimatedAndReactToWrapAndOutline) {
    Label* label = Label::createWithTTF(kLong, "fonts/missing.ttf", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isSystemFont()) << "a missing font falls back";
    (void)Label::createWithTTF("again", "fonts/missing.ttf", 24);  // only its log line counts
    // Two labels asked for the same missing file, but one line is expected: the second request
    // must not log again.
    EXPECT_EQ(logsContaining("fonts/missing.ttf"), 1);

    Size one = label->getContentSize();
    EXPECT_GT(one.width, 200);
    EXPECT_GT(one.height, 20);
    label->setMaxLineWidth(200);
    EXPECT_GT(label->getContentSize().height, one.height * 2);
    EXPECT_LE(label->getContentSize().width, 200);
    // Width 0 switches wrapping off, so the outlined size can be compared with the single-line
    // size in `one`.
    label->setMaxLineWidth(0);
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    // An outline of 2 adds 2 on each of the four sides, hence 4 to the width and 4 to the height.
    EXPECT_EQ(label->getContentSize(), Size(one.width + 4, one.height + 4));
    label->enableOutline(Color4B(0, 0, 0, 255), 0);
    EXPECT_EQ(label->getContentSize(), one);
    // Fixed dimensions replace the measured size, so even an empty text keeps the box.
    label->setDimensions(300, 50);
    EXPECT_EQ(label->getContentSize(), Size(300, 50));
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(300, 50)) << "a fixed box stays";
}

TEST_F(LabelTest, LabelAtlasDrawsItemsOfTheCharacterMap) {
    // 10 digits of 8 x 12 in two rows of five.
    assets.write("imgs/placeholder", "");
    // Four bytes per pixel, all opaque white. 40 / 8 gives five columns and 24 / 12 two rows, so
    // '0' to '4' lie in the first row and '5' to '9' in the second.
    std::vector<unsigned char> px(40 * 24 * 4, 255);
    ASSERT_TRUE(Image(40, 24, px).saveToFile(assets.file("imgs/digits.png")));
    LabelAtlas* atlas = LabelAtlas::create("0172", "imgs/digits.png", 8, 12, '0');
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getContentSize(), Size(32, 12));
    // The unknown character still takes a cell of 8, which makes the width 3 * 8 = 24, but it
    // yields no quad.
    atlas->setString("17x");  // 'x' is not in the map
    EXPECT_EQ(atlas->getContentSize(), Size(24, 12));
    scene->addChild(atlas);
    RecordingRenderer r;
    Director::getInstance()->setRenderer(&r);
    Director::getInstance()->drawScene();
    // The renderer lives on this stack frame, so it is taken out before the first ASSERT below,
    // which may leave the test early.
    Director::getInstance()->setRenderer(nullptr);
    ASSERT_EQ(r.draws.size(), 1u);
    ASSERT_EQ(r.draws[0].quads.size(), 2u) << "the unknown character leaves a gap";
    // '7' is item 7 from '0': 7 / 5 is row 1 and 7 % 5 is column 2, so u is 16 / 40 and v is 12 /
    // 24. As the second character of the text it starts at x = 8.
    const Quad& seven = r.draws[0].quads[1];
    EXPECT_FLOAT_EQ(seven.tl.u, 2 * 8 / 40.0f) << "'7' is column 2 of row 1";
    EXPECT_FLOAT_EQ(seven.tl.v, 0.5f);
    EXPECT_FLOAT_EQ(seven.bl.x, 8);

    // A missing image and an item width of zero both give null instead of an empty label.
    EXPECT_EQ(LabelAtlas::create("1", "imgs/none.png", 8, 12, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "imgs/digits.png", 0, 12, '0'), nullptr);
}

#ifdef HAVE_SDL_TTF
// Runs label tests with real glyphs. If the renderer cannot be created the test is skipped;
// googletest still calls TearDown then, so clearing the instance must also work when none was
// installed.
class TtfLabelTest : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        auto renderer = createSdlFontRenderer();
        if (!renderer) GTEST_SKIP() << "SDL_ttf does not start";
        FontRenderer::setInstance(std::move(renderer));
    }
    void TearDown() override {
        FontRenderer::setInstance(nullptr);
        LabelTest::TearDown();
    }
};

TEST_F(TtfLabelTest, RealFontMeasuresWrapsAndDrawsTheOutline) {
    std::string font = findSystemFontFile("", "en");
    ASSERT_FALSE(font.empty());
    Label* label = Label::createWithTTF(kLong, font, 32);
    ASSERT_FALSE(label->isSystemFont());
    Size one = label->getContentSize();
    EXPECT_GT(one.width, 300);
    EXPECT_GE(one.height, 32);
    label->setMaxLineWidth(250);
    EXPECT_GT(label->getContentSize().height, 2 * one.height);
    EXPECT_LE(label->getContentSize().width, 250);

    label->setString("Go");
    label->setTextColor(Color4B(178, 28, 8, 255));
    label->enableOutline(Color4B(255, 255, 255, 255), 2);
    ASSERT_TRUE(label->updateTexture());
    // The pixels are read as four bytes each, with alpha last. Those below alpha 200 are left out
    // because smoothed edges mix colours; what remains is counted as fill (strong red, little
    // green) or outline (all three channels above 240).
    const auto& px = label->getTexture()->getPixels();
    int red = 0, white = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i + 3] < 200) continue;
        red += px[i] > 150 && px[i + 1] < 80;
        white += px[i] > 240 && px[i + 1] > 240 && px[i + 2] > 240;
    }
    EXPECT_GT(red, 20) << "the fill";
    EXPECT_GT(white, 20) << "the outline";
}

// Whether any installed font has the letter (a machine may lack a script).
bool someFontHas(FcChar32 letter) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, letter);
    // The letter set acts as a filter: the list holds the fonts whose own set includes it. Only
    // the file field is requested, as just the number of matches matters.
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
    bool found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    // The pattern holds its own reference to the letter set, so both have to be released here.
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return found;
}

TEST_F(TtfLabelTest, SystemFontCoversTheLanguage) {
    const std::pair<const char*, Uint32> scripts[] = {{"zh", 0x4E2D}, {"ja", 0x3042}, {"ko", 0xD55C}, {"ru", 0x0416}};
    for (const auto& [lang, letter] : scripts) {
        if (!someFontHas(letter)) {
            // Adds a failure without ending the test, so the remaining languages are still
            // checked.
            ADD_FAILURE() << "no installed font covers " << lang << " (for Korean install fonts-nanum)";
            continue;
        }
        std::string file = findSystemFontFile("", lang);
        ASSERT_FALSE(file.empty()) << lang;
        TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
        ASSERT_NE(font, nullptr) << file;
        // EXPECT rather than ASSERT, so a missing glyph still reaches TTF_CloseFont.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, letter)) << lang << ": " << file;
        TTF_CloseFont(font);
    }
    // The font name is empty, so the language in force while the label is created has to lead to a
    // font with these characters. Two of them at size 30 should take well over 40.
    setCurrentLanguageOverride("zh");
    Label* label = Label::createWithSystemFont("\xe4\xb8\xad\xe6\x96\x87", "", 30);  // 中文
    setCurrentLanguageOverride("");
    EXPECT_GT(label->getContentSize().width, 40);
    EXPECT_TRUE(label->updateTexture());
}

// Unlike a missing file, this one exists but cannot be opened as a font. Measuring and drawing
// must both still work, and together they log the file once.
TEST_F(TtfLabelTest, DamagedFontFallsBackToTheSystemFont) {
    assets.write("fonts/bad.ttf", "not a font");
    Label* label = Label::createWithTTF("Hello", "fonts/bad.ttf", 24);
    EXPECT_GT(label->getContentSize().width, 30);
    EXPECT_TRUE(label->updateTexture());
    EXPECT_EQ(logsContaining("bad.ttf"), 1);
}
#endif

}  // namespace
