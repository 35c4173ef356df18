/*
 * Fills the sliding panel with three switches and a close button, and passes each switch's state
 * to the sound engine or the touch controls as soon as it is tapped. init reads the current
 * settings to place the switches, so opening the panel changes nothing. Showing, hiding and the
 * focus come from PanelLayer, and the data is saved when the layer is destroyed.
 */
#include "game/ui/front/SettingLayer.h"

#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/ui/front/CheckSwitch.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/TouchControls.h"

namespace {

// A caption wider than wrapWidth (when given) goes on two lines.
engine::MenuItemToggle* switchToggle(const char* captionKey, bool on, engine::MenuCallback callback,
                                     float wrapWidth = 0) {
    // Keeps the captionKey pointer, not a copy of the text, so the key must outlive this factory;
    // the string literals passed by init do.
    auto caption = [captionKey, wrapWidth] {
        engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(
            QZTextManager::getInstance()->getStringByName(captionKey), wrapWidth > 0 ? 26 : 30,
            engine::Color4B(105, 65, 31, 255));
        // The width is set only when the one-line label is too wide, so a short caption keeps its
        // natural size.
        if (label && wrapWidth > 0 && label->getContentSize().width > wrapWidth) label->setWidth(wrapWidth);
        return label;
    };
    return checkswitch::create(on, std::move(callback), caption, 1.5f);
}

}  // namespace

// The switch handlers don't save, so this one call covers every change made while the panel was
// open, however it was closed.
SettingLayer::~SettingLayer() { GameData::getInstance()->saveData(); }

bool SettingLayer::init() {
    // Must come first: it creates panel_ and focus_, which the code below uses unchecked.
    if (!PanelLayer::init()) return false;
    const float s = GameData::getInstance()->getScreenScale();
    // A third row for the touch controls: the panel is taller than the two sound rows need.
    const engine::Size panelSize(428 * s, 430 * s);
    setPanelSize(panelSize);
    const float W = panelSize.width, H = panelSize.height;

    const engine::Size innerSize(360 * s, 390 * s);
    engine::Node* inner = frontui::createNineSlice("imgs/inside_bg.png", innerSize);
    inner->setPosition(W / 2, H / 2);
    panel_->addChild(inner);
    engine::Sprite* icon = frontui::createFrameSprite("icon_setting.png");
    icon->setAnchorPoint(engine::Vec2(0, 1));
    icon->setPosition(0.04f * innerSize.width, 0.96f * innerSize.height);
    inner->addChild(icon);

    QZSoundEngine* sound = QZSoundEngine::getInstance();
    std::vector<engine::MenuItem*> items;
    soundToggle_ = switchToggle("str_effect", sound->isEffectEnable(), [this](engine::Ref* t) { onSound(t); });
    // A caption ends inside the inner background, whatever the language.
    auto fitCaption = [&](engine::Node* toggle) {
        const float box = toggle->getContentSize().width;
        // The room from the switch's right side to the inner background's right edge, less a gap
        // of 8 * s. In units of s: (428 + 360) / 2 = 394, less 0.3 * 428 = 128.4, less 8, leaves
        // 257.6 minus the box width.
        frontui::fitCaptions(toggle, (W + innerSize.width) / 2 - (0.3f * W + box) - 8 * s);
    };
    if (soundToggle_) {
        fitCaption(soundToggle_);
        soundToggle_->setPosition(0.3f * W, 0.62f * H);
        items.push_back(soundToggle_);
    }
    musicToggle_ = switchToggle("str_bgm", sound->isBGMEnable(), [this](engine::Ref* t) { onMusic(t); });
    if (musicToggle_) {
        fitCaption(musicToggle_);
        musicToggle_->setPosition(0.3f * W, 0.42f * H);
        items.push_back(musicToggle_);
    }
    // The same sum before the toggle exists to be measured, so 1.5f * 52 * s takes the place of
    // box and the 8 * s gap is left out. It gives 394 - 128.4 - 78 = 187.6 times s, and fitCaption
    // still applies its tighter limit afterwards. The 1.5f matches the scale switchToggle passes
    // on, so change both together.
    const float captionRoom = (W + innerSize.width) / 2 - 0.3f * W - 1.5f * 52 * s;
    touchToggle_ = switchToggle("str_touch_always", touchcontrols::isAlwaysShown(),
                                [this](engine::Ref* t) { onTouchControls(t); }, captionRoom);
    if (touchToggle_) {
        fitCaption(touchToggle_);
        touchToggle_->setPosition(0.3f * W, 0.2f * H);
        items.push_back(touchToggle_);
    }
    if (auto* close = QZButtonUtils::createIconBtn("btn_cancel_nor.png", "btn_cancel_dow.png")) {
        close->setCallback([this](engine::Ref* sender) { onClose(sender); });
        close->setPosition(0.98f * W, 0.98f * H);
        items.push_back(close);
    }
    if (auto* menu = engine::Menu::createWithArray(items)) {
        menu->setPosition(0, 0);
        panel_->addChild(menu);
    }
    // Items that could not be created were never pushed, so the focus gets the same buttons as the
    // menu.
    for (engine::MenuItem* item : items) focus_->add(item);
    return true;
}

void SettingLayer::onSound(engine::Ref* toggle) {
    // The click comes before the switch: turning effects on is silent.
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    // State 1 means on; any other value turns effects off. When turning them off, the click above
    // is still heard.
    QZSoundEngine::getInstance()->setEffectEnable(checkswitch::stateOf(toggle) == 1);
}

void SettingLayer::onMusic(engine::Ref* toggle) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    QZSoundEngine::getInstance()->setBGMEnable(checkswitch::stateOf(toggle) == 1);
}

void SettingLayer::onTouchControls(engine::Ref* toggle) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    touchcontrols::setAlwaysShown(checkswitch::stateOf(toggle) == 1);
}

// A second tap during the closing slide clicks again, but hideLayer ignores it.
void SettingLayer::onClose(engine::Ref*) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    hideLayer();
}
