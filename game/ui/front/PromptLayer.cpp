/*
 * Lays out a message and two buttons on the panel inherited from BaseBgLayer, and handles the ways
 * of answering it. OK, Cancel and the back key all end in hideBg, but only OK runs the stored
 * callback. init has to come first, because the label, the buttons and their focus entries are
 * made there; the text, the callback and the gold guard can then be set before showPrompt puts the
 * prompt on the running scene.
 */
#include "game/ui/front/PromptLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"

namespace {

// Returns null if either frame is missing; init then leaves that button out of both the menu and
// the focus.
engine::MenuItemSprite* frameItem(const char* normal, const char* selected, engine::MenuCallback callback) {
    engine::Sprite* n = engine::Sprite::createWithSpriteFrameName(normal);
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(selected);
    if (!n || !s) return nullptr;
    return engine::MenuItemSprite::create(n, s, std::move(callback));
}

}  // namespace

bool PromptLayer::init() {
    if (!BaseBgLayer::init()) return false;
    const float s = GameData::getInstance()->getScreenScale();
    setBgSize(engine::Size(600 * s, 300 * s));

    const engine::Size innerSize(540 * s, 240 * s);
    engine::Node* inner = frontui::createNineSlice("imgs/inside_bg.png", innerSize);
    inner->setPosition(0, 150 * s);
    addChild(inner);

    content_ = QZLabelUtils::createLabelWithFontSizeAndColor("", 30, QZLabelUtils::BLACK);
    if (content_) {
        content_->setWidth(480 * s);
        content_->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        content_->setPosition(0, 180 * s);
        addChild(content_, 1);
    }

    std::vector<engine::MenuItem*> items;
    if (auto* ok = frameItem("btn_ok_nor.png", "btn_ok_dow.png", [this](engine::Ref* sender) { onOK(sender); })) {
        // Positions are in the inner panel's own space, as the menu sits at its origin: with a
        // scale of 1 the buttons are at x 162 and 378 of 540, on y 0.
        ok->setPosition(0.3f * innerSize.width, 0);
        items.push_back(ok);
    }
    if (auto* cancel = frameItem("btn_cancel_nor.png", "btn_cancel_dow.png", [this](engine::Ref* sender) { onCancel(sender); })) {
        cancel->setPosition(0.7f * innerSize.width, 0);
        items.push_back(cancel);
        cancel_ = cancel;
    }
    if (auto* menu = engine::Menu::createWithArray(items)) {
        menu->setPosition(0, 0);
        inner->addChild(menu);
    }
    for (engine::MenuItem* item : items) focus_->add(item);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBeganHandler(touch, event); };
    swallowListener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void PromptLayer::setContent(const std::string& text) {
    if (content_) content_->setString(text);
}

// Returns a reference, so the fallback for a missing label is a static string that outlives the
// call.
const std::string& PromptLayer::getContent() const {
    static const std::string empty;
    return content_ ? content_->getString() : empty;
}

// A prompt that already has a parent is left alone, so calling this twice does not add it twice.
void PromptLayer::showPrompt() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || getParent()) return;
    setTag(kKeyBackTag);
    scene->addChild(this, 99);
    showBg();
}

void PromptLayer::setSpendsGold() {
    if (cancel_) focus_->setDefault(cancel_);
    // The guard lasts for the delay and the slide together, and is set even when there is no
    // Cancel button to start on.
    focus_->setAnswerGuard(kShowDelay + kSlideTime);
}

void PromptLayer::onKeyBackHandler() {
    // The back key asks the focus first, so it is held to the same guard as the other keys. It
    // closes the prompt without the callback or the button sound.
    if (focus_->takesAnswer(engine::KeyCode::BACK)) hideBg();
}

void PromptLayer::onOK(engine::Ref*) {
    if (isHiding()) return;  // OK tapped again during the closing slide
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    // The callback may take the prompt off the scene, which could drop the last reference to it.
    // This one keeps the object alive until hideBg below has returned.
    engine::RefPtr<engine::Node> keep(this);
    if (okCallback_) {
        // A copy: the callback may set a new one or open another prompt.
        std::function<void()> callback = okCallback_;
        callback();
    }
    // Closing comes after the callback, so the prompt is not yet hiding on its own account while
    // the callback runs.
    hideBg();
}

void PromptLayer::onCancel(engine::Ref*) {
    if (isHiding()) return;
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    hideBg();
}

// Returning true claims the touch, and as the listener swallows what it claims, the touch goes no
// further down.
bool PromptLayer::onTouchBeganHandler(engine::Touch*, engine::Event*) { return true; }
