#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"
#include "game/data/QZDataChangeListener.h"
#include "game/world/MoveDir.h"
#include "game/world/PlayerInput.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
class Touch;
}
class Bullet;
class JoyStick;
class MapPanel;
class MapPanelHost;

// The layer a map is played on: the sky, the world (the map panel), the
// display of shells, lives and props, and the controls. Its frame loop drives
// the whole world while it is on the stage.
class GameMainLayer : public engine::Layer, public QZDataChangeListener {
public:
    static constexpr float kShootCooldown = 0.5f;
    static constexpr int kPanelZ = 1;
    static constexpr int kSkyZ = -1;
    static constexpr int kHudZ = 5;
    static constexpr int kSnapshotZ = 10;
    static constexpr int kPauseZ = 10;

    // host: the play scene (the map panel's and the hero's host); may be null.
    static GameMainLayer* create(MapPanelHost* host = nullptr);
    // The sky of a map (its two gradients, filling the window) added to `parent`.
    static void addSkyOfMap(engine::Node* parent, int mapIndex, int z);
    GameMainLayer();
    ~GameMainLayer() override;
    bool init() override;
    bool init(MapPanelHost* host);
    void onEnter() override;
    void onExit() override;
    // The sky and the controls follow the new screen; the world keeps the
    // run's view (its rules depend on it) and is placed in the screen whole.
    void relayoutScreen(const engine::Size& from, const engine::Size& to) override;

    void dataChangeHandler() override;
    void gameScheduler(float dt);

    // The one door of the player's input into the world: the buttons, touches,
    // keys and the gamepad fill a PlayerInput and hand it here, and so do a
    // replay and the autopilot. It applies at once (between frames, where the
    // events arrive), in the order of its fields, and is recorded here for
    // the run's replay. A prop with none left is no press, as its button is
    // disabled; a shot follows the world's rule (MapPanel::playerShoot) and the
    // button's half-second lock.
    void applyInput(PlayerInput input);

    void onPauseCb(engine::Ref* sender);
    // The buttons' callbacks: each applies its press (applyInput).
    void onJumpCb(engine::Ref* sender);
    void onShootCb(engine::Ref* sender);
    void onAddBloodCb(engine::Ref* sender);
    void onInvincibleCb(engine::Ref* sender);
    void onAddShellCb(engine::Ref* sender);

    // The arrow keys held: bit 0 left, bit 1 right, bit 2 right pressed last.
    uint8_t getKeysHeld() const;
    // A replay's pause: the world stops as under the pause panel, without the panel.
    void pauseForReplay();
    void resumeForReplay();
    // While a replay plays, the player's own input does not reach the world.
    static bool isWatchingReplay();

    void onTouchesBeganHandler(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMovedHandler(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEndedHandler(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesCancelledHandler(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onKeyPressedHandler(int keyCode, engine::Event* event);
    void onKeyReleasedHandler(int keyCode, engine::Event* event);

    engine::Vec2 getMapPoint() const;
    engine::Vec2 getHeroPosition() const;
    void addNpcBullet(Bullet* bullet);
    void addJumpEffect();
    void addTouchdownEffect();
    void goldRelive(bool paid);

    // True while the layer's timers are stopped (a panel is up).
    bool isLayerPaused() const;
    // A pause is taken only while the world runs and the hero is live: a dead
    // hero's relive or game-over panel is on its way and must not stack on it.
    bool canPause() const;
    // The pause the window asks for when it goes away: at once when it can be
    // taken, else as soon as the hero is back (a spare life's relive).
    void requestPause();
    void cancelPauseRequest() { pauseWanted_ = false; }
    // A replay's recorded request: the same, for the world only.
    void requestPauseForReplay();
    bool isPauseRequested() const { return pauseWanted_; }

    JoyStick* getJoyStick() const { return joystick_; }
    MapPanel* getMapPanel() const { return mapPanel_; }
    engine::MenuItemSprite* getPauseButton() const { return pauseButton_; }
    engine::MenuItemSprite* getJumpButton() const { return jumpButton_; }
    engine::MenuItemSprite* getShootButton() const { return shootButton_; }
    // Prop buttons by prop index: 0 add blood, 1 invincible, 2 add shell.
    engine::MenuItemSprite* getPropButton(int index) const;
    engine::Label* getPropCountLabel(int index) const;
    engine::Label* getShellsLabel() const { return shellsLabel_; }
    engine::Label* getLivesLabel() const { return livesLabel_; }
    bool isShootReady() const { return shootReady_; }
    // The stick with its holder, which fades it while keys or a gamepad play.
    engine::Node* getTouchControls() const { return touchControls_; }
    // Fades the stick, jump and shoot out while keys are in use (unless the
    // player wants them always), back in at the first touch.
    void showTouchControls(bool animated);

private:
    void addSky(int mapIndex);
    void addDisplay();
    void addButtons();
    void registerListeners();
    void setKeysHeld(uint8_t bits);
    void steerByKeys();
    void shoot();
    MoveDir keyDirection() const;
    void keepKeysSteering();

    // All of these are children (or children of children) of the layer.
    JoyStick* joystick_ = nullptr;
    engine::Node* touchControls_ = nullptr;
    MapPanel* mapPanel_ = nullptr;
    engine::Node* world_ = nullptr;  // holds the map panel where the screen shows the run's view
    void placeWorld(const engine::Size& screen);
    engine::MenuItemSprite* shootButton_ = nullptr;
    engine::MenuItemSprite* addBloodButton_ = nullptr;
    engine::MenuItemSprite* invincibleButton_ = nullptr;
    engine::MenuItemSprite* addShellButton_ = nullptr;
    engine::Label* shellsLabel_ = nullptr;
    engine::Label* livesLabel_ = nullptr;
    engine::Label* addBloodCount_ = nullptr;
    engine::Label* invincibleCount_ = nullptr;
    engine::Label* addShellCount_ = nullptr;
    bool shootReady_ = true;

    engine::MenuItemSprite* pauseButton_ = nullptr;
    engine::MenuItemSprite* jumpButton_ = nullptr;
    engine::Menu* hudMenu_ = nullptr;
    engine::RefPtr<engine::EventListener> touchListener_;
    engine::RefPtr<engine::EventListener> keyListener_;
    MapPanelHost* host_ = nullptr;  // the play scene, which owns this layer
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool rightPressedLast_ = false;
    bool listening_ = false;
    bool pauseWanted_ = false;
};
