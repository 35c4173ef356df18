/*
 * Holds the chapter sheet and background in the texture manager from construction to destruction;
 * init only checks the sheet and adds the layer.
 */
#include "game/shell/ChapterScene.h"

#include "engine/core/Log.h"
#include "engine/runtime/SpriteFrameCache.h"
#include "game/framework/QZTextureManager.h"
#include "game/ui/front/ChapterLayer.h"

ChapterScene* ChapterScene::create() { return engine::makeAutoreleased<ChapterScene>(); }

ChapterScene::ChapterScene() {
    bgm_ = kMusic;
    QZTextureManager* textures = QZTextureManager::getInstance();
    textures->addTextureByPlistFile(kSheet, kSheetImage);
    textures->addTextureByImgFile(kBackground);
}

ChapterScene::~ChapterScene() {
    // Matches the constructor's loads one for one, so a scene whose init failed gives them back
    // too.
    QZTextureManager* textures = QZTextureManager::getInstance();
    textures->removeTextureByPlistFile(kSheet, kSheetImage);
    textures->removeTextureByImgFile(kBackground);
}

bool ChapterScene::init() {
    if (!QZBaseScene::init()) return false;
    // The constructor cannot return a failed load, so it is caught here, before the layer is
    // built.
    if (!engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(kSheet)) {
        engine::log("ChapterScene: %s is missing", kSheet);
        return false;
    }
    layer_ = ChapterLayer::create();
    if (!layer_) return false;
    addChild(layer_);
    return true;
}
