/*
 * Shows the pause panel over the stopped world: the run's figures, the sound switches and the ways
 * to go on, leave, or visit the store. init builds it outside the window, and showLayer slides it
 * in, both at first and on return from the store. Play wakes the scene and removes the panel,
 * while restart ends the run; leaving_ lets just the first of these two take effect. While the
 * store is open the panel stays alive out of view, and the enabled flag of topMenu_ tells the two
 * states apart.
 */
#include "game/ui/game/PauseLayer.h"

#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTools.h"
#include "game/platform/PlatformHandler.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/ui/front/CheckSwitch.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/store/StoreLayer.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameUi.h"

namespace {

constexpr engine::Color4B kCaptionColor(105, 65, 31, 255);
constexpr engine::Color4B kOutlineColor(84, 39, 26, 255);

// The caption is handed over as a function, so checkswitch makes the labels itself. The lambda
// holds the bare key pointer, which is fine for the string literals passed here.
engine::MenuItemToggle* soundSwitch(const char* captionKey, bool on, engine::MenuCallback callback) {
    auto caption = [captionKey] { return gameui::caption(captionKey, 30, kCaptionColor); };
    return checkswitch::create(on, std::move(callback), caption, 1.2f);
}

// Sprite "num_panel.png" with its icon on the left edge and a number.
engine::Sprite* countPanel(const char* icon, int value, engine::Label*& label) {
    engine::Sprite* panel = frontui::createFrameSprite("num_panel.png");
    const engine::Size size = panel->getContentSize();
    engine::Sprite* pic = frontui::createFrameSprite(icon);
    pic->setPosition(0, size.height / 2);
    panel->addChild(pic);
    // label refers to the caller's member, livesLabel_ or shellsLabel_. It is a plain pointer,
    // valid as long as the panel that has the label as its child.
    label = gameui::valueLabel(QZTools::qzIntToStr(value));
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(0.4f * size.width, size.height / 2);
    panel->addChild(label);
    return panel;
}

}  // namespace

bool PauseLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float s = GameData::getInstance()->getScreenScale();
    dimLayer_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 180));
    addChild(dimLayer_);

    panel_ = frontui::createNineSlice("imgs/outside_bg.png", engine::Size(400 * s, 600 * s));
    // With the anchor at the lower left corner, a position means that corner; this is why the
    // centring sums here and in showLayer subtract half the panel's size.
    panel_->setAnchorPoint(engine::Vec2::ZERO);
    addChild(panel_);
    const engine::Size P = panel_->getContentSize();
    engine::Node* inner = frontui::createNineSlice("imgs/inside_bg.png", engine::Size(340 * s, 540 * s));
    inner->setAnchorPoint(engine::Vec2::ZERO);
    // Half of what the two sizes differ by, (400 - 340) / 2 and (600 - 540) / 2, so the border is
    // 30 * s wide on each side.
    inner->setPosition(30 * s, 30 * s);
    panel_->addChild(inner);
    const float iw = inner->getContentSize().width, ih = inner->getContentSize().height;

    const InGameData* run = InGameData::getInstance();
    engine::Label* scoreCaption = gameui::caption("str_score", 30, kCaptionColor);
    // The caption ends at 0.4 of the width and the number starts at 0.46, so the gap between them
    // stays the same however long either text is.
    scoreCaption->setAnchorPoint(engine::Vec2(1, 0.5f));
    scoreCaption->setPosition(0.4f * iw, 0.84f * ih);
    inner->addChild(scoreCaption);
    scoreLabel_ = gameui::valueLabel(QZTools::qzIntToStr(run->score));
    scoreLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
    scoreLabel_->setPosition(0.46f * iw, 0.84f * ih);
    inner->addChild(scoreLabel_);

    engine::Sprite* lives = countPanel("lifehead_pic.png", run->lives, livesLabel_);
    lives->setPosition(0.5f * iw, 0.65f * ih);
    inner->addChild(lives);
    engine::Sprite* shells = countPanel("shell_pic.png", run->shells, shellsLabel_);
    shells->setPosition(0.5f * iw, 0.5f * ih);
    inner->addChild(shells);

    QZSoundEngine* sound = QZSoundEngine::getInstance();
    // The switches start from the sound engine's present settings, and their callbacks write back
    // to it, so the panel keeps no copy of its own.
    effectToggle_ = soundSwitch("str_effect", sound->isEffectEnable(), [this](engine::Ref* t) { onSound(t); });
    effectToggle_->setPosition(0.3f * iw, 0.2f * ih);
    musicToggle_ = soundSwitch("str_bgm", sound->isBGMEnable(), [this](engine::Ref* t) { onMusic(t); });
    musicToggle_->setPosition(0.3f * iw, 0.35f * ih);
    // A caption ends inside the inner panel, whatever the language.
    for (engine::Node* toggle : {static_cast<engine::Node*>(effectToggle_), static_cast<engine::Node*>(musicToggle_)})
        frontui::fitCaptions(toggle, 0.7f * iw - 0.7f * toggle->getContentSize().width - 8.0f);
    engine::Menu* switches = engine::Menu::createWithArray({effectToggle_, musicToggle_});
    switches->setPosition(0, 0);
    inner->addChild(switches);

    restartButton_ = gameui::frameButton("restart_btn_nor.png", "restart_btn_dow.png");
    restartButton_->setCallback([this](engine::Ref* sender) { onRestartCb(sender); });
    restartButton_->setPosition(0.3f * P.width, 0);
    playButton_ = gameui::frameButton("play_btn_nor.png", "play_btn_dow.png");
    playButton_->setCallback([this](engine::Ref* sender) { onPlayCb(sender); });
    playButton_->setPosition(0.7f * P.width, 0);
    engine::Menu* bottom = engine::Menu::createWithArray({restartButton_, playButton_});
    bottom->setPosition(0, 0);
    panel_->addChild(bottom);

    const std::string storeText = QZTextManager::getInstance()->getStringByName("btn_str_store");
    storeButton_ = QZButtonUtils::createIconBtnWithLabel("btn_store_nor.png", "btn_store_dow.png", storeText, 26,
                                                         QZLabelUtils::WHITE, 2, kOutlineColor, engine::Vec2(0.5f, 0.1f));
    std::vector<engine::MenuItem*> top;
    // A labelled button that could not be made is replaced by one without a caption, since the
    // lines below and showLayer's menu rely on a store button being there.
    if (!storeButton_) storeButton_ = gameui::frameButton("btn_store_nor.png", "btn_store_dow.png");
    // Both corner buttons stand 0.1 w from the window's edge: a caption gets twice that, less a margin.
    const float captionRoom = 0.2f * win.width - 8.0f;
    frontui::fitCaptions(storeButton_, captionRoom);
    storeButton_->setCallback([this](engine::Ref* sender) { onStore(sender); });
    storeButton_->setAnchorPoint(engine::Vec2(0.5f, 0));
    storeButton_->setPosition(0.9f * win.width, 0.83f * win.height);
    top.push_back(storeButton_);
    // Where the platform does not offer it, freeGoldButton_ stays null and is left out of top, so
    // neither the menu nor the focus group sees it.
    if (PlatformHandler::isShowFreeGoldBtn()) {
        freeGoldButton_ = QZButtonUtils::createScaleBtnWithLabel(
            "btn_freegold.png", QZTextManager::getInstance()->getStringByName("btn_str_freegold"), 26,
            QZLabelUtils::WHITE, 2, kOutlineColor, engine::Vec2(0.5f, 0.1f));
        if (freeGoldButton_) {
            frontui::fitCaptions(freeGoldButton_, captionRoom);
            freeGoldButton_->setCallback([this](engine::Ref* sender) { onFreeGold(sender); });
            freeGoldButton_->setAnchorPoint(engine::Vec2(0.5f, 0));
            freeGoldButton_->setPosition(0.1f * win.width, 0.83f * win.height);
            top.push_back(freeGoldButton_);
        }
    }
    // The menu sits at the window's origin and its items are placed in window coordinates, so
    // moving the menu alone slides both corner buttons together.
    topMenu_ = engine::Menu::createWithArray(top);
    topMenu_->setPosition(0, 0);
    addChild(topMenu_);

    // Takes every touch so nothing reaches the paused world, but lets the panel's menus have them.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBeganHandler(t, e); };
    touchListener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    setTag(kKeyBackTag);
    focus_ = FocusGroup::attachTo(this);
    for (engine::MenuItem* item : top) focus_->add(item);
    focus_->add(musicToggle_);
    focus_->add(effectToggle_);
    focus_->add(restartButton_);
    focus_->add(playButton_);
    // Play has the focus at first, so confirming straight away resumes the run instead of leaving
    // it.
    focus_->setDefault(playButton_);
    GameData::getInstance()->saveData();

    // The start positions must be set before showLayer, whose moves begin wherever the nodes are.
    // The menu waits above the window and the panel below it, already centred across, so the panel
    // comes straight up.
    topMenu_->setPosition(0, 1.5f * win.height);
    panel_->setPosition(win.width / 2 - P.width / 2, -win.height);
    showLayer();
    return true;
}

// Serves as the first entrance, the store's return callback, the recovery when no store opens and
// the slide after a change of screen size. The targets are absolute, so it ends in the right place
// from any starting point. Old actions are stopped first, because a slide still running from
// onStore would pull against the new one.
void PauseLayer::showLayer() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size P = panel_->getContentSize();
    topMenu_->setEnabled(true);
    dimLayer_->setVisible(true);
    topMenu_->stopAllActions();
    panel_->stopAllActions();
    topMenu_->runAction(engine::MoveTo::create(kMenuSlide, engine::Vec2(0, 0)));
    panel_->runAction(engine::MoveTo::create(
        kPanelSlide, engine::Vec2(win.width / 2 - P.width / 2, win.height / 2 - P.height / 2)));
}

void PauseLayer::relayoutScreen(const engine::Size& from, const engine::Size& to) {
    engine::Layer::relayoutScreen(from, to);
    // The menu is enabled while the panel is in view and disabled by onStore. Calling showLayer in
    // the second case would bring the panel back over the open store, so just x is corrected: a
    // width of 1000 and a panel of 400 give 300. The height is left to the slide on return.
    if (topMenu_->isEnabled()) {
        showLayer();  // slides on to the new centre
    } else {
        panel_->setPositionX(to.width / 2 - panel_->getContentSize().width / 2);  // away for the store
    }
}

bool PauseLayer::onTouchBeganHandler(engine::Touch*, engine::Event*) { return true; }

void PauseLayer::onSound(engine::Ref* toggle) {
    gameui::playButtonSound();
    // State 1 means on. The click above is requested before the new setting is applied, so it
    // falls under the old one.
    QZSoundEngine::getInstance()->setEffectEnable(checkswitch::stateOf(toggle) == 1);
}

void PauseLayer::onMusic(engine::Ref* toggle) {
    gameui::playButtonSound();
    QZSoundEngine::getInstance()->setBGMEnable(checkswitch::stateOf(toggle) == 1);
}

// Resumes the run. The order matters: the parent is read and its nodes are resumed while the panel
// is still attached, and dataChanged comes last, when the listeners are awake again.
void PauseLayer::onPlayCb(engine::Ref*) {
    if (leaving_) return;
    leaving_ = true;
    focus_->setEnabled(false);
    gameui::playButtonSound();
    // Removing the panel from its parent can drop the last reference to it, and with it the button
    // whose callback is running; this one holds it until the method returns.
    engine::RefPtr<PauseLayer> keep(this);
    engine::Node* scene = getParent();
    // The world stays stopped behind an end panel that is up.
    GameScene* game = GameScene::peekInstance();
    // An end panel counts only if it belongs to the scene this panel lies on. In that case the
    // blurred background and the stopped nodes are left as they are, and just this panel goes.
    const bool endPanelUp = game && game == scene && game->getEndPanel();
    if (!endPanelUp) {
        BlurBgLayer::releaseInstance();
        if (scene) QZTools::resumeAllRelatedNodes(scene);
    }
    removeFromParentAndCleanup(true);
    RunRecorder::getInstance()->noteResume();
    // The hero and the play layer pick up what the store changed.
    GameData::getInstance()->dataChanged();
}

// Gives the run up and goes to the menu scene; it does not start the map again. The leave is noted
// before endRun, so that it still falls within the recorded run.
void PauseLayer::onRestartCb(engine::Ref*) {
    if (leaving_) return;
    leaving_ = true;
    focus_->setEnabled(false);
    RunRecorder::getInstance()->noteInput(ReplayInput::Leave);
    RunRecorder::getInstance()->endRun(ReplayResult::Left);
    gameui::playButtonSound();
    BlurBgLayer::releaseInstance();
    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
    GameScene::releaseInstance();
}

void PauseLayer::onStore(engine::Ref*) {
    gameui::playButtonSound();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Marks the panel as away for relayoutScreen and keeps the corner buttons from being pressed
    // again while they slide. showLayer turns this back on.
    topMenu_->setEnabled(false);
    dimLayer_->setVisible(false);
    // Relative moves: the buttons go from 0.83 to 1.33 of the window's height, past the top edge,
    // and the panel sinks by a full window height.
    topMenu_->runAction(engine::MoveBy::create(kMenuSlide, engine::Vec2(0, win.height / 2)));
    panel_->runAction(engine::MoveBy::create(kPanelSlide, engine::Vec2(0, -win.height)));
    StoreLayer* store = StoreLayer::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a store nothing would call showLayer later, and the panel would stay out of view
    // with the world stopped, so it is brought back at once.
    if (!store || !scene) {
        showLayer();
        return;
    }
    store->setReturnCallback(this, &PauseLayer::showLayer);
    scene->addChild(store, kStoreZ);
}

// Leaves the panel as it is: neither leaving_ nor the menu's enabled flag changes, so play and
// restart still work afterwards.
void PauseLayer::onFreeGold(engine::Ref*) {
    gameui::playButtonSound();
    PlatformHandler::showRewardAd();
}
