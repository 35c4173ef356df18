/*
 * Shows the chapter layer over textures taken in the constructor and given back in the destructor.
 * After a size change the layer is replaced by a new one, but just while it is the sole child;
 * otherwise a scheduled callback tries again until that holds.
 */
#include "game/shell/ChapterScene.h"

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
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
    QZTextureManager* textures = QZTextureManager::getInstance();
    textures->removeTextureByPlistFile(kSheet, kSheetImage);
    textures->removeTextureByImgFile(kBackground);
}

bool ChapterScene::init() {
    if (!QZBaseScene::init()) return false;
    if (!engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(kSheet)) {
        engine::log("ChapterScene: %s is missing", kSheet);
        return false;
    }
    layer_ = ChapterLayer::create();
    if (!layer_) return false;
    addChild(layer_);
    return true;
}

void ChapterScene::relayoutScreen(const engine::Size& from, const engine::Size& to) {
    QZBaseScene::relayoutScreen(from, to);
    // Further size changes during the wait add no second callback; the one pending serves them
    // all.
    if (rebuildLayer() || isScheduled(kRebuildKey)) return;
    // A prompt of the map is up: the old map stays, in proportion, until it goes.
    schedule([this](float) {
        if (rebuildLayer()) unschedule(kRebuildKey);
    }, kRebuildKey);
}

bool ChapterScene::rebuildLayer() {
    for (engine::Node* child : getChildren())
        if (child != layer_) return false;
    ChapterLayer* fresh = ChapterLayer::create();
    // True means there is nothing left to wait for, so a failed build is not retried.
    if (!fresh) return true;  // the old one stays
    // Read before the removal, which may free the old layer.
    const int z = layer_ ? layer_->getLocalZOrder() : 0;
    if (layer_) layer_->removeFromParentAndCleanup(true);
    layer_ = fresh;
    addChild(fresh, z);
    return true;
}
