/*
 * Brings in the sprite sheets the level editor draws with and gives them back when the scene ends.
 * The constructor adds the sheets every map shares, init() adds those of the document's map
 * through useMap() and then builds the layer, and the destructor removes both sets. loadedMap_
 * names the one map whose sheets are held, with -1 for none, so each load is matched by one
 * unload.
 */
#include "game/editor/EditorScene.h"

#include <string>

#include "engine/core/RefPtr.h"
#include "game/data/GameData.h"
#include "game/editor/EditorLayer.h"
#include "game/editor/EditorSession.h"
#include "game/framework/QZTextureManager.h"
#include "game/shell/MenuScene.h"

namespace {

// Sheets every map shares: the play screen's (boss heads live in the monster sheets).
const char* const kSharedSheets[][2] = {{"res/map_prop.plist", "res/map_prop.png"}, {"res/game.plist", "res/game.png"}};

// For example, kind "map_res_", map 3 and ext ".plist" give "res/map_res_3.plist".
std::string sheet(const char* kind, int map, const char* ext) { return std::string("res/") + kind + std::to_string(map) + ext; }

}  // namespace

EditorScene* EditorScene::create() { return engine::makeAutoreleased<EditorScene>(); }

EditorScene::EditorScene() {
    bgm_ = kBgm;
    bgmLoop_ = true;
    QZTextureManager* textures = QZTextureManager::getInstance();
    // The menu leaves the common sheet loaded; --edit starts here without the menu.
    if (textures->getRefCountByKey(MenuScene::kCommonSheet) == 0)
        textures->addTextureByPlistFile(MenuScene::kCommonSheet, MenuScene::kCommonImage);
    for (const auto& s : kSharedSheets) textures->addTextureByPlistFile(s[0], s[1]);
}

EditorScene::~EditorScene() {
    // init() may have failed before useMap() ran, in which case there are no map sheets to give
    // back.
    if (loadedMap_ >= 0) unloadSheets(loadedMap_);
    for (const auto& s : kSharedSheets) QZTextureManager::getInstance()->removeTextureByPlistFile(s[0], s[1]);
}

void EditorScene::loadSheets(int map) {
    QZTextureManager* textures = QZTextureManager::getInstance();
    textures->addTextureByPlistFile(sheet("map_res_", map, ".plist"), sheet("map_res_", map, ".png"));
    textures->addTextureByPlistFile(sheet("map_monster_", map, ".plist"), sheet("map_monster_", map, ".png"));
}

void EditorScene::unloadSheets(int map) {
    QZTextureManager* textures = QZTextureManager::getInstance();
    textures->removeTextureByPlistFile(sheet("map_res_", map, ".plist"), sheet("map_res_", map, ".png"));
    textures->removeTextureByPlistFile(sheet("map_monster_", map, ".plist"), sheet("map_monster_", map, ".png"));
}

void EditorScene::useMap(int map) {
    // An index out of range or the map already loaded changes nothing, so the present sheets stay
    // and are not added twice.
    if (map < 0 || map >= GameData::kMapCount || map == loadedMap_) return;
    loadSheets(map);  // before the old ones go, so frames both share stay
    if (loadedMap_ >= 0) unloadSheets(loadedMap_);
    loadedMap_ = map;
}

bool EditorScene::init() {
    if (!engine::Scene::init()) return false;
    // The map's sheets come before the layer, so their frames are there when it is built.
    useMap(EditorSession::getInstance()->document.getMap());
    layer_ = EditorLayer::create(this);
    if (!layer_) return false;
    addChild(layer_);
    return true;
}
