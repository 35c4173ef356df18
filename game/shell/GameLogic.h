#pragma once
#include <string>
#include <vector>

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
    // A run on level files of the player with the rules of map `map`; when
    // it ends (or Back is pressed) the player returns to the editor if
    // fromEditor, else to the chapter map. False when the run cannot start.
    bool playCustomRun(int map, std::vector<std::string> files, bool fromEditor);

private:
    GameLogic() = default;
};
