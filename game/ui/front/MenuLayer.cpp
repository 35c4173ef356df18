/*
 * Builds the main menu and runs it: buttons, an animated scene, Back key handling and a demo after
 * idle time. What is shown hangs on three parts: the sky stays put, stage_ with the main buttons
 * and the scenery slides down, and topMenu_ slides right when the store opens. hideLayer and
 * showLayer move the last two as a pair. Screens that need the shared files go through whenShared,
 * which may first show the loading panel. Listeners that watch for activity are made in init but
 * registered just while the layer is on stage.
 */
#include "game/ui/front/MenuLayer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/loop/Director.h"
#include "game/framework/QZAnimationManager.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/platform/PlatformHandler.h"
#include "game/replay/ReplayData.h"
#include "game/shell/GameLogic.h"
#include "game/shell/ReplayPlayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/BeatAction.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/HelpLayer.h"
#include "game/ui/front/KeyBackListener.h"
#include "game/ui/front/MapLoadLayer.h"
#include "game/ui/front/MenuBgLayer.h"
#include "game/ui/front/ReplayListLayer.h"
#include "game/ui/front/SettingLayer.h"
#include "game/ui/front/store/StoreLayer.h"

namespace {

constexpr engine::Color4B kPlayOutline(157, 57, 24, 255);
constexpr engine::Color4B kSmallOutline(84, 39, 26, 255);
constexpr float kPlayScale = 1.2f;
// At a window height of 768 the grass line lies at 160 and the hedgehog's feet at 150, a little
// inside the grass.
constexpr float kGroundLine = 160.0f / 768.0f;  // of the window height
constexpr float kHedgehogLine = 150.0f / 768.0f;
constexpr float kGroundDepth = 90.0f;           // points of earth below the grass
constexpr float kHedgehogWalk = 4.0f;           // seconds per half crossing
constexpr float kHedgehogFrameDelay = 0.1f;
constexpr int kHedgehogFrames = 5;

void playClick() { QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound); }

std::string text(const char* key) { return QZTextManager::getInstance()->getStringByName(key); }

// A captioned icon button in the small style (caption low on the button).
engine::MenuItemSprite* smallButton(const char* normal, const char* pressed, const char* key) {
    return QZButtonUtils::createIconBtnWithLabel(normal, pressed, text(key), 26, QZLabelUtils::WHITE, 2,
                                                 kSmallOutline, engine::Vec2(0.5f, 0.1f));
}

}  // namespace

// The constructor and the destructor both build the path here, so what is registered is what gets
// removed.
std::string MenuLayer::armatureFile() {
    char path[128];
    std::snprintf(path, sizeof path, "animations/%s/%s.ExportJson", kHeroArmature, kHeroArmature);
    return path;
}

// Registered before init runs, because initMap creates the hero from this data. The flag keeps the
// destructor from removing something that was not added.
MenuLayer::MenuLayer() {
    armatureRegistered_ = engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(armatureFile());
}

void MenuLayer::onEnter() {
    engine::Layer::onEnter();
    // Back from a replay chosen on the list: the list again, as it was left.
    if (int page = 0; ReplayListLayer::takeReopen(page)) {
        // Put off to the scheduler, as the scene is still being entered here and the list should
        // open over a running one. page is captured by value because the local is gone by then.
        scheduleOnce(
            [page](float) {
                if (ReplayListLayer* list = ReplayListLayer::create()) {
                    list->showPageAt(page);
                    list->showLayer();
                }
            },
            0, "reopen_replays");
    }
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // Fixed-priority listeners are not bound to a node, so nothing pauses them with the layer;
    // they are added here and taken off in onExit. The isRegistered test prevents a second
    // registration.
    for (engine::EventListener* l : {activityListener_.get(), activityKeys_.get()})
        if (l && !l->isRegistered()) events->addEventListenerWithFixedPriority(l, kActivityPriority);
}

// Mirrors onEnter: a listener left behind would go on calling into a layer that is off the stage.
void MenuLayer::onExit() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListener* l : {activityListener_.get(), activityKeys_.get()})
        if (l && l->isRegistered()) events->removeEventListener(l);
    engine::Layer::onExit();
}

MenuLayer::~MenuLayer() {
    if (armatureRegistered_) engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(armatureFile());
}

bool MenuLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    using Self = MenuLayer;
    // Wraps a member function as a menu callback. It holds this as a plain pointer, so the buttons
    // must not outlive the layer; they are its descendants.
    auto bind = [this](void (Self::*member)(engine::Ref*)) {
        return [this, member](engine::Ref* sender) { (this->*member)(sender); };
    };
    // A caption may be as wide as the room to the window's edge (right
    // column) or to the next button of the bottom row, 0.1 w away.
    auto captionRoom = [w](float x) { return x > 0.5f * w ? 2.0f * (w - x) - 8.0f : 0.1f * w - 6.0f; };
    // A null item is skipped, so a button without its art leaves a gap and nothing more. In a
    // window 1000 wide the caption room is 2 * 60 - 8 = 112 at x 940 and 100 - 6 = 94 in the
    // bottom row.
    auto place = [captionRoom](engine::MenuItemSprite* item, float x, float y, engine::MenuCallback callback,
                               std::vector<engine::MenuItem*>& into) {
        if (!item) return;
        // Play arrives already fitted to its own art and scaled to 1.2, so this test leaves its
        // caption alone.
        if (item->getScale() == 1.0f) frontui::fitCaptions(item, captionRoom(x));
        item->setPosition(x, y);
        item->setCallback(std::move(callback));
        into.push_back(item);
    };

    if (MenuBgLayer* sky = MenuBgLayer::create()) {
        sky->setPosition(0, 0);
        addChild(sky);
    }
    // Added after the sky and before the top menu, which sets the drawing order of the three.
    stage_ = engine::Node::create();
    addChild(stage_);

    std::vector<engine::MenuItem*> top;
    place(QZButtonUtils::createIconBtnWithLabel("btn_store_nor.png", "btn_store_dow.png", text("btn_str_store"), 26,
                                                QZLabelUtils::WHITE, 2, kSmallOutline, engine::Vec2(0.5f, 0.1f)),
          0.94f * w, 0.92f * h, bind(&Self::onStore), top);
    if (PlatformHandler::isShowFreeGoldBtn())
        place(QZButtonUtils::createScaleBtnWithLabel("btn_freegold.png", text("btn_str_freegold"), 26,
                                                     QZLabelUtils::WHITE, 2, kSmallOutline, engine::Vec2(0.5f, 0.1f)),
              0.94f * w, 0.5f * h, bind(&Self::onFreeGold), top);
    // With the store's column: it slides off to the right when a panel opens (the stage's slide
    // down would leave it peeking out at the bottom).
    place(smallButton("btn_edit_nor.png", "btn_edit_dow.png", "btn_str_editor"), 0.94f * w, 0.71f * h,
          bind(&Self::onEditor), top);
    topMenu_ = engine::Menu::createWithArray(top);
    topMenu_->setPosition(0, 0);
    addChild(topMenu_);

    std::vector<engine::MenuItem*> main;
    engine::MenuItemSprite* play = QZButtonUtils::createIconBtnWithLabel(
        "btn_start_nor.png", "btn_start_dow.png", text("btn_str_play"), 42, QZLabelUtils::WHITE, 4, kPlayOutline,
        engine::Vec2(0.5f, 0.5f));
    if (play) {
        frontui::fitCaptions(play, play->getContentSize().width - 130.0f);  // clear of the end ornaments
        play->setScale(kPlayScale);
    }
    // Play is the first entry of main, and so the first one the focus group gets.
    place(play, 0.5f * w, 0.4f * h, bind(&Self::onStart), main);
    if (PlatformHandler::isShowMoreGameBtn())
        place(smallButton("btn_moregame_nor.png", "btn_moregame_dow.png", "btn_str_more"), 0.94f * w, 0.29f * h,
              bind(&Self::onMore), main);
    place(smallButton("btn_help_nor.png", "btn_help_dow.png", "btn_str_help"), 0.1f * w, 0.1f * h,
          bind(&Self::onHelp), main);
    place(smallButton("btn_setting_nor.png", "btn_setting_dow.png", "btn_str_setting"), 0.2f * w, 0.1f * h,
          bind(&Self::onSetting), main);
    // Without the about button the replays button moves from 0.4 to 0.3 of the width, so the row
    // has no hole.
    const bool about = PlatformHandler::isShowAboutBtn();
    if (about)
        place(smallButton("btn_book_nor.png", "btn_book_dow.png", "btn_str_book"), 0.3f * w, 0.1f * h,
              bind(&Self::onBook), main);
    place(smallButton("btn_replay_nor.png", "btn_replay_dow.png", "btn_str_replays"), (about ? 0.4f : 0.3f) * w,
          0.1f * h, bind(&Self::onReplays), main);
    mainMenu_ = engine::Menu::createWithArray(main);
    mainMenu_->setPosition(0, 0);
    stage_->addChild(mainMenu_, kMainMenuZ);

    initMap();

    // Keys and the gamepad reach every button; the focus starts on play.
    focus_ = FocusGroup::attachTo(this);
    // Buttons this platform does not show were never put in the lists, so the focus cannot land on
    // them.
    for (engine::MenuItem* item : main) focus_->add(item);
    for (engine::MenuItem* item : top) focus_->add(item);
    focus_->setDefault(play);

    auto* keys = engine::EventListenerKeyboard::create();
    // Back acts on release; the activity listener below reacts to the press.
    keys->onKeyReleased = [this](int code, engine::Event* event) { onKeyReleasedHandler(code, event); };
    keyListener_ = keys;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // Any key or touch counts as the player being there; seen before the focus
    // takes the arrows, and taken from nobody.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        noteActivity();
        return false;
    };
    // Both activity listeners are just kept here. onEnter registers them, which also covers a
    // layer that leaves the stage and returns.
    activityListener_ = touches;
    auto* anyKey = engine::EventListenerKeyboard::create();
    anyKey->onKeyPressed = [this](int, engine::Event*) { noteActivity(); };
    activityKeys_ = anyKey;
    // Idle time is counted in half-second steps, which is fine enough for a wait and spares a call
    // on each frame.
    schedule([this](float dt) { idleSchedule(dt); }, 0.5f, "idleSchedule");
    return true;
}

// Adds the step first and clears it afterwards if a dialog is open or the top menu is off. The
// second test covers the store, since hideLayer switches that menu off.
void MenuLayer::idleSchedule(float dt) {
    idleTime_ += dt;
    // Not over a panel or the store the player left open.
    if (findKeyBackListener() || !topMenu_->isEnabled()) idleTime_ = 0;
    if (idleTime_ < kIdleForDemo) return;
    // Cleared before the attempt, so when no demo can start the next try comes a full wait later.
    idleTime_ = 0;
    startDemo();
}

// Returns whether a replay was started. A demo that is missing or does not load passes the turn to
// the next, and one round through the list is the limit.
bool MenuLayer::startDemo() {
    // The shipped demos take turns.
    static const char* const kDemos[] = {"replays/demo_0.csreplay", "replays/demo_2.csreplay"};
    // Static, so the turn carries over to the next menu layer, which a finished demo may return
    // to. If it stands at 1, the second demo is tried and the counter moves to 2, which is the
    // first again.
    static unsigned next = 0;
    for (unsigned tries = 0; tries < std::size(kDemos); ++tries) {
        const char* name = kDemos[next++ % std::size(kDemos)];
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(name)) continue;
        auto demo = std::make_shared<ReplayData>();
        std::string error;
        if (!demo->load(files->fullPathForFilename(name), error)) {
            engine::log("MenuLayer: the demo %s does not read: %s", name, error.c_str());
            continue;
        }
        return ReplayPlayer::getInstance()->watch(demo, ReplayPlayer::Return::Menu, true);
    }
    return false;
}

void MenuLayer::onReplays(engine::Ref*) {
    playClick();
    if (ReplayListLayer* list = ReplayListLayer::create()) list->showLayer();
}

// Fills stage_ with the ground, the bush, the hero and the hedgehog. It needs stage_ to exist and
// the armature to be registered, so init calls it late.
void MenuLayer::initMap() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    const float g = h * kGroundLine;

    layGround();

    engine::Sprite* bush = frontui::createFrameSprite("bush.png");
    bush->setAnchorPoint(engine::Vec2(0, 0));
    bush->setPosition(20, g);
    stage_->addChild(bush);

    if (engine::Armature* hero = engine::Armature::create(kHeroArmature)) {
        hero->setAnchorPoint(engine::Vec2(0, 0));
        hero->setPosition(200, g);
        // The animation must be started before its speed is set to 0: stepHeroPose later moves
        // this running animation forward.
        hero->getAnimation()->play("normal");
        // Its own clock stands still: the idle poses follow the decoration's beat.
        hero->getAnimation()->setSpeedScale(0);
        stage_->addChild(hero);
        hero_ = hero;
        schedule([this](float dt) { stepHeroPose(dt); }, "heroPose");
    } else {
        engine::log("MenuLayer: the armature %s is not registered", kHeroArmature);
    }

    engine::Sprite* hedgehog = frontui::createFrameSprite("menu_hedgehog_0.png");
    hedgehog->setAnchorPoint(engine::Vec2(0.5f, 0));
    hedgehog->setPosition(w, h * kHedgehogLine);
    stage_->addChild(hedgehog);
    hedgehog_ = hedgehog;
    // The leg movement runs beside the walk as a separate action without a tag, so walkHedgehog
    // can restart the walk and leave the legs going.
    if (engine::Animation* walk =
            QZAnimationManager::getInstance()->getAnimationByName("menu_hedgehog", kHedgehogFrames, kHedgehogFrameDelay))
        hedgehog->runAction(BeatAction::create(engine::RepeatForever::create(engine::Animate::create(walk))));
    walkHedgehog();
}

// Gathers frame time until a beat and then moves the hero by the whole sum in one update. Five
// frames of 0.02 s between beats become one step of 0.1 s, so the idle keeps its true speed with
// fewer redraws.
void MenuLayer::stepHeroPose(float dt) {
    heroPoseTime_ += dt;
    auto* hero = dynamic_cast<engine::Armature*>(hero_);
    if (!hero || !BeatAction::onBeat()) return;
    engine::ArmatureAnimation* animation = hero->getAnimation();
    // At speed 0 an update would move nothing, so the speed is 1 for this one call and 0 again
    // afterwards, which keeps the engine's own updates without effect.
    animation->setSpeedScale(1);
    animation->update(heroPoseTime_);
    animation->setSpeedScale(0);
    heroPoseTime_ = 0;
}

// Starts the walk from the right edge, whatever state an earlier walk was left in; it runs once at
// setup and again after a change of window size.
void MenuLayer::walkHedgehog() {
    if (!hedgehog_) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    hedgehog_->stopActionByTag(kHedgehogWalkTag);
    hedgehog_->setPosition(frontui::onWindowPixel(win.width), win.height * kHedgehogLine);
    // An earlier walk may have been stopped on its way back, with the sprite mirrored. Dropping
    // the sign makes it face the first way again.
    hedgehog_->setScaleX(std::fabs(hedgehog_->getScaleX()));
    auto flip = [this](engine::Node* node) { flipMonster(node); };
    // In a window 1000 wide it goes from 1000 to 500, flips, returns to 1000 and flips again, 4
    // seconds each way. Two flips cancel out, so every round begins facing the same way.
    engine::Action* walk = hedgehog_->runAction(BeatAction::create(engine::RepeatForever::create(engine::Sequence::create(
        frontui::pixelDrift(kHedgehogWalk, -win.width / 2), engine::CallFuncN::create(flip),
        frontui::pixelDrift(kHedgehogWalk, win.width / 2), engine::CallFuncN::create(flip)))));
    // The tag goes on the outermost action, the one stopActionByTag must find at the next restart.
    if (walk) walk->setTag(kHedgehogWalkTag);
}

// Can be called again at any time: the old tiles leave the stage before the list is cleared, so no
// two grounds lie on top of each other.
void MenuLayer::layGround() {
    for (engine::Node* tile : ground_) tile->removeFromParentAndCleanup(true);
    ground_.clear();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    const float g = h * kGroundLine;
    // Grass tiles along the ground line with earth below, one column past the
    // right edge; sampled pixel-exact so the seams between tiles do not show.
    for (int k = 0;; ++k) {
        engine::Sprite* grass = frontui::createFrameSprite("ground_1.png");
        const engine::Size tile = grass->getContentSize();
        // Besides the missing art, this guards the loop: with a width of 0, x would stay at -20
        // and the end test would never be met.
        if (tile.width <= 0 || tile.height <= 0) break;  // no tile art: no ground
        // Starts 20 points left of the window. With tiles 100 wide and a window of 1000 the
        // columns run from -20 to 1080, twelve in all.
        const float x = static_cast<float>(k) * tile.width - 20;
        grass->setAnchorPoint(engine::Vec2(0, 1));
        grass->setPosition(x, g);
        // The setting belongs to the texture, so it holds for whatever else is drawn from the same
        // one.
        if (grass->getTexture()) grass->getTexture()->setAntiAlias(false);
        stage_->addChild(grass, kGroundZ);
        ground_.push_back(grass);
        // Lays enough rows to cover kGroundDepth and at least one more: tiles 40 high give a limit
        // of 3.25 and so four rows, 160 points of earth.
        for (int i = 1; static_cast<float>(i - 1) < kGroundDepth / tile.height + 1; ++i) {
            engine::Sprite* earth = frontui::createFrameSprite("ground_6.png");
            earth->setAnchorPoint(engine::Vec2(0, 1));
            earth->setPosition(x, g - static_cast<float>(i) * tile.height);
            stage_->addChild(earth, kGroundZ);
            ground_.push_back(earth);
        }
        // Tested after the column is laid, so the one beyond the edge is there.
        if (x > w) break;
    }
}

void MenuLayer::relayoutScreen(const engine::Size& from, const engine::Size& to) {
    // Buttons and pictures keep their places in proportion; the ground is
    // tiled to the width and the hedgehog walks it, so both start afresh.
    engine::Layer::relayoutScreen(from, to);
    layGround();
    // The walk's distances were fixed from the old width when it started, so it has to be built
    // anew.
    walkHedgehog();
}

void MenuLayer::onEditor(engine::Ref*) {
    playClick();
    GameLogic::getInstance()->gotoSceneById(SCENE_EDITOR);
}

// Their sheets come after the menu (the browser): a screen opens once they are
// here, from the loading panel; a second tap while it shows asks nothing more.
static void whenShared(std::function<void()> open) {
    // When the files are here, open runs inside this call. The state is compared as text because
    // shownState returns a name; a null back means that giving up just leaves the menu as it is.
    if (MapLoadLayer::isReady(MapLoadLayer::kShared)) open();
    else if (std::strcmp(MapLoadLayer::shownState(), "none") == 0)
        MapLoadLayer::whenReady(MapLoadLayer::kShared, std::move(open), nullptr);
}

void MenuLayer::onStore(engine::Ref*) {
    playClick();
    whenShared([this] { openStore(); });
}

// May run well after the tap, once loading is done, so the running scene is looked up now.
void MenuLayer::openStore() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    StoreLayer* store = scene ? StoreLayer::create() : nullptr;
    if (!store) return;  // nothing to come back from: keep the controls
    hideLayer();
    // showLayer undoes hideLayer, so the store must call this on its way out or the top menu stays
    // switched off.
    store->setReturnCallback(this, &MenuLayer::showLayer);
    // The store goes on the scene and not on this layer, so it stays clear of the menu's sliding
    // parts.
    scene->addChild(store);
}

void MenuLayer::onFreeGold(engine::Ref*) {
    playClick();
    PlatformHandler::showRewardAd();
}

void MenuLayer::onStart(engine::Ref*) {
    playClick();
    GameLogic::getInstance()->gotoSceneById(SCENE_CHAPTER);
}

void MenuLayer::onMore(engine::Ref*) {
    playClick();
    PlatformHandler::showMoreGame();
}

void MenuLayer::onHelp(engine::Ref*) {
    playClick();
    whenShared([this] { openHelp(); });
}

void MenuLayer::openHelp() {
    if (HelpLayer* help = HelpLayer::create()) help->showLayer();
}

void MenuLayer::onSetting(engine::Ref*) {
    playClick();
    if (SettingLayer* settings = SettingLayer::create()) settings->showLayer();
}

void MenuLayer::onBook(engine::Ref*) {
    playClick();
    PlatformHandler::showAbout();
}

// An open dialog gets the key first; the exit view comes up when no dialog listens.
void MenuLayer::onKeyReleasedHandler(int keyCode, engine::Event*) {
    if (keyCode != engine::KeyCode::BACK) return;
    routeKeyBack([] { PlatformHandler::showExitView(); });
}

// Switching the top menu off also tells idleSchedule that the store is open, which holds the demo
// back.
void MenuLayer::hideLayer() {
    topMenu_->setEnabled(false);
    // Ends a slide still under way, so two moves never pull on the same node.
    topMenu_->stopAllActions();
    topMenu_->runAction(engine::MoveBy::create(kSlideTime, engine::Vec2(kTopMenuSlide, 0)));
    stage_->stopAllActions();
    stage_->runAction(engine::MoveBy::create(kSlideTime, engine::Vec2(0, -kStageSlide)));
}

void MenuLayer::showLayer() {
    topMenu_->setEnabled(true);
    topMenu_->stopAllActions();
    // Moves to the origin instead of back by the slide distance, so the menu comes to rest in its
    // place even if the slide out was cut short. The stage below does the same.
    topMenu_->runAction(engine::MoveTo::create(kSlideTime, engine::Vec2(0, 0)));
    stage_->stopAllActions();
    stage_->runAction(engine::MoveTo::create(kSlideTime, engine::Vec2(0, 0)));
}

// Negating the scale mirrors the sprite and keeps its size, whatever scale it has.
void MenuLayer::flipMonster(engine::Node* node) {
    if (node) node->setScaleX(-node->getScaleX());
}
