/*
 * Makes the labels and buttons of the in-game panels in one shared style. Each maker falls back to
 * an empty label or a blank button when its helper returns null, so the panels can place and add
 * the result without a check of their own.
 */
#include "game/ui/game/GameUi.h"

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"

namespace gameui {

void playButtonSound() { QZSoundEngine::getInstance()->playEffect(kButtonSound); }

engine::Label* valueLabel(const std::string& text) {
    engine::Label* label =
        QZLabelUtils::createLabelWithSizeColorAndOutline(text, kValueFontSize, kValueColor, 2, QZLabelUtils::WHITE);
    return label ? label : engine::Label::create();
}

// `key` is looked up in the text table; it is not the text shown.
engine::Label* caption(const char* key, float size, const engine::Color4B& color) {
    engine::Label* label =
        QZLabelUtils::createLabelWithFontSizeAndColor(QZTextManager::getInstance()->getStringByName(key), size, color);
    return label ? label : engine::Label::create();
}

// `disabled` is dereferenced, so it must not be null; an empty name means the button has no
// disabled picture, in the fallback too.
engine::MenuItemSprite* frameButton(const char* normal, const char* pressed, const char* disabled) {
    if (engine::MenuItemSprite* item = QZButtonUtils::createIconBtn(normal, pressed, disabled)) return item;
    engine::log("in-game panel: button frame %s is missing", normal);
    return engine::MenuItemSprite::create(engine::Sprite::create(), engine::Sprite::create(),
                                          *disabled ? engine::Sprite::create() : nullptr);
}

}  // namespace gameui
