#pragma once
#include "game/shell/QZBaseScene.h"

class EditorLayer;

// The level editor's scene: loads the sheets of the map being edited (and of
// the play screen, whose pictures the pieces use) and holds the editor layer.
class EditorScene : public QZBaseScene {
public:
    static constexpr const char* kBgm = "sounds/bgm_menu.mp3";

    static EditorScene* create();
    EditorScene();
    ~EditorScene() override;
    bool init() override;

    EditorLayer* getLayer() const { return layer_; }
    // Loads the sheets of another map (the old ones go).
    void useMap(int map);

private:
    void loadSheets(int map);
    void unloadSheets(int map);

    EditorLayer* layer_ = nullptr;  // a child
    int loadedMap_ = -1;
};
