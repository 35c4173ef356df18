/*
 * Draws a phone's system dialogs inside the engine: short messages and the quit question become
 * nodes of the running scene, and an ad request is refused on the spot. Nodes are found again by
 * their names in the scene, so this code keeps no pointers to them between calls. The quit
 * question is a modal layer that holds back touches while it is in the scene. Its buttons, the
 * back key and answerExitView all end in the same answer step, which takes the layer down before
 * it acts on a yes. Without a running scene, showing a message or the question does nothing.
 */
#include "game/platform/DesktopPlatformHost.h"

#include "engine/core/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/platform/PlatformHandler.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/KeyBackListener.h"

namespace {

constexpr engine::Color4B kDim{0, 0, 0, 160};
constexpr engine::Color4B kPanel{30, 30, 40, 230};
constexpr engine::Color4B kTextColour{70, 40, 20, 255};
constexpr const char* kOuterImage = "imgs/outside_bg.png";
constexpr const char* kInnerImage = "imgs/inside_bg.png";
constexpr float kPanelWidth = 600, kPanelHeight = 320;
constexpr float kToastY = 150;  // above the corner buttons of the screens
constexpr const char* kButtonSound = "sounds/effect_button.wav";

// Can be null, so callers test it before use.
engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// A full-screen dimmed layer that takes every touch, so the game under it
// cannot be played while the question or the ad is up.
class ModalOverlay : public engine::LayerColor {
public:
    bool initOverlay() {
        if (!initWithColor(kDim, 0, 0)) return false;
        // The dim colour is the veil's alone: the panel and text keep their own.
        setCascadeColorEnabled(false);
        setCascadeOpacityEnabled(false);
        // The size must be set before addPanel, which centres the plates on it; the layer was
        // created 0 by 0.
        setContentSize(engine::Director::getInstance()->getWinSize());
        addPanel();
        return true;
    }

    void onEnter() override {
        LayerColor::onEnter();
        // Registered once per stay in the scene; onExit clears the pointer, so entering again
        // registers a new listener.
        if (!listener_) {
            auto* listener = engine::EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(true);
            // Returning true claims the touch, and with swallowing on it goes no further than this
            // layer.
            listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
            listener_ = listener;
            engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                         this);
        }
    }

    void onExit() override {
        if (listener_) {
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
            listener_ = nullptr;
        }
        LayerColor::onExit();
    }

protected:
    // Dark text on the light inner plate, as the game's own prompts have.
    engine::Label* addText(const std::string& text, float size, float y) {
        // The label may be null, and so may the result. Depths are 0 for the plates, 1 for text
        // and 2 for the menu, so text and buttons stay above the panel.
        engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(text, size, kTextColour);
        if (label) {
            label->setPosition(getContentSize().width / 2, y);
            addChild(label, 1);
        }
        return label;
    }

    // The game's round button pictures; a caption where the sheet is not loaded.
    engine::MenuItem* makeButton(const char* frame, const char* pressedFrame, const std::string& caption,
                                 engine::MenuCallback callback) {
        // The sound comes before the callback because the callback may take the whole overlay
        // down. The closure is moved into exactly one button: the picture branch returns before
        // the caption branch could use it.
        auto clicked = [callback = std::move(callback)](engine::Ref* sender) {
            QZSoundEngine::getInstance()->playEffect(kButtonSound);
            callback(sender);
        };
        if (engine::MenuItemSprite* button = QZButtonUtils::createIconBtn(frame, pressedFrame)) {
            button->setCallback(std::move(clicked));
            return button;
        }
        engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(caption, 40, kTextColour);
        if (!label) return nullptr;
        return engine::MenuItemLabel::create(label, std::move(clicked));
    }

    void addButtons(const std::vector<engine::MenuItem*>& items, float y) {
        // makeButton gives null when neither picture nor caption could be made; such entries are
        // dropped here, so the menu and the focus group get the same buttons in the same order.
        std::vector<engine::MenuItem*> present;
        for (auto* item : items)
            if (item) present.push_back(item);
        engine::Menu* menu = engine::Menu::createWithArray(present);
        if (!menu) return;
        menu->alignItemsHorizontally(120);
        menu->setPosition(getContentSize().width / 2, y);
        addChild(menu, 2);
        FocusGroup* focus = FocusGroup::attachTo(this);
        for (auto* item : present) focus->add(item);
    }

    // A text of the language files, or `fallback` when they lack it.
    static std::string text(const char* key, const char* fallback) {
        std::string t = QZTextManager::getInstance()->getStringByName(key);
        return t.empty() ? fallback : t;
    }

private:
    void addPanel() {
        const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
        engine::Node* outer = frontui::createNineSlice(kOuterImage, engine::Size(kPanelWidth, kPanelHeight));
        outer->setPosition(centre);
        addChild(outer, 0);
        // 60 less each way on the same centre leaves a rim of 30: 540 x 260 inside 600 x 320.
        engine::Node* inner = frontui::createNineSlice(kInnerImage, engine::Size(kPanelWidth - 60, kPanelHeight - 60));
        inner->setPosition(centre);
        addChild(inner, 0);
    }

    // Kept so that onExit can unregister exactly this listener.
    engine::RefPtr<engine::EventListener> listener_;
};

// Back answers no, as it closes a phone's dialog.
class ExitView : public ModalOverlay, public KeyBackListener {
public:
    using ModalOverlay::init;
    void onKeyBackHandler() override { answer(false); }
    bool init(std::function<void()> onQuit) {
        if (!initOverlay()) return false;
        onQuit_ = std::move(onQuit);
        // Offsets are from the middle of the screen, like the panel's. With a height of 640 the
        // panel spans 160 to 480, the question sits at 370 and the buttons at 260.
        const float h = getContentSize().height;
        addText(text("desktop_quit", "Quit the game?"), 40, h * 0.5f + 50);
        // The callbacks hold a plain pointer: the buttons belong to the view, and an owning
        // reference would form a cycle that keeps it alive.
        addButtons({makeButton("btn_ok_nor.png", "btn_ok_dow.png", "OK", [this](engine::Ref*) { answer(true); }),
                    makeButton("btn_cancel_nor.png", "btn_cancel_dow.png", "X", [this](engine::Ref*) { answer(false); })},
                   h * 0.5f - 60);
        return true;
    }

    void answer(bool quit) {
        engine::RefPtr<ExitView> keep(this);  // removing it from the scene must not end it here
        std::function<void()> onQuit = onQuit_;
        // Taken down before the quit handler runs, so the handler finds the scene without the
        // question, and showExitView could open a new one.
        removeFromParent();
        if (!quit) return;
        if (onQuit) {
            onQuit();
        } else {
            // With no handler supplied, a yes ends the director itself.
            engine::Director::getInstance()->end();
        }
    }

private:
    std::function<void()> onQuit_;
};

}  // namespace

void DesktopPlatformHost::showToast(const std::string& text) {
    engine::Scene* scene = runningScene();
    if (!scene || text.empty()) return;
    // One message at a time: a new one replaces the old, which would otherwise lie under it at the
    // same spot.
    scene->removeChildByName(kToastName);
    engine::Label* label = QZLabelUtils::createLabelWithFontSize(text, 28);
    if (!label) return;
    const engine::Size textSize = label->getContentSize();
    const float padX = 24, padY = 12;
    engine::LayerColor* toast = engine::LayerColor::create(kPanel, textSize.width + 2 * padX, textSize.height + 2 * padY);
    if (!toast) return;
    toast->setCascadeColorEnabled(false);  // white text on the dark plate
    toast->setCascadeOpacityEnabled(false);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Centred by its left edge: a text 200 wide makes a plate of 248, which starts at 356 in a
    // window 960 wide.
    toast->setPosition((win.width - toast->getContentSize().width) / 2, kToastY);
    label->setPosition(toast->getContentSize().width / 2, toast->getContentSize().height / 2);
    toast->addChild(label);
    toast->setName(kToastName);
    // One above the quit question, so a message stays readable over it.
    scene->addChild(toast, kOverlayZ + 1);
    // The timer belongs to the toast itself, so the closure needs no owning reference to it.
    toast->scheduleOnce([toast](float) { toast->removeFromParent(); }, options_.toastSeconds, "toast_timeout");
}

void DesktopPlatformHost::showExitView() {
    engine::Scene* scene = runningScene();
    // A second request while the question is up is ignored, so there are never two to answer.
    if (!scene || scene->getChildByName(kExitViewName)) return;
    // The view stores its own copy of the handler, so changing the options later does not affect
    // an open question.
    if (auto* view = engine::makeAutoreleased<ExitView>(options_.onQuit)) {
        view->setName(kExitViewName);
        view->setTag(kKeyBackTag);
        scene->addChild(view, kOverlayZ);
    }
}

void DesktopPlatformHost::showRewardAd() {
    // No advertising network here: the screens offer no video, and a caller that
    // asks anyway hears at once that nothing was granted.
    PlatformHandler::rewardAdFinished(false);
}

void DesktopPlatformHost::answerExitView(bool quit) {
    engine::Scene* scene = runningScene();
    // The cast gives null both for no such child and for a child of another type, and then the
    // answer is dropped. Otherwise it acts like a button press, without the sound.
    if (auto* view = scene ? dynamic_cast<ExitView*>(scene->getChildByName(kExitViewName)) : nullptr) view->answer(quit);
}
