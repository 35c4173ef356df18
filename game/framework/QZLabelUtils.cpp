/*
 * Builds text labels, choosing between the bundled font file and a system font. The three simpler
 * creators fill in defaults and pass down to one function, which asks the text manager which font
 * the game's current language needs; the outline variant adds its border to that result. The
 * language-specific creator makes its own choice from the code it is given.
 */
#include "game/framework/QZLabelUtils.h"

#include "engine/scene/Label.h"
#include "game/framework/QZTextManager.h"

engine::Label* QZLabelUtils::createLabel(const std::string& text) {
    return createLabelWithFontSizeAndColor(text, 32, WHITE);
}

engine::Label* QZLabelUtils::createLabelWithFontSize(const std::string& text, float size) {
    return createLabelWithFontSizeAndColor(text, size, WHITE);
}

engine::Label* QZLabelUtils::createLabelWithFontSizeAndColor(const std::string& text, float size,
                                                            const engine::Color4B& color) {
    // The font is chosen once, at creation; nothing here changes a label that already exists.
    engine::Label* label = QZTextManager::getInstance()->isUseFontFile()
                               ? engine::Label::createWithTTF(text, kFontFile, size)
                               : engine::Label::createWithSystemFont(text, "", size);
    if (label) label->setTextColor(color);
    return label;
}

engine::Label* QZLabelUtils::createLabelInLanguage(const std::string& text, const std::string& languageCode, float size,
                                                  const engine::Color4B& color) {
    // Decided by languageCode, not the game's setting, so one screen can mix both kinds of font.
    engine::Label* label = QZTextManager::usesFontFile(languageCode)
                               ? engine::Label::createWithTTF(text, kFontFile, size)
                               : engine::Label::createWithSystemFont(text, "", size);
    if (!label) return nullptr;
    label->setLanguage(languageCode);
    label->setTextColor(color);
    return label;
}

engine::Label* QZLabelUtils::createLabelWithSizeColorAndOutline(const std::string& text, float size,
                                                               const engine::Color4B& color, int outlineSize,
                                                               const engine::Color4B& outlineColor) {
    engine::Label* label = createLabelWithFontSizeAndColor(text, size, color);
    // A failed creation comes back as nullptr, so callers must check.
    if (label && outlineSize > 0) label->enableOutline(outlineColor, outlineSize);
    return label;
}
