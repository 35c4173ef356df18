/*
 * Loads the menu's textures on construction, puts the menu layer on the scene and drops the
 * previous run once the menu is entered.
 */
#include "game/shell/MenuScene.h"

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/framework/QZTextureManager.h"
#include "game/shell/GameLogic.h"
#include "game/ui/front/MapLoadLayer.h"
#include "game/ui/front/MenuLayer.h"

MenuScene* MenuScene::create() { return engine::makeAutoreleased<MenuScene>(); }

MenuScene::MenuScene() {
    bgm_ = kMusic;
    QZTextureManager* textures = QZTextureManager::getInstance();
    textures->addTextureByPlistFile(kSheet, kSheetImage);
    textures->addTextureByImgFile(kRainbow);
    // The common sheet serves every later screen, so it stays loaded.
    textures->addTextureByPlistFile(kCommonSheet, kCommonImage);
}

// Undoes the constructor's loads except the common sheet, which is left in on purpose.
MenuScene::~MenuScene() {
    QZTextureManager* textures = QZTextureManager::getInstance();
    textures->removeTextureByPlistFile(kSheet, kSheetImage);
    textures->removeTextureByImgFile(kRainbow);
}

bool MenuScene::init() {
    if (!QZBaseScene::init()) return false;
    // The constructor can't report a failed load, so the sheet is checked here before the layer
    // that needs it is made.
    if (!engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(kSheet)) {
        engine::log("MenuScene: %s is missing", kSheet);
        return false;
    }
    layer_ = MenuLayer::create();
    if (!layer_) return false;
    addChild(layer_);
    return true;
}

void MenuScene::onEnter() {
    QZBaseScene::onEnter();
    // Done on entering, not on construction: a menu that fails to build leaves the play scene
    // untouched.
    GameLogic::getInstance()->releaseGameScene();
    // What the screens past the menu share comes in the background (the browser).
    MapLoadLayer::prefetch(MapLoadLayer::kShared);
}
