/*
 * Lays controls over a replay being watched and keeps them in step with ReplayPlayer, which holds
 * the real state. init() builds one of two forms, the demo's caption or the full set of buttons,
 * and onEnter() hooks refresh() to the player's frames. Taps, buttons and keys change the player
 * through the callbacks; refresh() then reads it back and picks what to show: a message, the end,
 * or the line with speed and time. Members that exist only outside the demo stay null in it.
 */
#include "game/ui/game/ReplayLayer.h"

#include <cstdio>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTools.h"
#include "game/shell/GameScene.h"
#include "game/shell/ReplayPlayer.h"
#include "game/ui/front/BaseBgLayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameUi.h"

namespace {

constexpr engine::Color4B kMarkOutline(178, 28, 8, 255);
constexpr engine::Color4B kStatusOutline(84, 39, 26, 255);
// Before the scene graph's listeners: the replay's keys are its own.
constexpr int kKeyPriority = -5;

std::string text(const char* key) { return QZTextManager::getInstance()->getStringByName(key); }

// Never returns null: an empty label stands in when none could be made, so callers can place it
// unchecked.
engine::Label* outlined(const std::string& s, float size, const engine::Color4B& outline) {
    engine::Label* label = QZLabelUtils::createLabelWithSizeColorAndOutline(s, size, QZLabelUtils::WHITE, 2, outline);
    return label ? label : engine::Label::create();
}

// Every menu under node stops taking taps: the recorded run's panels are its own.
void disableMenus(engine::Node* node) {
    // Goes down through the whole subtree, because a panel's menu may sit several nodes deep, as
    // it does inside a panel's inner box.
    for (engine::Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) menu->setEnabled(false);
        disableMenus(child);
    }
}

}  // namespace

// A listener with a fixed priority is not tied to a node, and its handler holds this, so it must
// be gone before the layer is. After onExit() has removed it, the test makes this a no-op.
ReplayLayer::~ReplayLayer() {
    if (keyListener_ && keyListener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
}

bool ReplayLayer::init() {
    if (!engine::Layer::init()) return false;
    ReplayPlayer* player = ReplayPlayer::getInstance();
    // Read once: the form chosen here holds for the life of the layer, and the handlers below go
    // by it.
    demo_ = player->isDemo();
    // The still behind the run's panels shows the run, not the replay's clock and buttons.
    setTag(BlurBgLayer::kNotInStillTag);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;

    mark_ = outlined(text(demo_ ? "replay_demo" : "replay_mark"), demo_ ? 56 : 34, kMarkOutline);
    status_ = outlined("", 24, kStatusOutline);
    if (demo_) {
        // The whole screen is the demo: the caption and how to leave it, in the middle of the sky.
        mark_->setPosition(0.5f * w, 0.72f * h);
        status_->setPosition(0.5f * w, 0.64f * h);
        status_->setString(text("replay_demo_hint"));
        frontui::fitWidth(status_, 0.8f * w);
    } else {
        mark_->setAnchorPoint(engine::Vec2(0, 0.5f));
        mark_->setPosition(0.03f * w, 0.945f * h);
        // Under the buttons: the line above them is where a boss's health bar runs.
        status_->setAnchorPoint(engine::Vec2(0, 0.5f));
        status_->setPosition(0.03f * w, 0.655f * h);
    }
    addChild(mark_);
    addChild(status_);

    if (!demo_) {
        backButton_ = gameui::frameButton("btn_back_nor.png", "btn_back_dow.png");
        backButton_->setCallback([this](engine::Ref*) { onBackCb(); });
        backButton_->setPosition(0.06f * w, 0.74f * h);
        // One button for both: the pause picture while playing, the play picture while paused.
        pauseButton_ = gameui::frameButton("pause_btn_nor.png", "pause_btn_dow.png");
        pauseButton_->setCallback([this](engine::Ref*) { onPauseCb(); });
        pauseButton_->setPosition(0.15f * w, 0.74f * h);
        engine::Sprite* play = frontui::createFrameSprite("play_btn_nor.png");
        const engine::Size ps = pauseButton_->getContentSize();
        play->setPosition(ps.width / 2, ps.height / 2);
        // The play picture is only ever shrunk to the button's width. A button 60 wide and a
        // picture 80 wide give 0.75; a picture 40 wide gives 1.5, which is held to 1. A width of 0
        // skips the division.
        const float fit = play->getContentSize().width > 0 ? ps.width / play->getContentSize().width : 1;
        play->setScale(fit < 1 ? fit : 1);
        play->setVisible(false);
        // As a child of the button the picture goes with it when showEnd() hides the button.
        pauseButton_->addChild(play, 1);
        playPicture_ = play;
        speedButton_ = gameui::frameButton("num_panel.png", "num_panel.png");
        speedButton_->setCallback([this](engine::Ref*) { onSpeedCb(); });
        speedButton_->setPosition(0.27f * w, 0.74f * h);
        speedLabel_ = outlined("1x", 28, kStatusOutline);
        const engine::Size ss = speedButton_->getContentSize();
        speedLabel_->setPosition(ss.width / 2, ss.height / 2);
        speedButton_->addChild(speedLabel_, 1);
        menu_ = engine::Menu::createWithArray({backButton_, pauseButton_, speedButton_});
        menu_->setPosition(0, 0);
        addChild(menu_, 1);
        // The keys and the gamepad reach the replay's own buttons, focus on pause.
        focus_ = FocusGroup::attachTo(this);
        for (engine::MenuItem* item : {backButton_, pauseButton_, speedButton_})
            focus_->add(static_cast<engine::MenuItem*>(item));
        focus_->setDefault(pauseButton_);
    }

    // Taps that miss the controls end here: the recorded run's panels see none.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Returning true claims the touch, which together with swallowing keeps it from the listeners
    // behind. In the demo the touch going down is already enough to leave.
    touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        if (demo_) onBackCb();
        return true;
    };
    touchListener_ = touches;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = engine::EventListenerKeyboard::create();
    // Acts on release. The event is stopped before leaving so that the same Back does not also
    // reach a listener further down the order, such as that of a panel of the recorded run.
    keys->onKeyReleased = [this](int code, engine::Event* event) {
        if (demo_ || code == engine::KeyCode::BACK) {
            if (event) event->stopPropagation();
            onBackCb();
            return;
        }
        // The arrows, Enter and Space are the focus's; these are shortcuts.
        if (code == engine::KeyCode::P) onPauseCb();
        if (code == engine::KeyCode::F) onSpeedCb();
    };
    keyListener_ = keys;
    // Fills the line at once if the player is already active, without waiting for its first frame.
    refresh();
    return true;
}

void ReplayLayer::onEnter() {
    engine::Layer::onEnter();
    // The test keeps a layer that enters again from registering the same listener twice.
    if (keyListener_ && !keyListener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyListener_.get(),
                                                                                                kKeyPriority);
    ReplayPlayer::getInstance()->setFrameListener([this] { refresh(); });
}

void ReplayLayer::onExit() {
    // Off the stage the layer must not go on taking keys ahead of the others; onEnter() puts the
    // listener back.
    if (keyListener_ && keyListener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
    engine::Layer::onExit();
}

void ReplayLayer::onBackCb() {
    // leaving_ is never reset, so a tap and a key in quick succession make a single call to
    // leave().
    if (leaving_) return;
    leaving_ = true;
    if (!demo_) gameui::playButtonSound();
    ReplayPlayer::getInstance()->leave();
}

void ReplayLayer::onPauseCb() {
    ReplayPlayer* player = ReplayPlayer::getInstance();
    // The P key still arrives after showEnd() has hidden the button, so the finished state is
    // tested here too.
    if (player->isFinished()) return;
    gameui::playButtonSound();
    player->setPaused(!player->isPaused());
    refresh();
}

void ReplayLayer::onSpeedCb() {
    ReplayPlayer* player = ReplayPlayer::getInstance();
    gameui::playButtonSound();
    const int speed = player->getSpeed();
    // Steps 1, 2, 4 and back to 1; a speed other than 1 or 2 also returns to 1.
    player->setSpeed(speed == 1 ? 2 : speed == 2 ? 4 : 1);
    refresh();
}

void ReplayLayer::showMessage(const std::string& s) {
    // refresh() asks again on every frame while the divergence stands; the first panel stays and
    // no second one is stacked on it.
    if (message_) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* panel = frontui::createNineSlice("imgs/inside_bg.png", engine::Size(0.6f * win.width, 150));
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(win.width / 2, 0.6f * win.height);
    engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(s, 26, QZLabelUtils::BLACK);
    if (!label) label = engine::Label::create();
    // Narrower than the panel, so wrapped lines keep a margin: on a screen 1000 wide the panel is
    // 600 and the text at most 550.
    label->setMaxLineWidth(0.55f * win.width);
    label->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    panel->addChild(label);
    addChild(panel, 2);
    message_ = panel;
}

void ReplayLayer::showEnd() {
    // Runs once, though refresh() calls it on each frame after the end. A demo gets here only
    // through a divergence, since refresh() returns for it before asking isFinished().
    if (ended_) return;
    ended_ = true;
    status_->setString(text("replay_end"));
    if (demo_) return;
    // The run's own end panel takes the middle of the screen: the replay keeps
    // only its mark, the line and Back, left of it.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    frontui::fitWidth(status_, 0.2f * win.width);
    for (engine::MenuItem* item : {pauseButton_, speedButton_}) {
        if (!item) continue;
        item->setVisible(false);
        item->setEnabled(false);
    }
    // The focus list still holds the buttons just hidden, so it is rebuilt with Back alone, which
    // then also takes the focus.
    if (focus_ && backButton_) {
        focus_->clear();
        focus_->add(backButton_);
        focus_->focusItem(backButton_);
    }
}

// Repeated on every refresh() of an active replay, because the recorded run can open a new panel
// at any frame. Only direct children of the scene that are BaseBgLayer are treated.
void ReplayLayer::quietPanels() {
    GameScene* scene = GameScene::peekInstance();
    if (!scene) return;
    for (engine::Node* child : scene->getChildren()) {
        auto* panel = dynamic_cast<BaseBgLayer*>(child);
        if (!panel || child == this) continue;
        disableMenus(child);
        // Nor do its keys: the focus stays with the replay's buttons.
        if (FocusGroup* focus = panel->getFocus(); focus && focus->isEnabled()) focus->setEnabled(false);
    }
}

// The order of the tests matters. Panels are quieted in every case, a divergence outranks a normal
// end, and the demo stops before the progress line so that its hint stays in place.
void ReplayLayer::refresh() {
    ReplayPlayer* player = ReplayPlayer::getInstance();
    if (!player->isActive()) return;
    quietPanels();
    if (!player->getDivergence().empty()) {
        showEnd();
        // With the recording at hand the text is chosen from its data; without it the general one
        // is used.
        showMessage(text(player->getData() ? replayMismatchTextKey(*player->getData()) : "replay_diverged"));
        return;
    }
    if (demo_) return;
    if (player->isFinished()) {
        showEnd();
        return;
    }
    const int speed = player->getSpeed();
    const int paused = player->isPaused() ? 1 : 0;
    const int second = static_cast<int>(player->getSeconds());
    // Called per frame, but the labels change only when the speed, the pause or the whole second
    // does. shownPaused_ starts at -1, which matches neither 0 nor 1, so the first call always
    // gets through.
    if (speed == shownSpeed_ && paused == shownPaused_ && second == shownSecond_) return;
    shownSpeed_ = speed;
    shownPaused_ = paused;
    shownSecond_ = second;
    if (speedLabel_) speedLabel_->setString(std::to_string(speed) + "x");
    if (playPicture_) playPicture_->setVisible(paused != 0);
    const std::string format = text("replay_speed");
    // How far into the run, of how long.
    char progress[40];
    const int total = static_cast<int>(player->getData()->gameSeconds());
    // Minutes and two-digit seconds: 75 seconds into a run of 200 reads "1:15 / 3:20". snprintf
    // cuts off what would not fit the buffer.
    std::snprintf(progress, sizeof progress, "   %d:%02d / %d:%02d", second / 60, second % 60, total / 60, total % 60);
    // While paused the speed gives way to the pause text; the progress follows in both cases.
    status_->setString((paused ? text("replay_paused") : QZTools::getFormattedString(format.c_str(), speed)) + progress);
}
