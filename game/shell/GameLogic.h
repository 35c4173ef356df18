#pragma once
#include "game/shell/SceneId.h"

// Switches the running scene. Holds no state and lives for the process.
class GameLogic {
public:
    static GameLogic* getInstance();

    // Replaces the running scene at once, without a transition (the engine
    // shows it from the next frame). A scene that fails to build leaves the
    // running one in place; an unknown id does nothing.
    void gotoSceneById(SCENE_ID id);
    void gotoSceneById(int id) { gotoSceneById(static_cast<SCENE_ID>(id)); }
    // Throws away the play scene and the map streamer of the last run.
    void releaseGameScene();

private:
    GameLogic() = default;
};
