#pragma once
#include "game/shell/QZBaseScene.h"

class ChapterLayer;

// The chapter map on which the player picks a map.
class ChapterScene : public QZBaseScene {
public:
    static constexpr const char* kSheet = "res/chapter.plist";
    static constexpr const char* kSheetImage = "res/chapter.png";
    static constexpr const char* kBackground = "imgs/chapter_bg.png";
    static constexpr const char* kMusic = "sounds/bgm_menu.mp3";

    static ChapterScene* create();
    ChapterScene();
    ~ChapterScene() override;
    // False (logged) when the chapter sheet is missing.
    bool init() override;

    ChapterLayer* getChapterLayer() const { return layer_; }

    // The chapter map is built again for the new size (its map is clipped to
    // the screen), as soon as no panel over it may still call on it.
    void relayoutScreen(const engine::Size& from, const engine::Size& to) override;

private:
    static constexpr const char* kRebuildKey = "chapter_rebuild";
    bool rebuildLayer();

    ChapterLayer* layer_ = nullptr;  // a child of the scene
};
