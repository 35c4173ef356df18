#include "game/editor/EditorShot.h"

#include "engine/scene/input/EventListener.h"
#include "game/data/GameData.h"
#include "game/editor/EditorLayer.h"
#include "game/editor/EditorPalette.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSession.h"
#include "game/level/LevelCatalog.h"

engine::Scene* makeEditorSceneForShot(bool menuOpen, int group) {
    EditorSession::releaseInstance();
    EditorSession* s = EditorSession::getInstance();
    const int map = GameData::getInstance()->getMapIndex();
    EditorDocument& doc = s->document;
    doc.reset(map);
    const EditorPalette palette(map);
    auto first = [&palette](EditorPalette::Group g, int skip = 0) -> const EditorPalette::Item& {
        for (const EditorPalette::Item& item : palette.getItems())
            if (item.group == g && skip-- == 0) return item;
        return palette.getItems().front();
    };
    // A gap in the floor, a second floor row, then the things a piece holds.
    doc.remove(doc.nodesIn(9, 0, 12, 1));
    doc.add(EditorPalette::place(first(EditorPalette::Group::ENEMY), 5, 1));
    doc.add(EditorPalette::place(first(EditorPalette::Group::ENEMY), 10, 1));  // over the gap: a fault
    doc.add(EditorPalette::place(first(EditorPalette::Group::BOARD), 9, 3));
    doc.add(EditorPalette::place(first(EditorPalette::Group::BLOCK, 8), 7, 4));
    doc.markSaved();
    doc.setName("level_1");
    s->selection = {doc.indexOf(EditorPalette::place(first(EditorPalette::Group::ENEMY), 5, 1))};
    s->tool = EditorSession::Tool::SELECT;
    s->group = static_cast<int>(EditorPalette::Group::ENEMY);
    s->cursorX = 7;
    s->cursorY = 4;
    if (group >= 0 && group != kNameDialogShot) {
        // The palette as a player picking from it sees it; the signpost on the piece.
        doc.add(EditorPalette::place(first(EditorPalette::Group::DECORATION, 7), 2, 1));
        doc.markSaved();
        s->selection.clear();
        s->tool = EditorSession::Tool::PLACE;
        s->group = group;
        for (size_t i = 0; i < palette.getItems().size(); ++i)
            if (static_cast<int>(palette.getItems()[i].group) == group) {
                s->item = static_cast<int>(i);
                break;
            }
    }
    EditorScene* scene = EditorScene::create();
    if (group == kNameDialogShot && scene && scene->getLayer()) {
        // Save as, from the file menu by keys.
        for (int key : {engine::KeyCode::TAB, engine::KeyCode::UP_ARROW, engine::KeyCode::ENTER})
            scene->getLayer()->onKeyPressedHandler(key, nullptr);
    } else if (menuOpen && scene && scene->getLayer()) {
        // As a keyboard opens it: the file menu, then across to the piece menu.
        scene->getLayer()->onKeyPressedHandler(engine::KeyCode::TAB, nullptr);
        scene->getLayer()->onKeyPressedHandler(engine::KeyCode::RIGHT_ARROW, nullptr);
    }
    return scene;
}
