/*
 * Builds the settings panel from top to bottom and applies each change at once to the sound,
 * window, touch control or text service. init lowers one running y as it places the rows and
 * gathers the buttons and switches in one vector, which makes both the menu and, in the same
 * order, the path of the focus. The switch callbacks read the new state from the toggle they are
 * given. A new language replaces the whole menu scene, and a fresh layer is opened after it.
 */
#include "game/ui/front/SettingLayer.h"

#include <algorithm>
#include <vector>

#include "engine/device/WindowMode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameLogic.h"
#include "game/ui/front/CheckSwitch.h"
#include "game/ui/front/ControlsLayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/PlateButton.h"
#include "game/ui/front/TouchControls.h"
#include "game/ui/front/VolumeSlider.h"

namespace {

constexpr engine::Color4B kInk(105, 65, 31, 255);
constexpr float kCaptionSize = 28;
constexpr float kBox = 52;  // the check box's side

std::string text(const char* key) { return QZTextManager::getInstance()->getStringByName(key); }

// A caption wider than its room goes on two lines, and no more: a longer one
// is drawn in a smaller size.
engine::MenuItemToggle* switchToggle(const char* captionKey, bool on, engine::MenuCallback callback, float room) {
    // Captures by value, so the builder can be called after switchToggle has returned; each call
    // makes a new label.
    auto caption = [captionKey, room] {
        engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(text(captionKey), kCaptionSize, kInk);
        if (label && label->getContentSize().width > room) {
            label->setWidth(room);
            // Tries 26, 24, 22, 20 and 18 in turn and stops at the first that fits two lines. At
            // 18 it gives up, even if the caption still takes more.
            for (float size = kCaptionSize - 2; label->getStringNumLines() > 2 && size >= 18; size -= 2)
                label->setFontSize(size);
        }
        return label;
    };
    return checkswitch::create(on, std::move(callback), caption, 1.3f);
}

}  // namespace

// Saving here rather than in onClose also covers a layer that goes with its scene, as after a
// change of language.
SettingLayer::~SettingLayer() { GameData::getInstance()->saveData(); }

bool SettingLayer::init() {
    if (!PanelLayer::init()) return false;
    const float s = GameData::getInstance()->getScreenScale();
    const engine::Size panelSize(760 * s, 600 * s);
    setPanelSize(panelSize);
    const float W = panelSize.width, H = panelSize.height;

    const engine::Size innerSize(W - 50 * s, H - 50 * s);
    engine::Node* inner = frontui::createNineSlice("imgs/inside_bg.png", innerSize);
    inner->setPosition(W / 2, H / 2);
    panel_->addChild(inner);
    engine::Sprite* icon = frontui::createFrameSprite("icon_setting.png");
    icon->setAnchorPoint(engine::Vec2(0, 1));
    icon->setPosition(0.02f * innerSize.width, 0.98f * innerSize.height);
    inner->addChild(icon);

    // The left column: switches with their captions; the right: sliders and choices.
    const float boxX = 0.09f * W;
    // From the box's left edge, 1.3 box widths along; the same 1.3 goes to checkswitch::create in
    // switchToggle, so change them together. With s = 1 the edge is at 68.4 - 26 = 42.4 and the
    // caption starts at 42.4 + 67.6 = 110.
    const float captionX = boxX - kBox * s / 2 + 1.3f * kBox * s;
    const float rightX = 0.5f * W;
    const float innerRight = (W + innerSize.width) / 2 - 16 * s;
    // The short room is for a caption with a slider beside it, the long one for a caption alone on
    // its row. With s = 1 they are 380 - 110 - 12 = 258 and 719 - 110 = 609.
    const float shortRoom = rightX - captionX - 12 * s, longRoom = innerRight - captionX;
    // The height of the current row. addSwitch and addSlider capture it by reference, so lower it
    // only after both halves of a row are placed.
    float y = 0.785f * H;
    const float step = 0.105f * H;

    QZSoundEngine* sound = QZSoundEngine::getInstance();
    std::vector<engine::MenuItem*> items;
    auto addSwitch = [&](engine::MenuItemToggle*& toggle, const char* key, bool on, engine::MenuCallback callback,
                         float room) {
        // Sets the member itself through the reference. When no toggle could be made the member is
        // null and nothing enters the menu.
        toggle = switchToggle(key, on, std::move(callback), room);
        if (!toggle) return;
        toggle->setPosition(boxX, y);
        items.push_back(toggle);
    };
    auto addSlider = [&](VolumeSlider*& slider, int value, VolumeSlider::Changed changed) {
        slider = VolumeSlider::create(innerRight - rightX, value, std::move(changed));
        if (!slider) return;
        slider->setPosition(rightX, y);
        // A slider is a child of the panel, not a menu item, so it is missing from items and has
        // to join the focus separately at the end.
        panel_->addChild(slider, 1);
    };

    addSwitch(soundToggle_, "str_effect", sound->isEffectEnable(), [this](engine::Ref* t) { onSound(t); }, shortRoom);
    addSlider(effectSlider_, sound->getEffectVolume(), [](int v) {
        QZSoundEngine::getInstance()->setEffectVolume(v);
        QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);  // heard at the new volume
    });
    y -= step;
    addSwitch(musicToggle_, "str_bgm", sound->isBGMEnable(), [this](engine::Ref* t) { onMusic(t); }, shortRoom);
    addSlider(musicSlider_, sound->getMusicVolume(), [](int v) { QZSoundEngine::getInstance()->setMusicVolume(v); });
    y -= step;
    addSwitch(touchToggle_, "str_touch_always", touchcontrols::isAlwaysShown(),
              [this](engine::Ref* t) { onTouchControls(t); }, longRoom);
    y -= step;
    // y goes down only when the row exists, so without it the languages move up and leave no gap.
    if (engine::WindowMode::isAvailable()) {
        addSwitch(fullscreenToggle_, "str_fullscreen", engine::WindowMode::isFullscreen(),
                  [this](engine::Ref* t) { onFullscreen(t); }, longRoom);
        y -= step;
    }

    // The languages by their own names, in two rows of three.
    if (engine::Label* title = QZLabelUtils::createLabelWithFontSizeAndColor(text("str_language"), kCaptionSize, kInk)) {
        title->setAnchorPoint(engine::Vec2(0, 0.5f));
        title->setPosition(boxX - kBox * s / 2, y - 0.035f * H);
        // The room up to the left edge of the language buttons, which start 0.12 W before the
        // right column.
        frontui::fitWidth(title, rightX - 0.12f * W - (boxX - kBox * s / 2));
        panel_->addChild(title, 1);
    }
    const std::string current = QZTextManager::getInstance()->getLanguageCode();
    const auto& codes = QZTextManager::getLanguageCodes();
    const float cellW = (innerRight - (rightX - 0.12f * W)) / 3;
    for (size_t i = 0; i < codes.size(); ++i) {
        // A copy, so that the button's callback owns the code it will pass on.
        const std::string code = codes[i];
        engine::Label* name =
            QZLabelUtils::createLabelInLanguage(text(("lang_name_" + code).c_str()), code, 26, QZLabelUtils::WHITE);
        PlateButton* button = PlateButton::create(engine::Size(cellW - 10 * s, 40 * s), name,
                                                  [this, code](engine::Ref*) { onLanguage(code); });
        if (!button) continue;
        button->setMarked(code == current);
        // Column i % 3, row i / 3, divided as integers before the cast. Button 4 is in column 1 of
        // row 1: its centre is 1.5 cells from the left edge of the grid and 48 * s under the first
        // row.
        button->setPosition(rightX - 0.12f * W + cellW * (static_cast<float>(i % 3) + 0.5f),
                            y - static_cast<float>(i / 3) * 48 * s);
        items.push_back(button);
        languageButtons_.push_back(button);
    }
    y -= 0.07f * H + step;

    controlsButton_ = PlateButton::create(
        engine::Size(0.42f * W, 48 * s),
        QZLabelUtils::createLabelWithFontSizeAndColor(text("ctl_title"), 28, QZLabelUtils::WHITE),
        [this](engine::Ref* sender) { onControls(sender); });
    if (controlsButton_) {
        // With the full screen row y is 0.19 H here, without it 0.295 H. The floor of 0.1 H comes
        // into play only if more rows are added above.
        controlsButton_->setPosition(W / 2, std::max(y, 0.1f * H));
        items.push_back(controlsButton_);
    }
    if (auto* close = QZButtonUtils::createIconBtn("btn_cancel_nor.png", "btn_cancel_dow.png")) {
        close->setCallback([this](engine::Ref* sender) { onClose(sender); });
        close->setPosition(0.98f * W, 0.98f * H);
        items.push_back(close);
    }
    if (auto* menu = engine::Menu::createWithArray(items)) {
        menu->setPosition(0, 0);
        panel_->addChild(menu, 2);
    }
    // The focus goes down the left column, the sliders beside their switches.
    for (engine::MenuItem* item : items) {
        // The order in which items were pushed is the order of the focus, so a new control belongs
        // in items at the place where the keys should reach it.
        focus_->add(item);
        if (item == soundToggle_ && effectSlider_) effectSlider_->addTo(focus_);
        if (item == musicToggle_ && musicSlider_) musicSlider_->addTo(focus_);
    }
    return true;
}

void SettingLayer::onSound(engine::Ref* toggle) {
    // The click comes before the switch: turning effects on is silent.
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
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

void SettingLayer::onFullscreen(engine::Ref* toggle) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    const bool on = checkswitch::stateOf(toggle) == 1;
    engine::WindowMode::setFullscreen(on);
    auto* store = engine::UserDefault::getInstance();
    // Stores the state that was asked for, not one read back from the window.
    store->setBoolForKey(kFullscreenKey, on);
    store->flushInBackground();
}

void SettingLayer::onLanguage(const std::string& code) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    if (isHiding()) return;
    auto* texts = QZTextManager::getInstance();
    // Kept as its own string, to compare with the language in use after the choice.
    const std::string before = texts->getLanguageCode();
    // A refused choice leaves the marks and the scene as they are.
    if (!texts->chooseLanguage(code)) return;
    // The marks follow the language in use, not the one pressed. If an override holds the texts in
    // another language, the mark stays there and the function returns below without building the
    // menu again.
    for (size_t i = 0; i < languageButtons_.size(); ++i)
        languageButtons_[i]->setMarked(QZTextManager::getLanguageCodes()[i] == texts->getLanguageCode());
    if (texts->getLanguageCode() == before) return;  // kept for later (an override speaks now)
    // Every text on the stage is in the old language: the menu is built
    // again, and the settings open on it where the player was.
    if (focus_) focus_->setEnabled(false);
    // This layer goes with its scene and does not call hideLayer; the flag makes a further press
    // on a language stop at the isHiding test.
    hiding_ = true;
    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
    // Queued after the scene change, because the new layer has to open on the new menu. It
    // captures a copy of the code and not this, since the old layer and its buttons may be gone
    // when it runs.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([code] {
        SettingLayer* again = SettingLayer::create();
        if (!again) return;
        const auto& codes = QZTextManager::getLanguageCodes();
        // Bounded by both lists, as the new layer may have fewer buttons than there are codes. The
        // default is set before showLayer, so that it is in place when the panel opens.
        for (size_t i = 0; i < codes.size() && i < again->getLanguageButtons().size(); ++i)
            if (codes[i] == code) again->getFocus()->setDefault(again->getLanguageButtons()[i]);
        again->showLayer();
    });
}

void SettingLayer::onControls(engine::Ref*) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    // The settings are not hidden first, so they are still there when the controls page closes.
    if (ControlsLayer* controls = ControlsLayer::create()) controls->showLayer();
}

void SettingLayer::onClose(engine::Ref*) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    hideLayer();
}
