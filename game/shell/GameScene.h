#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "game/shell/MapPreload.h"
#include "game/shell/QZBaseScene.h"
#include "game/world/MapPanelHost.h"

class Bullet;
class GameMainLayer;

// The play scene: one map being played. A singleton from the start of a run
// until the player leaves it, so the panels and the hero reach the play layer
// from anywhere. It loads the map's sheets, holds the play layer, relays to
// it, pauses and resumes it, and shows the end of a run. Everything the run
// will draw is loaded before its first frame.
class GameScene : public QZBaseScene, public MapPanelHost {
public:
    static constexpr const char* kBgm = "sounds/bgm_game.mp3";
    static constexpr float kReliveDelay = 1;
    static constexpr int kSnapshotZ = 10;
    static constexpr int kReliveZ = 10;
    static constexpr int kGameOverZ = 99;

    // Builds a fresh scene (and run) on the first call after a release; none
    // when it fails to initialise.
    static GameScene* getInstance();
    // The current scene, without making one.
    static GameScene* peekInstance();
    static void releaseInstance();

    GameScene();
    ~GameScene() override;
    bool init() override;

    // ---- relays to the play layer (nothing, or (0, 0), without one) ----
    engine::Vec2 getMapPosition() override;
    engine::Vec2 getHeroPosition();
    void addJumpEffect() override;
    void addTouchdownEffect() override;
    void addNpcBullet(Bullet* bullet);
    void goldRelive(bool pay);
    void resetJoyStick() override;

    void pauseLayer();
    void resumeLayer();
    // The window went away: the play scene on the stage opens its pause panel
    // (as soon as it may). Nothing without a run on the stage.
    static void pauseForBackground();
    GameMainLayer* getMainLayer() const { return mainLayer_; }

    // The end of a run: the game-over panel when won; lost, the relive panel
    // a second later (the world keeps running meanwhile).
    void gameover(bool won) override;

    int getMapIndex() const { return loadedMap_; }

    // True from a lost last life until its relive panel shows.
    bool isRelivePending() const;
    // The relive or game-over panel that is up and not leaving, if any.
    engine::Node* getEndPanel() const;
    // The pause panel that is up and not leaving, if any.
    engine::Node* getPausePanel() const;

private:
    static constexpr const char* kRunEndKey = "custom_run_end";
    void showRelivePanel();
    void checkRunEnd();
    void addSnapshot();

    GameMainLayer* mainLayer_ = nullptr;  // a child
    int loadedMap_ = 0;                   // the map whose sheets are loaded
    MapPreload preload_;                  // bosses and effects the run will need
};

// The play scene of map mapIndex (0 to 5) as a fresh run, for the desktop's
// --map option; nullptr for an unknown map or when the scene fails.
engine::Scene* createGameSceneForMap(int mapIndex);
