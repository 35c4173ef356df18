/*
 * Shows the table of game actions with their keys and gamepad buttons and lets the player change
 * them. A click on a cell starts a wait: startCapture marks the cell and puts a hook on
 * FocusGroup, which hands the next key to onCapturedKey. That method cancels, keeps waiting, or
 * passes the key to ControlBindings and reports the outcome in the status line. The hook outlives
 * the wait until the key is let go, so that its release triggers nothing else, and onExit removes
 * it because it points at this page.
 */
#include "game/ui/front/ControlsLayer.h"

#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/input/EventListener.h"
#include "game/data/GameData.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTools.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/GamepadMeaning.h"
#include "game/ui/front/PlateButton.h"

namespace {

constexpr engine::Color4B kInk(105, 65, 31, 255);
constexpr engine::Color4B kAlert(178, 28, 8, 255);

std::string text(const std::string& key) { return QZTextManager::getInstance()->getStringByName(key); }

engine::Label* caption(const std::string& s, float size) {
    return QZLabelUtils::createLabelWithFontSizeAndColor(s, size, QZLabelUtils::WHITE);
}

// The last key the page swallowed on its press: its release is swallowed too,
// so that the Escape that ends a wait does not close the page as well.
int& pendingRelease() {
    // 0 means that no release is awaited. The value outlives any one page, which is why onExit
    // sets it back.
    static int code = 0;
    return code;
}

}  // namespace

ControlsLayer::~ControlsLayer() = default;

bool ControlsLayer::init() {
    if (!PanelLayer::init()) return false;
    const float s = GameData::getInstance()->getScreenScale();
    const engine::Size panelSize(820 * s, 660 * s);
    setPanelSize(panelSize);
    const float W = panelSize.width, H = panelSize.height;
    engine::Node* inner = frontui::createNineSlice("imgs/inside_bg.png", engine::Size(W - 50 * s, H - 50 * s));
    inner->setPosition(W / 2, H / 2);
    panel_->addChild(inner);

    auto place = [&](engine::Label* label, float x, float y, float anchorX, float maxWidth) {
        if (!label) return;
        label->setAnchorPoint(engine::Vec2(anchorX, 0.5f));
        label->setPosition(x, y);
        frontui::fitWidth(label, maxWidth);
        panel_->addChild(label, 1);
    };
    // Centres of the two columns. With the widths below, the keys span 0.42 to 0.69 of the panel
    // and the gamepad buttons 0.705 to 0.915, so the columns do not touch.
    const float keyX = 0.555f * W, padX = 0.81f * W;
    const engine::Size keyCell(0.27f * W, 40 * s), padCell(0.21f * W, 40 * s);
    place(QZLabelUtils::createLabelWithFontSizeAndColor(text("ctl_title"), 34, kInk), 0.06f * W, 0.915f * H, 0, 0.4f * W);
    place(QZLabelUtils::createLabelWithFontSizeAndColor(text("ctl_keyboard"), 24, kInk), keyX, 0.845f * H, 0.5f,
          keyCell.width);
    place(QZLabelUtils::createLabelWithFontSizeAndColor(text("ctl_gamepad"), 24, kInk), padX, 0.845f * H, 0.5f,
          padCell.width);

    std::vector<engine::MenuItem*> items;
    auto* bindings = ControlBindings::getInstance();
    for (int a = 0; a < ControlBindings::ACTION_COUNT; ++a) {
        // One row per action, going down: action 0 at 0.775 of the height, action 3 at 0.571.
        const float y = (0.775f - 0.068f * static_cast<float>(a)) * H;
        // The name may take 0.34 of the width from 0.06 on, so it ends at 0.40, just before the
        // key column.
        place(QZLabelUtils::createLabelWithFontSizeAndColor(text(ControlBindings::actionTextKey(a)), 26, kInk),
              0.06f * W, y, 0, keyX - keyCell.width / 2 - 0.08f * W);
        PlateButton* key = PlateButton::create(keyCell, caption(bindings->describeKeys(a), 24), [this, a](engine::Ref*) {
            QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
            startCapture(a, false);
        });
        PlateButton* pad = PlateButton::create(padCell, caption(bindings->describeButtons(a), 24), [this, a](engine::Ref*) {
            QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
            startCapture(a, true);
        });
        if (key) {
            key->setPosition(keyX, y);
            items.push_back(key);
        }
        if (pad) {
            pad->setPosition(padX, y);
            items.push_back(pad);
        }
        // Stored by action, so a wait can find its cell; an entry is null when the button could
        // not be made, and the users of these arrays check for that.
        keyCells_[static_cast<size_t>(a)] = key;
        buttonCells_[static_cast<size_t>(a)] = pad;
    }

    status_ = QZLabelUtils::createLabelWithFontSizeAndColor("", 24, kInk);
    if (status_) {
        status_->setWidth(0.86f * W);
        status_->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        status_->setPosition(W / 2, 0.19f * H);
        panel_->addChild(status_, 1);
    }
    setStatus(text("ctl_hint"));

    resetButton_ = PlateButton::create(engine::Size(0.36f * W, 46 * s), caption(text("ctl_reset"), 26), [this](engine::Ref*) {
        QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
        onReset();
    });
    if (resetButton_) {
        resetButton_->setPosition(W / 2, 0.075f * H);
        items.push_back(resetButton_);
    }
    if (auto* close = QZButtonUtils::createIconBtn("btn_cancel_nor.png", "btn_cancel_dow.png")) {
        close->setCallback([this](engine::Ref*) {
            QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
            hideLayer();
        });
        close->setPosition(0.98f * W, 0.98f * H);
        items.push_back(close);
    }
    if (auto* menu = engine::Menu::createWithArray(items)) {
        menu->setPosition(0, 0);
        panel_->addChild(menu, 2);
    }
    // The order of adding is row by row, key before gamepad button, then reset and close.
    for (engine::MenuItem* item : items) focus_->add(item);
    if (keyCells_[ControlBindings::JUMP]) focus_->setDefault(keyCells_[ControlBindings::JUMP]);

    // A touch anywhere while a key is awaited leaves the key as it was.
    if (touchListener_) {
        // The listener is held by its base type, hence the cast. Returning true claims the touch,
        // so it does not go on to what lies beneath the page.
        if (auto* touches = dynamic_cast<engine::EventListenerTouchOneByOne*>(touchListener_.get()))
            touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
                if (isCapturing()) cancelCapture();
                return true;
            };
    }
    return true;
}

void ControlsLayer::onExit() {
    // The hook points at this page: it goes with it.
    captureAction_ = -1;
    // Cleared here because the static outlives the page: a code left over would make the next page
    // keep its hook after a wait, for a release that may never come.
    pendingRelease() = 0;
    FocusGroup::setCaptureHook(nullptr);
    PanelLayer::onExit();
}

void ControlsLayer::onKeyBackHandler() {
    // Going back during a wait ends only the wait; the page closes on the next one.
    if (isCapturing()) {
        cancelCapture();
        return;
    }
    hideLayer();
}

void ControlsLayer::startCapture(int action, bool pad) {
    if (action < 0 || action >= ControlBindings::ACTION_COUNT || isHiding()) return;
    // A click on another cell moves the wait there. The old one has to end first, since endCapture
    // resets captureAction_ and would wipe the new action.
    if (isCapturing()) endCapture();
    captureAction_ = action;
    capturePad_ = pad;
    PlateButton* cell = pad ? getButtonCell(action) : getKeyCell(action);
    if (cell) {
        cell->setMarked(true);
        cell->setCaption(caption("...", 26));
    }
    const std::string name = text(ControlBindings::actionTextKey(action));
    setStatus(QZTools::getFormattedString(text(pad ? "ctl_press_button" : "ctl_press_key").c_str(), name));
    // The handler's result tells whether the page has used the key up.
    FocusGroup::setCaptureHook([this](int code, bool pressed) { return onCapturedKey(code, pressed); });
}

void ControlsLayer::cancelCapture() {
    if (!isCapturing()) return;
    endCapture();
    setStatus(text("ctl_hint"));
    // Puts the stored binding back in place of the dots.
    refresh();
}

void ControlsLayer::endCapture() {
    captureAction_ = -1;
    for (PlateButton* cell : keyCells_)
        if (cell) cell->setMarked(false);
    for (PlateButton* cell : buttonCells_)
        if (cell) cell->setMarked(false);
    // The hook stays until the key that ended the wait is let go.
    if (pendingRelease() == 0) FocusGroup::setCaptureHook(nullptr);
}

bool ControlsLayer::onCapturedKey(int code, bool pressed) {
    if (!pressed) {
        // The second half of an ended wait. Escape pressed: its code is stored, the wait is
        // cancelled and the hook stays. Escape released: the code matches, the hook goes, and true
        // keeps the release from closing the page.
        if (code == pendingRelease()) {
            pendingRelease() = 0;
            if (!isCapturing()) FocusGroup::setCaptureHook(nullptr);
            return true;
        }
        return isCapturing();  // nothing acts on a release while the page waits
    }
    // The wait is over and only a release is awaited, so other presses pass through as usual.
    if (!isCapturing()) return false;
    // Must be set before anything below ends the wait, because endCapture reads it to decide
    // whether the hook stays.
    pendingRelease() = code;
    // Escape, Backspace and the pad's Back leave the key as it was.
    if (code == engine::KeyCode::BACK || code == engine::KeyCode::PAD_BACK) {
        cancelCapture();
        return true;
    }
    const bool isPad = gamepad::isPadButton(code);
    if (isPad != capturePad_) return true;  // the other kind of control: still waiting
    // Copied because endCapture sets captureAction_ to -1, while the messages below still need the
    // action.
    const int action = captureAction_;
    auto* bindings = ControlBindings::getInstance();
    const ControlBindings::Outcome outcome = capturePad_ ? bindings->bindButton(action, code) : bindings->bindKey(action, code);
    const std::string name = capturePad_ ? ControlBindings::buttonName(code) : ControlBindings::keyName(code);
    endCapture();
    // Read back from the bindings whatever the outcome, so a refused key leaves the old one on
    // show instead of the dots.
    refresh();
    switch (outcome.result) {
        case ControlBindings::Result::BOUND:
            setStatus(QZTools::getFormattedString(text("ctl_bound").c_str(), text(ControlBindings::actionTextKey(action)),
                                                  name));
            break;
        case ControlBindings::Result::IN_USE:
            setStatus(QZTools::getFormattedString(text("ctl_in_use").c_str(), name,
                                                  text(ControlBindings::actionTextKey(outcome.otherAction))));
            // The colour comes after setStatus, which always sets the normal ink.
            if (status_) status_->setTextColor(kAlert);
            break;
        case ControlBindings::Result::RESERVED:
            // A key without a name is shown as "?", so the sentence has no gap.
            setStatus(QZTools::getFormattedString(text("ctl_reserved").c_str(), name.empty() ? "?" : name));
            if (status_) status_->setTextColor(kAlert);
            break;
    }
    return true;
}

void ControlsLayer::onReset() {
    if (isCapturing()) endCapture();
    ControlBindings::getInstance()->resetToDefaults();
    refresh();
    // Written last, so it replaces the prompt of a wait that the reset has ended.
    setStatus(text("ctl_reset_done"));
}

void ControlsLayer::refresh() {
    auto* bindings = ControlBindings::getInstance();
    for (int a = 0; a < ControlBindings::ACTION_COUNT; ++a) {
        // The captions are made anew from the bindings, so the cells show what is stored and not
        // what was last pressed.
        if (PlateButton* key = getKeyCell(a)) key->setCaption(caption(bindings->describeKeys(a), 24));
        if (PlateButton* pad = getButtonCell(a)) pad->setCaption(caption(bindings->describeButtons(a), 24));
    }
}

void ControlsLayer::setStatus(const std::string& s) {
    if (!status_) return;
    status_->setString(s);
    // Resets the colour with each text, so the alert red of a refusal does not carry over to the
    // next message.
    status_->setTextColor(kInk);
}
