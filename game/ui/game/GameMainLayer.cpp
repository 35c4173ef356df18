/*
 * Runs the play screen: the map panel in a scaled node of its own, the sky, the counters and
 * buttons, and the player's controls. Stick touches, bound keys and the action buttons become
 * PlayerInput values that pass through applyInput, which records them and then moves the hero;
 * pausing takes its own path through onPauseCb. Each frame gameScheduler serves a waiting pause
 * first, then the held keys, then the map panel. Data and key listeners are attached in onEnter
 * and detached in onExit. While a replay is watched, the touch and key handlers return early.
 */
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/shell/GameLogic.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameMainLayer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/ControlBindings.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTools.h"
#include "game/hero/Hero.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameScene.h"
#include "game/shell/ReplayPlayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/KeyBackListener.h"
#include "game/ui/front/TouchControls.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameUi.h"
#include "game/ui/game/JoyStick.h"
#include "game/ui/game/PauseLayer.h"
#include "game/world/MapPanel.h"

namespace {

const char* const kFrameLoopKey = "gameScheduler";
const char* const kShootReadyKey = "shootReady";
constexpr engine::Color4B kHudColor(178, 28, 8, 255);
constexpr int kHudFontSize = 24;
constexpr int kOutline = 2;
// Above the scene graph's listeners, so the keys still reach the panels while
// the layer (and its scene-graph listeners) are paused.
constexpr int kKeyPriority = 1;

// The colours of two stacked gradients, top to middle and middle to bottom; sharing the middle
// colour hides the seam between them.
struct Sky {
    engine::Color3B top, middle, bottom;
};
// One row for each map, looked up by map index in addSkyOfMap, so a map added to kMapCount needs
// its row at the same position here.
constexpr Sky kSkies[GameData::kMapCount] = {
    {{178, 232, 255}, {96, 238, 255}, {80, 183, 255}}, {{92, 125, 245}, {103, 45, 234}, {140, 0, 170}},
    {{0, 17, 44}, {26, 105, 235}, {26, 203, 235}},      {{213, 89, 239}, {136, 23, 127}, {23, 0, 106}},
    {{252, 243, 236}, {244, 212, 191}, {235, 146, 176}}, {{178, 232, 255}, {96, 238, 255}, {80, 183, 255}},
};

engine::Color4B opaque(const engine::Color3B& c) { return engine::Color4B(c.r, c.g, c.b, 255); }

engine::Label* hudLabel() {
    engine::Label* label =
        QZLabelUtils::createLabelWithSizeColorAndOutline("0", kHudFontSize, kHudColor, kOutline, QZLabelUtils::WHITE);
    // An empty label stands in when the styled one can't be made, so callers place and fill the
    // result without a null check.
    return label ? label : engine::Label::create();
}

using gameui::frameButton;

// The keys as the player bound them in the settings.
int actionOf(int code) { return ControlBindings::getInstance()->actionOfKey(code); }
bool isLeftKey(int code) { return actionOf(code) == ControlBindings::RUN_LEFT; }
bool isRightKey(int code) { return actionOf(code) == ControlBindings::RUN_RIGHT; }

// The direction the arrow keys held steer (getKeysHeld's bits): the later of two.
MoveDir keyDirectionOf(uint8_t held) {
    // Bit 1 is left, bit 2 is right, and bit 4 says right was pressed last. Bit 4 counts only when
    // both keys are down: 7 steers right, 3 steers left, and 4 alone steers nowhere.
    const bool left = (held & 1) != 0, right = (held & 2) != 0;
    if (left && right) return (held & 4) != 0 ? MOVE_RIGHT : MOVE_LEFT;
    if (left) return MOVE_LEFT;
    if (right) return MOVE_RIGHT;
    return MOVE_NONE;
}

// The stick's move the keys held ask for: pushed their way, or let go.
PlayerInput steeringOf(uint8_t held) {
    const MoveDir dir = keyDirectionOf(held);
    return dir == MOVE_NONE ? PlayerInput::released() : PlayerInput::pushed(dir);
}

}  // namespace

GameMainLayer* GameMainLayer::create(MapPanelHost* host) { return engine::makeAutoreleased<GameMainLayer>(host); }

GameMainLayer::GameMainLayer() = default;

GameMainLayer::~GameMainLayer() {
    // The key listener has a fixed priority and isn't tied to this node, yet its callbacks capture
    // this layer. It must not stay registered once the layer is gone, even if onExit never ran.
    if (keyListener_ && keyListener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
}

bool GameMainLayer::init() { return init(nullptr); }

bool GameMainLayer::init(MapPanelHost* host) {
    if (!engine::Layer::init()) return false;
    host_ = host;
    // The run's data is reset before anything is built on it: addButtons further down reads blood
    // and shells to decide whether shooting starts enabled.
    InGameData* run = InGameData::getInstance();
    run->resetGameData();
    run->startTimeCount();

    MapPanel* panel = MapPanel::create(host);
    if (!panel) {
        engine::log("play layer: the map panel failed to start");
        // The time count was started above, before the panel could fail, so this early way out has
        // to end it.
        run->endTimeCount();
        return false;
    }
    mapPanel_ = panel;
    // The panel gets a node of its own so that placeWorld can scale and shift the world while the
    // counters and buttons keep their size.
    world_ = engine::Node::create();
    world_->addChild(panel);
    addChild(world_, kPanelZ);

    addSky(GameData::getInstance()->getMapIndex());

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    joystick_ = JoyStick::create();
    joystick_->setPosition(0.14f * win.width, 0.18f * win.height);
    joystick_->setHero(panel->getHero());
    // showTouchControls fades this node while applyInput sets the opacity of the stick itself, so
    // neither overwrites the other's value.
    touchControls_ = engine::Node::create();
    touchControls_->addChild(joystick_);
    addChild(touchControls_, kHudZ);

    addDisplay();
    addButtons();
    registerListeners();
    return true;
}

void GameMainLayer::relayoutScreen(const engine::Size& from, const engine::Size& to) {
    setContentSize(to);
    // The loop walks a copy of the child list that holds references, so a child may come or go
    // during its relayout. The world is passed over because placeWorld fits it as a whole.
    engine::RefVector<engine::Node> kids(getChildren());
    for (engine::Node* child : kids)
        if (child != world_) child->relayoutScreen(from, to);
    placeWorld(to);
}

void GameMainLayer::placeWorld(const engine::Size& screen) {
    if (!world_) return;
    const engine::Size view = GameMapHandler::getInstance()->getViewSize();
    // Without a view size yet, the scale below would divide by zero.
    if (view.width <= 0 || view.height <= 0) return;
    // The smaller ratio keeps the whole view on the screen. A screen of 1200 x 600 and a view of
    // 800 x 480 give 1.5 and 1.25, so the scale is 1.25 and the spare width is 1200 - 1000 = 200.
    const float scale = std::min(screen.width / view.width, screen.height / view.height);
    // Beyond the view's right edge the map is made only two columns ahead, and
    // behind its left edge it is still there: room to spare goes to the left.
    const float spare = screen.width - view.width * scale;
    const float ahead = 2 * GameMapHandler::getInstance()->getGridWidth() * scale;
    world_->setScale(scale);
    // With that scale and a grid width of 40, two columns ahead are 100 wide: of the 200 to spare,
    // 100 goes to the left and 100 stays at the right. When the spare width is no more than the
    // two columns, the world starts at 0. Spare height is split evenly.
    world_->setPosition(std::max(0.0f, spare - ahead), (screen.height - view.height * scale) / 2);
}

void GameMainLayer::addSky(int mapIndex) { addSkyOfMap(this, mapIndex, kSkyZ); }

void GameMainLayer::addSkyOfMap(engine::Node* parent, int mapIndex, int z) {
    // An index outside the table gets the first map's sky instead of reading past the end.
    const Sky& sky = kSkies[mapIndex >= 0 && mapIndex < GameData::kMapCount ? mapIndex : 0];
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Rounded to a whole number that is never below half the height, so the two bands leave no
    // gap: a height of 480 gives 241, one more than needed, and 481 gives 241 against 240.5.
    const float half = static_cast<float>(static_cast<int>(1 + win.height / 2));
    // The gradients run from their start colour at the top to the end colour at the bottom.
    if (auto* upper = engine::LayerGradient::create(opaque(sky.top), opaque(sky.middle))) {
        upper->setContentSize(engine::Size(win.width, half));
        upper->setPosition(0, win.height / 2);
        parent->addChild(upper, z);
    }
    if (auto* lower = engine::LayerGradient::create(opaque(sky.middle), opaque(sky.bottom))) {
        lower->setContentSize(engine::Size(win.width, half));
        lower->setPosition(0, 0);
        parent->addChild(lower, z);
    }
}

void GameMainLayer::addDisplay() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Positions are fractions of the screen size. The label is passed as a reference to the member
    // pointer, so dataChangeHandler can later write the number through it.
    auto numberPanel = [this, &win](float x, float y, engine::Label*& label, const char* icon, float iconX,
                                    float iconY) {
        engine::Sprite* panel = frontui::createFrameSprite("num_panel.png");
        panel->setPosition(x * win.width, y * win.height);
        addChild(panel, kHudZ);
        label = hudLabel();
        const engine::Size& size = panel->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        panel->addChild(label);
        engine::Sprite* pic = frontui::createFrameSprite(icon);
        // Anchored at the middle of its right edge, so iconX marks where the icon ends and a wider
        // picture grows to the left, away from its number.
        pic->setAnchorPoint(engine::Vec2(1, 0.5f));
        pic->setPosition(iconX * win.width, iconY * win.height);
        addChild(pic, kHudZ);
    };
    numberPanel(0.62f, 0.9f, shellsLabel_, "shell_pic.png", 0.59f, 0.905f);
    numberPanel(0.78f, 0.9f, livesLabel_, "lifehead_pic.png", 0.75f, 0.9f);
}

void GameMainLayer::addButtons() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto place = [&win](engine::MenuItemSprite* item, float x, float y, auto callback) {
        item->setPosition(x * win.width, y * win.height);
        item->setCallback(callback);
        return item;
    };
    pauseButton_ = place(frameButton("pause_btn_nor.png", "pause_btn_dow.png"), 0.92f, 0.9f,
                         [this](engine::Ref* s) { onPauseCb(s); });
    jumpButton_ = place(frameButton("btn_jumpx_nor.png", "btn_jumpx_dow.png"), 0.875f, 0.125f,
                        [this](engine::Ref* s) { onJumpCb(s); });
    shootButton_ = place(frameButton("btn_shootx_nor.png", "btn_shootx_dow.png", "btn_shootx_dis.png"), 0.925f, 0.3f,
                         [this](engine::Ref* s) { onShootCb(s); });
    addBloodButton_ = place(frameButton("btn_bloodx_nor.png", "btn_bloodx_dow.png", "btn_bloodx_dis.png"), 0.925f, 0.75f,
                            [this](engine::Ref* s) { onAddBloodCb(s); });
    invincibleButton_ =
        place(frameButton("btn_invinciblex_nor.png", "btn_invinciblex_dow.png", "btn_invinciblex_dis.png"), 0.925f, 0.63f,
              [this](engine::Ref* s) { onInvincibleCb(s); });
    addShellButton_ = place(frameButton("btn_shellx_nor.png", "btn_shellx_dow.png", "btn_shellx_dis.png"), 0.925f, 0.51f,
                            [this](engine::Ref* s) { onAddShellCb(s); });

    // Every prop button carries its count at the same spot of the picture.
    const engine::Size propSize = addBloodButton_->getContentSize();
    // The order must match the indices of getPropButton and getPropCountLabel, as the loop puts
    // label i on button i.
    engine::Label** counts[] = {&addBloodCount_, &invincibleCount_, &addShellCount_};
    for (int i = 0; i < GameData::kPropCount; ++i) {
        engine::Label* label = hudLabel();
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(0.88f * propSize.width, 0.3f * propSize.height);
        getPropButton(i)->addChild(label, 1);
        *counts[i] = label;
    }

    const InGameData* run = InGameData::getInstance();
    // The same rule stands in dataChangeHandler and the two must agree: a shot needs at least 2
    // blood and one shell, so with 1 blood the button is off however many shells are left.
    shootButton_->setEnabled(run->blood >= 2 && run->shells > 0);
    for (int i = 0; i < GameData::kPropCount; ++i) {
        const bool has = GameData::getInstance()->getPropCountByIndex(i) > 0;
        getPropButton(i)->setEnabled(has);
        getPropCountLabel(i)->setVisible(has);
    }

    // Jump, shoot and the props act as the finger comes down, as their keys do.
    for (engine::MenuItemSprite* item : {jumpButton_, shootButton_, addBloodButton_, invincibleButton_, addShellButton_})
        item->setActsOnPress(true);
    engine::Menu* menu = engine::Menu::createWithArray(
        {pauseButton_, jumpButton_, shootButton_, addBloodButton_, invincibleButton_, addShellButton_});
    menu->setPosition(0, 0);
    // A replay shows the buttons as the run had them but takes no taps.
    if (isWatchingReplay()) {
        menu->setEnabled(false);
        pauseButton_->setVisible(false);  // the replay has a pause of its own
    }
    addChild(menu, kHudZ);
    hudMenu_ = menu;
}

void GameMainLayer::registerListeners() {
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesBeganHandler(t, e); };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesMovedHandler(t, e); };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesEndedHandler(t, e); };
    touches->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesCancelledHandler(t, e);
    };
    touchListener_ = touches;
    // This listener goes quiet when the layer is paused, so the touch handlers don't ask
    // isLayerPaused; the key handlers, whose listener keeps running, have to.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // Registered while on the stage (onEnter / onExit).
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int code, engine::Event* e) { onKeyPressedHandler(code, e); };
    keys->onKeyReleased = [this](int code, engine::Event* e) { onKeyReleasedHandler(code, e); };
    keyListener_ = keys;
}

void GameMainLayer::onEnter() {
    engine::Layer::onEnter();
    // The flag keeps the layer from being added twice to the data listeners, and lets onExit
    // remove only what was added here.
    if (!listening_) {
        listening_ = true;
        GameData::getInstance()->addAListener(this);
        InGameData::getInstance()->addAListener(this);
    }
    // The callback is a lambda, so the key is what onExit uses to find and stop it.
    schedule([this](float dt) { gameScheduler(dt); }, kFrameLoopKey);
    // The gamepad's buttons reach the play as keys.
    FocusGroup::ensureListening();
    // The new mode passed in is ignored because showTouchControls asks FocusGroup itself; only
    // changes made during play are faded, while the first call below sets the opacity at once.
    FocusGroup::setKeyModeListener([this](bool) { showTouchControls(true); });
    showTouchControls(false);
    if (keyListener_ && !keyListener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyListener_.get(),
                                                                                                kKeyPriority);
}

void GameMainLayer::onExit() {
    if (listening_) {
        listening_ = false;
        GameData::getInstance()->removeAListener(this);
        InGameData::getInstance()->removeAListener(this);
    }
    unschedule(kFrameLoopKey);
    // The stored function captures this layer and isn't owned by it, so it has to be cleared
    // before the layer can go away.
    FocusGroup::setKeyModeListener(nullptr);
    if (keyListener_ && keyListener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
    engine::Layer::onExit();
}

void GameMainLayer::gameScheduler(float dt) {
    // A pause that had to wait is served before the world moves, and the return skips that frame's
    // step. While the hero is dead canPause refuses, so the wish stays set and is tried again next
    // frame.
    if (pauseWanted_ && canPause()) {
        pauseWanted_ = false;
        onPauseCb(nullptr);
        return;
    }
    // Held keys go first, so the panel's step in this same frame already sees the direction.
    keepKeysSteering();
    if (mapPanel_) mapPanel_->dealScheduler(dt);
}

// The loops over kPropCount use the result without a null check, so another prop needs a case here
// and in getPropCountLabel, under the same index.
engine::MenuItemSprite* GameMainLayer::getPropButton(int index) const {
    switch (index) {
        case 0: return addBloodButton_;
        case 1: return invincibleButton_;
        case 2: return addShellButton_;
        default: return nullptr;
    }
}

engine::Label* GameMainLayer::getPropCountLabel(int index) const {
    switch (index) {
        case 0: return addBloodCount_;
        case 1: return invincibleCount_;
        case 2: return addShellCount_;
        default: return nullptr;
    }
}

void GameMainLayer::dataChangeHandler() {
    // The layer listens to both GameData and InGameData, and this one handler serves both: it
    // rewrites every counter and button state without asking which of them changed.
    const InGameData* run = InGameData::getInstance();
    shellsLabel_->setString(QZTools::qzIntToStr(run->shells));
    livesLabel_->setString(QZTools::qzIntToStr(run->lives));
    shootButton_->setEnabled(run->blood >= 2 && run->shells > 0);
    for (int i = 0; i < GameData::kPropCount; ++i) {
        const int count = GameData::getInstance()->getPropCountByIndex(i);
        getPropButton(i)->setEnabled(count > 0);
        engine::Label* label = getPropCountLabel(i);
        label->setVisible(count > 0);
        // At zero the old text stays in the label, which does no harm since the label has just
        // been hidden.
        if (count > 0) label->setString(QZTools::qzIntToStr(count));
    }
}

bool GameMainLayer::isLayerPaused() const {
    // The scheduler's own state is asked instead of a separate flag, so a pause set from elsewhere
    // counts too. The cast is only there because the query takes a non-const pointer.
    return engine::Director::getInstance()->getScheduler()->isTargetPaused(const_cast<GameMainLayer*>(this));
}

// ---- buttons ----

void GameMainLayer::showTouchControls(bool animated) {
    constexpr int kFadeTag = 0x70c4;
    constexpr float kFadeTime = 0.3f;
    // A replay shows the stick and buttons as the run moved them.
    const bool shown = !FocusGroup::isKeyMode() || touchcontrols::isAlwaysShown() || isWatchingReplay();
    const uint8_t opacity = shown ? 255 : 0;
    // The stick's node, jump and shoot fade; the pause and prop buttons aren't in the list and
    // keep showing in key mode.
    for (engine::Node* node : {touchControls_, static_cast<engine::Node*>(jumpButton_),
                               static_cast<engine::Node*>(shootButton_)}) {
        if (!node) continue;
        // An earlier fade still running would go on changing the opacity, fighting a new fade or
        // undoing the value set at once.
        node->stopActionByTag(kFadeTag);
        if (!animated) {
            node->setOpacity(opacity);
            continue;
        }
        engine::Action* fade = engine::FadeTo::create(kFadeTime, opacity);
        fade->setTag(kFadeTag);
        node->runAction(fade);
    }
}

bool GameMainLayer::canPause() const {
    // A layer already paused can't be paused again, and a dead or missing hero blocks the pause as
    // well.
    if (isLayerPaused()) return false;
    const Hero* hero = mapPanel_ ? mapPanel_->getHero() : nullptr;
    return hero && hero->isLive();
}

void GameMainLayer::requestPause() {
    // The window went away while a replay plays: the replay waits.
    if (isWatchingReplay()) {
        ReplayPlayer::getInstance()->setPaused(true);
        return;
    }
    // With the hero alive the pause happens right away; otherwise, if the layer still runs, the
    // wish is kept for gameScheduler.
    if (canPause()) {
        onPauseCb(nullptr);
        return;
    }
    // Already behind a panel: nothing runs that needs stopping.
    if (!isLayerPaused()) {
        pauseWanted_ = true;
        // The pause then comes inside a frame: the replay asks for it the same way.
        RunRecorder::getInstance()->noteInput(ReplayInput::PauseRequest);
    }
}

void GameMainLayer::requestPauseForReplay() {
    if (canPause()) {
        pauseForReplay();
        return;
    }
    // When gameScheduler serves this later it calls onPauseCb, which sees the replay and comes
    // back to pauseForReplay, so no panel opens on that path either.
    if (!isLayerPaused()) pauseWanted_ = true;
}

bool GameMainLayer::isWatchingReplay() { return RunRecorder::getInstance()->isChecking(); }

void GameMainLayer::pauseForReplay() {
    // Keeps a second call from noting another pause with the recorder.
    if (isLayerPaused()) return;
    RunRecorder::getInstance()->notePause();
    QZTools::pauseAllRelatedNodes(this);
}

void GameMainLayer::resumeForReplay() {
    engine::Node* scene = getParent() ? getParent() : this;
    // As the pause panel's play: the world stays stopped behind an end panel that is up.
    GameScene* game = GameScene::peekInstance();
    if (!(game && game == scene && game->getEndPanel())) QZTools::resumeAllRelatedNodes(scene);
    // Noted even when an end panel keeps the nodes stopped, so the pause noted by pauseForReplay
    // has its resume.
    RunRecorder::getInstance()->noteResume();
    GameData::getInstance()->dataChanged();
}

void GameMainLayer::onPauseCb(engine::Ref*) {
    // One pause at a time (the Back key and the button may both ask), and none
    // over a death: its relive or game-over panel follows.
    if (!canPause()) return;
    pauseWanted_ = false;
    // A replay pauses as the run did, without the panel; the player watching has a pause of his own.
    if (isWatchingReplay()) {
        pauseForReplay();
        return;
    }
    RunRecorder::getInstance()->notePause();
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    // The nodes are stopped before the pause panel joins the scene, so the panel itself isn't
    // caught by the pause and can take input.
    QZTools::pauseAllRelatedNodes(this);
    BlurBgLayer* snapshot = BlurBgLayer::getInstance();
    // A still that already hangs somewhere is left there, as a node can have only one parent. It
    // is taken before the pause panel exists, so the panel isn't in the picture.
    if (snapshot && !snapshot->getParent()) addChild(snapshot, kSnapshotZ);
    engine::Node* scene = getParent() ? getParent() : engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (PauseLayer* pause = PauseLayer::create()) scene->addChild(pause, kPauseZ);
}

void GameMainLayer::applyInput(PlayerInput input) {
    // Props that can't be used are struck out before the input is noted, so the record doesn't
    // claim a use that never took place. The input is a copy, so the caller's value is untouched.
    for (int i = 0; i < GameData::kPropCount; ++i)
        if (input.prop(i) && !MapPanel::hasProp(i)) input.prop(i) = false;
    RunRecorder::getInstance()->noteInput(input);
    // The held keys are optional: touches and buttons leave them out, and the key flags then stay
    // as they were.
    if (input.keysHeld) setKeysHeld(*input.keysHeld);
    // Besides pushed and released the stick may be neither, as in a plain jump or shot; then it
    // isn't touched and the hero keeps running.
    if (input.stick == PlayerInput::Stick::Pushed) {
        joystick_->setDirection(input.direction);
        joystick_->setOpacity(JoyStick::kHeldOpacity);
    } else if (input.stick == PlayerInput::Stick::Released) {
        joystick_->setOrigin();
    }
    if (input.jump) {
        if (Hero* hero = mapPanel_ ? mapPanel_->getHero() : nullptr) hero->jump();
    }
    if (input.shoot) shoot();
    for (int i = 0; i < GameData::kPropCount; ++i)
        if (input.prop(i) && mapPanel_) mapPanel_->playerUseProp(i);
}

void GameMainLayer::shoot() {
    // The checks run in order, so the panel isn't asked during the cooldown, and a shot it refuses
    // starts no cooldown.
    if (!shootReady_ || !mapPanel_ || !mapPanel_->playerShoot()) return;
    shootReady_ = false;
    // The timer belongs to this layer, so the cooldown stands still while the layer is paused.
    scheduleOnce([this](float) { shootReady_ = true; }, kShootCooldown, kShootReadyKey);
}

// The button callbacks only fill in one flag and hand it on, so a tap is recorded and carried out
// just as the matching key press is.
void GameMainLayer::onJumpCb(engine::Ref*) {
    PlayerInput in;
    in.jump = true;
    applyInput(in);
}

void GameMainLayer::onShootCb(engine::Ref*) {
    PlayerInput in;
    in.shoot = true;
    applyInput(in);
}

void GameMainLayer::onAddBloodCb(engine::Ref*) {
    PlayerInput in;
    in.addBlood = true;
    applyInput(in);
}

void GameMainLayer::onInvincibleCb(engine::Ref*) {
    PlayerInput in;
    in.invincible = true;
    applyInput(in);
}

void GameMainLayer::onAddShellCb(engine::Ref*) {
    PlayerInput in;
    in.addShell = true;
    applyInput(in);
}

// ---- touches: the left half of the screen is the stick ----

uint8_t GameMainLayer::getKeysHeld() const {
    // With left held and right pressed after it, the result is 1 + 2 + 4 = 7, the form that
    // keyDirectionOf reads and setKeysHeld takes apart again.
    return static_cast<uint8_t>((leftHeld_ ? 1 : 0) | (rightHeld_ ? 2 : 0) | (rightPressedLast_ ? 4 : 0));
}

void GameMainLayer::setKeysHeld(uint8_t bits) {
    leftHeld_ = (bits & 1) != 0;
    rightHeld_ = (bits & 2) != 0;
    rightPressedLast_ = (bits & 4) != 0;
}

void GameMainLayer::onTouchesBeganHandler(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (isWatchingReplay()) return;
    const float half = getContentSize().width / 2;
    for (engine::Touch* touch : touches) {
        const engine::Vec2 point = convertTouchToNodeSpace(touch);
        // A touch on the middle line or right of it isn't the stick's. When several touches lie on
        // the left, each is applied in turn and the last one decides.
        if (point.x >= half) continue;
        applyInput(PlayerInput::pushed(joystick_->directionAt(point)));
    }
}

void GameMainLayer::onTouchesMovedHandler(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    // A finger sliding over the left half keeps steering. Once it crosses the middle its moves are
    // skipped, and the stick holds its last direction until the finger lifts.
    onTouchesBeganHandler(touches, event);
}

void GameMainLayer::onTouchesEndedHandler(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (isWatchingReplay()) return;
    // A single touch lets go of the stick in whichever half it ends, so a finger that slid over to
    // the right doesn't leave the hero running.
    if (touches.size() == 1) {
        applyInput(PlayerInput::released());
        return;
    }
    const float half = getContentSize().width / 2;
    for (engine::Touch* touch : touches)
        if (convertTouchToNodeSpace(touch).x < half) applyInput(PlayerInput::released());
}

void GameMainLayer::onTouchesCancelledHandler(const std::vector<engine::Touch*>&, engine::Event*) {}

// ---- keys: the desktop plays the same controls ----

MoveDir GameMainLayer::keyDirection() const { return keyDirectionOf(getKeysHeld()); }

void GameMainLayer::steerByKeys() { applyInput(steeringOf(getKeysHeld())); }

// A key held through a death, a pause or a shot's recoil steers again as soon as
// the hero can take it, without being pressed anew.
void GameMainLayer::keepKeysSteering() {
    const MoveDir dir = keyDirection();
    Hero* hero = mapPanel_ ? mapPanel_->getHero() : nullptr;
    // With no key held this returns at once, so a direction given by touch isn't overridden.
    if (dir == MOVE_NONE || !hero || !hero->isLive() || hero->isFireLocked()) return;
    // An input is made only when the hero's direction differs from the keys', which keeps the
    // recorder from getting a new one each frame.
    if (hero->getInputDirection() != dir) steerByKeys();
}

void GameMainLayer::onKeyPressedHandler(int code, engine::Event*) {
    if (isWatchingReplay()) return;
    if (isLeftKey(code) || isRightKey(code)) {
        // Noted even during a pause: the key steers once play goes on.
        uint8_t held = static_cast<uint8_t>((getKeysHeld() & 3) | (isLeftKey(code) ? 1 : 2));
        // A right press sets bit 4 and a left press drops it through the mask of 3. Right pressed
        // while left is held turns 1 into 7, which steers right; left pressed while right is held
        // turns 6 into 3, which steers left.
        if (isRightKey(code)) held |= 4;
        // During a pause the input carries only the held bits and leaves the stick alone;
        // keepKeysSteering picks the direction up when the frames run again.
        PlayerInput in = isLayerPaused() ? PlayerInput() : steeringOf(held);
        in.keysHeld = held;
        applyInput(in);
        return;
    }
    if (isLayerPaused()) return;
    PlayerInput in;
    switch (actionOf(code)) {
        case ControlBindings::JUMP: in.jump = true; break;
        case ControlBindings::SHOOT: in.shoot = true; break;
        case ControlBindings::PROP_1: in.addBlood = true; break;
        case ControlBindings::PROP_2: in.invincible = true; break;
        case ControlBindings::PROP_3: in.addShell = true; break;
        case ControlBindings::PAUSE:
            // As Escape does, but the editor's test play pauses too.
            onPauseCb(nullptr);
            // A pause isn't part of PlayerInput, and onPauseCb tells the recorder itself, so
            // applyInput is skipped.
            return;
        // A key bound to nothing used here leaves no empty input in the record.
        default: return;
    }
    applyInput(in);
}

void GameMainLayer::onKeyReleasedHandler(int code, engine::Event*) {
    if (isWatchingReplay()) return;  // the replay's own controls take the keys
    if (code == engine::KeyCode::BACK) {
        routeKeyBack([this] {
            if (CustomRun::getInstance()->isActive() && CustomRun::getInstance()->getOrigin() == CustomRun::Origin::EDITOR) {
                // Trying a piece: Back is the way back to the editor.
                BlurBgLayer::releaseInstance();
                GameLogic::getInstance()->gotoSceneById(SCENE_EDITOR);
                // Releasing the game scene may take this layer with it, so it comes last and the
                // return follows without touching a member.
                GameLogic::getInstance()->releaseGameScene();
                return;
            }
            onPauseCb(nullptr);
        });
        return;
    }
    // A key let go during a pause must not leave the hero running afterwards.
    if ((isLeftKey(code) && leftHeld_) || (isRightKey(code) && rightHeld_)) {
        // Letting go of right at 7 leaves 7 & ~2 = 5: left is still down, so the hero turns left,
        // and the leftover bit 4 has no effect with one key held. When neither key remains,
        // steeringOf lets go of the stick.
        const uint8_t held = static_cast<uint8_t>(getKeysHeld() & ~(isLeftKey(code) ? 1 : 2));
        PlayerInput in = steeringOf(held);
        in.keysHeld = held;
        applyInput(in);
    }
}

// ---- relays ----

engine::Vec2 GameMainLayer::getMapPoint() const { return mapPanel_ ? mapPanel_->getMapPoint() : engine::Vec2::ZERO; }

engine::Vec2 GameMainLayer::getHeroPosition() const {
    Hero* hero = mapPanel_ ? mapPanel_->getHero() : nullptr;
    // Without a panel or hero the answer is zero, which a caller can't tell from a hero standing
    // at the origin.
    return hero ? hero->getPosition() : engine::Vec2::ZERO;
}

void GameMainLayer::addNpcBullet(Bullet* bullet) {
    // Like the other relays, this does nothing when there is no panel, so callers needn't check
    // for one first.
    if (mapPanel_ && bullet) mapPanel_->addNpcBullet(bullet, 0);
}

void GameMainLayer::addJumpEffect() {
    if (mapPanel_) mapPanel_->addJumpEffect();
}

void GameMainLayer::addTouchdownEffect() {
    if (mapPanel_) mapPanel_->addTouchdownEffect();
}

void GameMainLayer::goldRelive(bool paid) {
    if (mapPanel_) mapPanel_->goldRelive(paid);
}
