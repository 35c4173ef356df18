#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Language.h"
#include "engine/device/TextEntry.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "game/autopilot/Autopilot.h"
#include "game/data/GameData.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorLayer.h"
#include "game/editor/EditorPalette.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSession.h"
#include "game/editor/MyLevelsRow.h"
#include "game/editor/PieceLink.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/level/LevelCatalog.h"
#include "game/level/QZMapReader.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/ui/front/ChapterLayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/PromptLayer.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/OnStage.h"
#include "tests/support/TempDir.h"
#include "tools/levelgen/Validator.h"

// The editor driven as a player drives it: touches on its buttons, palette and
// piece, keys; then the saved file read back by the game and the level rules.
namespace {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        oldRoot = fu->getAssetRoot();
        fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        fu->setWritablePath(data.path() + "/");
        startFreshPlayer(data.file("UserDefault.xml"));
    }
    void TearDown() override {
        endFreshPlayer();
        fu->setAssetRoot(oldRoot);
        fu->setWritablePath("");
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60.0f);
    }
    void open() {
        GameLogic::getInstance()->gotoSceneById(SCENE_EDITOR);
        frames(2);
    }
    EditorLayer* layer() const {
        auto* scene = dynamic_cast<EditorScene*>(director()->getRunningScene());
        return scene ? scene->getLayer() : nullptr;
    }
    void touch(engine::TouchPhase phase, const engine::Vec2& at) {
        if (phase == engine::TouchPhase::BEGAN) finger->start(1, at);
        else finger->setTouchInfo(1, at);
        director()->getEventDispatcher()->dispatchTouches(phase, {finger.get()});
    }
    void tap(const engine::Vec2& at) {
        ASSERT_GE(at.x, 0) << "not on the screen";
        touch(engine::TouchPhase::BEGAN, at);
        touch(engine::TouchPhase::ENDED, at);
        frames(1);
    }
    void tapButton(const std::string& id) {
        SCOPED_TRACE(id);
        tap(layer()->buttonCenter(id));
    }
    void tapCell(int c, int r) { tap(layer()->cellCenter(c, r)); }
    void key(int code, char typed = 0) {
        director()->getEventDispatcher()->dispatchKey(code, true, typed);
        director()->getEventDispatcher()->dispatchKey(code, false, typed);
        frames(1);
    }
    // Backspace as the window sends it: Back, and what it does in a text field.
    void backspace() { key(engine::KeyCode::BACK, '\b'); }
    void typeName(const std::string& letters) {
        for (char c : letters) {
            if (c >= 'a' && c <= 'z') key(engine::KeyCode::A + (c - 'a'));
            else if (c >= '0' && c <= '9') key(engine::KeyCode::NUM_0 + (c - '0'));
            else if (c == '-' || c == '_') key(engine::KeyCode::MINUS, c);
        }
    }
    // Every label under node (the editor's texts are plain labels of its layer).
    static void labelsUnder(engine::Node* node, std::vector<std::string>& out) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label->getString());
            labelsUnder(child, out);
        }
    }
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> out;
        if (layer()) labelsUnder(layer(), out);
        return out;
    }
    bool shows(const std::string& text) const {
        const std::vector<std::string> all = shownTexts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    static std::string say(const char* key) { return QZTextManager::getInstance()->getStringByName(key); }
    // Picks a palette item: its group with the arrows, then the item.
    void pick(EditorPalette::Group group, int id, int type) {
        const EditorPalette palette(EditorSession::getInstance()->document.getMap());
        int index = -1;
        for (size_t i = 0; i < palette.getItems().size(); ++i) {
            const auto& it = palette.getItems()[i];
            if (it.group == group && it.node.type == type && (id < 0 || it.node.id == id)) {
                index = static_cast<int>(i);
                break;
            }
        }
        ASSERT_GE(index, 0);
        while (EditorSession::getInstance()->group != static_cast<int>(group)) tapButton("editor_group_next");
        tapButton("item:" + std::to_string(index));
    }
    const levels::Piece& piece() const { return EditorSession::getInstance()->document.getPiece(); }
    static EditorPalette palette() { return EditorPalette(EditorSession::getInstance()->document.getMap()); }
    int count(int type) const {
        return static_cast<int>(std::count_if(piece().nodes.begin(), piece().nodes.end(),
                                              [type](const levels::Node& n) { return n.type == type; }));
    }

    engine::FileUtils* fu = nullptr;
    std::string oldRoot;
    TempDir data;
    engine::RefPtr<engine::Touch> finger{static_cast<engine::Touch*>((new engine::Touch())->autorelease())};
};

TEST_F(EditorTest, BuildsUndoesSavesAndTheGameReadsIt) {
    open();
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(count(NODE_SOLID_BLOCK), EditorDocument::kDefaultColumns);  // a new piece has its floor

    // A gap of two columns.
    tapButton("editor_erase");
    tapCell(12, 0);
    tapCell(13, 0);
    EXPECT_EQ(count(NODE_SOLID_BLOCK), EditorDocument::kDefaultColumns - 2);

    // Two enemies, a board over the gap, a prize block, a boss at the end.
    pick(EditorPalette::Group::ENEMY, 11000, NODE_ENEMY);
    tapCell(6, 1);
    tapCell(20, 1);
    tapCell(20, 1);  // the same cell again adds nothing
    EXPECT_EQ(count(NODE_ENEMY), 2);
    pick(EditorPalette::Group::BOARD, -1, NODE_BOARD);
    tapCell(12, 3);
    pick(EditorPalette::Group::BLOCK, -1, NODE_PRIZE_BLOCK);
    tapCell(4, 4);
    pick(EditorPalette::Group::BOSS, 20001, NODE_BOSS);
    tapCell(32, 1);
    EXPECT_EQ(count(NODE_BOSS), 1);
    EXPECT_TRUE(piece().boss) << "a boss makes a boss piece";

    // Undo the boss (and the boss piece it made), redo it.
    tapButton("editor_undo");
    tapButton("editor_undo");
    EXPECT_EQ(count(NODE_BOSS), 0);
    EXPECT_FALSE(piece().boss);
    tapButton("editor_redo");
    key(engine::KeyCode::Y);  // the key does the same
    EXPECT_EQ(count(NODE_BOSS), 1);
    EXPECT_TRUE(piece().boss);

    // The property panel: the second enemy becomes the next of the map's series, and back.
    tapButton("editor_select");
    tapCell(20, 1);
    ASSERT_EQ(EditorSession::getInstance()->selection.size(), 1u);
    tapButton("prop:0:+");
    const int selected = EditorSession::getInstance()->selection.front();
    EXPECT_EQ(piece().nodes[static_cast<size_t>(selected)].id, 11002);
    EXPECT_EQ(piece().nodes[static_cast<size_t>(selected)].frame, "whitesnail_0.png");
    key(engine::KeyCode::Z);
    EXPECT_EQ(count(NODE_ENEMY), 2);
    for (const levels::Node& n : piece().nodes) {
        if (n.type == NODE_ENEMY) {
            EXPECT_EQ(n.id, 11000);
        }
    }

    // Moving by a drag is one step; the enemy lands two cells on.
    const size_t before = piece().nodes.size();
    tapCell(6, 1);
    touch(engine::TouchPhase::BEGAN, layer()->cellCenter(6, 1));
    touch(engine::TouchPhase::MOVED, layer()->cellCenter(7, 1));
    touch(engine::TouchPhase::ENDED, layer()->cellCenter(8, 1));
    frames(1);
    EXPECT_EQ(piece().nodes.size(), before);
    EXPECT_GE(EditorSession::getInstance()->document.nodeAt(8.5, 1.5), 0);
    EXPECT_EQ(piece().nodes[static_cast<size_t>(EditorSession::getInstance()->document.nodeAt(8.5, 1.5))].type, NODE_ENEMY);

    EXPECT_TRUE(layer()->getFaults().empty()) << layer()->getFaults().front().text;

    // Save as: the name offered, typed on, confirmed.
    tapButton("editor_menu_file");
    tapButton("editor_saveas");
    ASSERT_TRUE(layer()->isDialogOpen());
    EXPECT_EQ(layer()->getNameEntry(), "level_1");
    backspace();  // takes the last letter
    key(engine::KeyCode::NUM_7);
    key(engine::KeyCode::ENTER);
    EXPECT_FALSE(layer()->isDialogOpen());
    const std::string file = EditorFiles::pathOf("level_7");
    ASSERT_TRUE(fu->isFileExist(file));
    EXPECT_FALSE(EditorSession::getInstance()->document.isDirty());

    // The game's reader and the level tool's check take it as it was drawn.
    MapData* read = QZMapReader::getInstance()->readMapData(file.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->gridCountX, piece().columns);
    EXPECT_TRUE(read->isBossMap);
    EXPECT_EQ(read->nodeCount, static_cast<int>(piece().nodes.size()));
    const levels::DirectoryReport report = levels::validatePlayerPiece(file, CLOUDSTEP_ASSET_DIR);
    EXPECT_EQ(report.files, 1);
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_EQ(EditorFiles::listNames(), std::vector<std::string>{"level_7"});

    // And the autopilot wins it, boss and all, through the play scene.
    director()->reset();
    EditorSession::releaseInstance();
    EXPECT_EQ(runAutoplayPieces(0, {file}, 1), 0);
}

TEST_F(EditorTest, PlayAtOnceAndBackReturnsToTheEditorAsItWas) {
    open();
    pick(EditorPalette::Group::ENEMY, 11000, NODE_ENEMY);
    tapCell(15, 1);
    const size_t nodes = piece().nodes.size();
    const engine::Vec2 scroll = EditorSession::getInstance()->scroll;
    key(engine::KeyCode::P);
    frames(3);
    ASSERT_NE(dynamic_cast<GameScene*>(director()->getRunningScene()), nullptr);
    EXPECT_TRUE(CustomRun::getInstance()->isActive());
    EXPECT_EQ(GameMapHandler::getInstance()->pieceCount(), 1);
    key(engine::KeyCode::BACK);
    frames(3);
    ASSERT_NE(layer(), nullptr) << "Back leads to the editor";
    EXPECT_FALSE(CustomRun::getInstance()->isActive());
    EXPECT_EQ(piece().nodes.size(), nodes);
    EXPECT_TRUE(EditorSession::getInstance()->document.isDirty()) << "not saved, still not saved";
    EXPECT_EQ(EditorSession::getInstance()->scroll, scroll);
    EXPECT_TRUE(EditorSession::getInstance()->document.canUndo());
}

TEST_F(EditorTest, DamagedFilesAndUnknownIdsOpenWithAMessageAndLoseNothingElse) {
    // Not a level at all: the piece in the editor stays, the player is told.
    data.write("levels/broken.qzmap", "{\"grid_count_x\": 20, \"layers\": [");
    EditorSession::getInstance()->pendingOpen = "broken";
    open();
    EXPECT_EQ(layer()->getLastNotice(), "editor_err_damaged");
    EXPECT_EQ(count(NODE_SOLID_BLOCK), EditorDocument::kDefaultColumns);
    EXPECT_TRUE(EditorSession::getInstance()->document.getName().empty());

    // Unknown ids and a key of the wrong type: every node is kept, the strange ones are marked.
    data.write("levels/odd.qzmap",
               "{\"grid_count_x\":10,\"grid_count_y\":8,\"isbossmap\":0,\"map\":0,\"layers\":[{\"nodes\":["
               "{\"a\":0,\"b\":\"m0_solid_0.png\",\"c\":1,\"d\":0.5,\"e\":0.5},"
               "{\"a\":0,\"b\":\"m0_solid_0.png\",\"c\":1,\"d\":1.5,\"e\":\"x\"},"
               "{\"a\":99999,\"b\":\"yeti_0.png\",\"c\":13,\"d\":3.5,\"e\":1.5,\"j\":2},"
               "{\"a\":0,\"b\":\"m0_solid_0.png\",\"c\":1,\"d\":9.5,\"e\":0.5}]}]}");
    director()->reset();
    EditorSession::getInstance()->pendingOpen = "odd";
    open();
    EXPECT_EQ(layer()->getLastNotice(), "editor_err_unknown");
    ASSERT_EQ(piece().nodes.size(), 4u);
    EXPECT_EQ(piece().nodes[2].id, 99999);
    const auto& faults = layer()->getFaults();
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [](const levels::Fault& f) {
        return f.kind == levels::FaultKind::UnknownEnemy && f.node == 2;
    }));
    // Saved again, the unknown enemy is still there for a game that knows it.
    key(engine::KeyCode::S);
    EditorFiles::Opened again = EditorFiles::openName("odd");
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.piece.nodes.size(), 4u);
    EXPECT_EQ(again.piece.nodes[2].id, 99999);
}

TEST_F(EditorTest, BoxSelectTakesWhatTheBoxCoversAndActsOnItAsOne) {
    open();
    pick(EditorPalette::Group::ENEMY, 11000, NODE_ENEMY);
    tapCell(6, 1);
    tapCell(20, 1);
    const size_t nodes = piece().nodes.size();
    tapButton("editor_select");
    // From an empty cell over the floor down to the floor: cells 3..8 of the
    // floor and the enemy at 6, not the enemy at 20.
    touch(engine::TouchPhase::BEGAN, layer()->cellCenter(2, 3) + engine::Vec2(10, 10));
    touch(engine::TouchPhase::MOVED, layer()->cellCenter(5, 2));
    touch(engine::TouchPhase::ENDED, layer()->cellCenter(8, 0) + engine::Vec2(10, -10));
    frames(1);
    const std::vector<int>& picked = EditorSession::getInstance()->selection;
    ASSERT_EQ(picked.size(), 7u);
    int enemies = 0;
    for (int i : picked) {
        const levels::Node& n = piece().nodes[static_cast<size_t>(i)];
        EXPECT_TRUE(n.x > 2.5 && n.x < 9) << n.x;
        enemies += n.type == NODE_ENEMY;
    }
    EXPECT_EQ(enemies, 1);
    EXPECT_EQ(layer()->buttonCenter("prop:0:+"), engine::Vec2(-1, -1)) << "no property panel for many nodes";

    // Dragged by one of its nodes, the whole box moves up a row in one step.
    touch(engine::TouchPhase::BEGAN, layer()->cellCenter(6, 1));
    touch(engine::TouchPhase::ENDED, layer()->cellCenter(6, 2));
    frames(1);
    EXPECT_EQ(piece().nodes.size(), nodes);
    EXPECT_GE(EditorSession::getInstance()->document.nodeAt(4.5, 1.5), 0) << "the floor came along";
    EXPECT_LT(EditorSession::getInstance()->document.nodeAt(4.5, 0.5), 0);
    EXPECT_EQ(EditorSession::getInstance()->selection.size(), 7u) << "still selected after the move";

    // Deleted at once, and back with one undo.
    key(engine::KeyCode::X);
    EXPECT_EQ(piece().nodes.size(), nodes - 7);
    tapButton("editor_undo");
    EXPECT_EQ(piece().nodes.size(), nodes);
    tapButton("editor_undo");
    EXPECT_GE(EditorSession::getInstance()->document.nodeAt(4.5, 0.5), 0) << "the move undone";

    // A box over nothing selects nothing.
    touch(engine::TouchPhase::BEGAN, layer()->cellCenter(25, 10));
    touch(engine::TouchPhase::ENDED, layer()->cellCenter(28, 12));
    frames(1);
    EXPECT_TRUE(EditorSession::getInstance()->selection.empty());
}

TEST_F(EditorTest, PinchZoomsAroundTheFingersAndTakesBackWhatTheFirstOnePainted) {
    open();
    pick(EditorPalette::Group::ENEMY, 11000, NODE_ENEMY);
    const size_t nodes = piece().nodes.size();
    EditorSession* s = EditorSession::getInstance();
    const float zoom = s->zoom;
    engine::RefPtr<engine::Touch> second(static_cast<engine::Touch*>((new engine::Touch())->autorelease()));
    auto other = [&](engine::TouchPhase phase, const engine::Vec2& at) {
        if (phase == engine::TouchPhase::BEGAN) second->start(2, at);
        else second->setTouchInfo(2, at);
        director()->getEventDispatcher()->dispatchTouches(phase, {second.get()});
    };
    const engine::Vec2 mid = layer()->cellCenter(10, 8);
    const engine::Vec2 cellUnder = (mid - s->scroll) / (s->zoom * EditorLayer::kCell);
    touch(engine::TouchPhase::BEGAN, mid - engine::Vec2(60, 0));
    EXPECT_EQ(piece().nodes.size(), nodes + 1) << "one finger places";
    other(engine::TouchPhase::BEGAN, mid + engine::Vec2(60, 0));
    EXPECT_EQ(piece().nodes.size(), nodes) << "a second finger makes it a pinch";
    EXPECT_FALSE(s->document.canRedo());

    // Fingers twice as far apart: twice the zoom, the same cell between them.
    for (float d = 70; d <= 120; d += 10) {
        touch(engine::TouchPhase::MOVED, mid - engine::Vec2(d, 0));
        other(engine::TouchPhase::MOVED, mid + engine::Vec2(d, 0));
    }
    EXPECT_NEAR(s->zoom, std::min(zoom * 2, EditorLayer::kMaxZoom), 0.01f);
    const engine::Vec2 nowUnder = (mid - s->scroll) / (s->zoom * EditorLayer::kCell);
    EXPECT_NEAR(nowUnder.x, cellUnder.x, 0.05f);
    EXPECT_NEAR(nowUnder.y, cellUnder.y, 0.05f);

    // Both fingers sliding left, one after the other: the piece goes with them.
    const float sliding = s->zoom;
    for (float step = 10; step <= 100; step += 10) {
        touch(engine::TouchPhase::MOVED, mid - engine::Vec2(120 + step, 0));
        other(engine::TouchPhase::MOVED, mid + engine::Vec2(120 - step, 0));
    }
    const engine::Vec2 left = mid - engine::Vec2(100, 0);
    const engine::Vec2 slid = (left - s->scroll) / (s->zoom * EditorLayer::kCell);
    EXPECT_NEAR(slid.x, cellUnder.x, 0.05f);
    EXPECT_NEAR(slid.y, cellUnder.y, 0.05f);
    EXPECT_NEAR(s->zoom, sliding, 0.01f);
    touch(engine::TouchPhase::ENDED, mid - engine::Vec2(220, 0));
    other(engine::TouchPhase::ENDED, mid + engine::Vec2(20, 0));
    frames(1);
    EXPECT_EQ(piece().nodes.size(), nodes) << "lifting the fingers places nothing";

    // Pinching in stops at the smallest zoom.
    touch(engine::TouchPhase::BEGAN, mid - engine::Vec2(300, 0));
    other(engine::TouchPhase::BEGAN, mid + engine::Vec2(300, 0));
    touch(engine::TouchPhase::MOVED, mid - engine::Vec2(2, 0));
    other(engine::TouchPhase::MOVED, mid + engine::Vec2(2, 0));
    EXPECT_FLOAT_EQ(s->zoom, EditorLayer::kMinZoom);
    touch(engine::TouchPhase::ENDED, mid);
    other(engine::TouchPhase::ENDED, mid);
}

TEST_F(EditorTest, WheelScrollsAndCtrlWheelZoomsAroundThePointer) {
    open();
    EditorSession* s = EditorSession::getInstance();
    auto* dispatcher = director()->getEventDispatcher();
    const engine::Vec2 at = layer()->cellCenter(8, 6);
    const engine::Vec2 scroll = s->scroll;
    const float zoom = s->zoom;

    dispatcher->dispatchMouseScroll(at, 0, -1);  // a notch towards the player: further down the piece
    EXPECT_GT(s->scroll.y, scroll.y);
    EXPECT_EQ(s->scroll.x, scroll.x);
    dispatcher->dispatchMouseScroll(at, 0, 1);
    EXPECT_EQ(s->scroll, scroll);
    dispatcher->dispatchMouseScroll(at, 0, -1, engine::EventMouse::SHIFT);  // Shift: across, on to the right
    EXPECT_LT(s->scroll.x, scroll.x);
    dispatcher->dispatchMouseScroll(at, 1.5f, 0);  // a sideways wheel or a touchpad
    EXPECT_LT(s->scroll.x, scroll.x - 60);
    EXPECT_EQ(s->zoom, zoom);

    // Ctrl: zoom, the cell under the pointer staying under it.
    const engine::Vec2 under = (at - s->scroll) / (s->zoom * EditorLayer::kCell);
    dispatcher->dispatchMouseScroll(at, 0, 2, engine::EventMouse::CTRL);
    EXPECT_GT(s->zoom, zoom);
    const engine::Vec2 still = (at - s->scroll) / (s->zoom * EditorLayer::kCell);
    EXPECT_NEAR(still.x, under.x, 0.01f);
    EXPECT_NEAR(still.y, under.y, 0.01f);
    for (int i = 0; i < 30; ++i) dispatcher->dispatchMouseScroll(at, 0, -1, engine::EventMouse::CTRL);
    EXPECT_FLOAT_EQ(s->zoom, EditorLayer::kMinZoom);

    // Wheeled far away, the piece still shows a strip at the edge.
    const engine::Size win = director()->getWinSize();
    for (int i = 0; i < 200; ++i) dispatcher->dispatchMouseScroll(at, 0, -1);
    EXPECT_LT(layer()->cellCenter(0, 0).y, win.height - EditorLayer::kBarHeight);
    for (int i = 0; i < 200; ++i) dispatcher->dispatchMouseScroll(at, -1, 0);
    EXPECT_LT(layer()->cellCenter(0, 0).x, win.width);
    for (int i = 0; i < 400; ++i) dispatcher->dispatchMouseScroll(at, 1, 1);
    EXPECT_GT(layer()->cellCenter(piece().columns - 1, piece().rows - 1).x, EditorLayer::kPaletteWidth);
    EXPECT_GT(layer()->cellCenter(piece().columns - 1, piece().rows - 1).y, EditorLayer::kStatusHeight);

    // Over the palette or under a dialog the piece stays still.
    const engine::Vec2 before = s->scroll;
    dispatcher->dispatchMouseScroll(layer()->buttonCenter("editor_group_next"), 0, -3);
    EXPECT_EQ(s->scroll, before);
    tapButton("editor_menu_file");
    tapButton("editor_open");
    ASSERT_TRUE(layer()->isDialogOpen());
    dispatcher->dispatchMouseScroll(engine::Vec2(600, 400), 0, -3, engine::EventMouse::CTRL);
    EXPECT_EQ(s->scroll, before);
    EXPECT_FLOAT_EQ(s->zoom, EditorLayer::kMinZoom);
}

TEST_F(EditorTest, MenusHoldTheRarerCommandsForTouchKeysAndGamepad) {
    open();
    EXPECT_EQ(layer()->buttonCenter("editor_save"), engine::Vec2(-1, -1)) << "in the file menu, not on the bar";
    // By touch: a switch keeps the menu open, a command closes it, a touch beside it only closes it.
    tapButton("editor_menu_piece");
    ASSERT_TRUE(layer()->isMenuOpen());
    const bool grid = EditorSession::getInstance()->showGrid;
    tapButton("editor_grid");
    EXPECT_NE(EditorSession::getInstance()->showGrid, grid);
    EXPECT_TRUE(layer()->isMenuOpen());
    const size_t nodes = piece().nodes.size();
    tapCell(8, 5);  // would place a block with the menu shut
    EXPECT_FALSE(layer()->isMenuOpen());
    EXPECT_EQ(piece().nodes.size(), nodes);
    tapButton("editor_menu_piece");
    tapButton("editor_map");
    EXPECT_EQ(piece().map, 1);
    tapButton("editor_undo");  // the bar is shut off while the menu is open
    EXPECT_EQ(piece().map, 1);
    EXPECT_FALSE(layer()->isMenuOpen());

    // By keys: open, across to the other menu, down, choose.
    key(engine::KeyCode::TAB);
    ASSERT_TRUE(layer()->isMenuOpen());
    EXPECT_GE(layer()->buttonCenter("editor_saveas").x, 0);
    key(engine::KeyCode::RIGHT_ARROW);
    EXPECT_GE(layer()->buttonCenter("editor_bosspiece").x, 0);
    key(engine::KeyCode::DOWN_ARROW);
    key(engine::KeyCode::SPACE);
    EXPECT_TRUE(piece().boss);
    key(engine::KeyCode::BACK);
    EXPECT_FALSE(layer()->isMenuOpen());
    ASSERT_NE(layer(), nullptr) << "Back closed the menu, it did not leave";
    key(engine::KeyCode::TAB);
    key(engine::KeyCode::UP_ARROW);  // round to the last: save as
    key(engine::KeyCode::ENTER);
    EXPECT_FALSE(layer()->isMenuOpen());
    EXPECT_TRUE(layer()->isDialogOpen());
}

TEST_F(EditorTest, TheOpenDialogReachesEveryPieceByKeys) {
    EditorDocument doc;
    doc.reset(0);
    for (int i = 0; i < 10; ++i) {
        doc.setSize(20 + i, 10);
        ASSERT_TRUE(EditorFiles::save("p0" + std::to_string(i), doc.getPiece()));
    }
    open();
    auto openByKeys = [this] {
        key(engine::KeyCode::TAB);
        key(engine::KeyCode::DOWN_ARROW);  // the file menu's second: open
        key(engine::KeyCode::ENTER);
        ASSERT_TRUE(layer()->isDialogOpen());
    };
    openByKeys();
    // The player's pieces first: down twice, a page on (8 a page, so the last), open.
    key(engine::KeyCode::DOWN_ARROW);
    key(engine::KeyCode::DOWN_ARROW);
    key(engine::KeyCode::RIGHT_ARROW);
    EXPECT_GE(layer()->buttonCenter("open:p09").x, 0) << "the second page shows";
    key(engine::KeyCode::ENTER);
    EXPECT_FALSE(layer()->isDialogOpen());
    EXPECT_EQ(EditorSession::getInstance()->document.getName(), "p09");
    EXPECT_EQ(piece().columns, 29);

    // Across to the game's pieces: the second piece of map 1 opens as an unnamed copy.
    openByKeys();
    key(engine::KeyCode::J);
    key(engine::KeyCode::RIGHT_ARROW);
    key(engine::KeyCode::SPACE);
    EXPECT_FALSE(layer()->isDialogOpen());
    EXPECT_TRUE(EditorSession::getInstance()->document.getName().empty());
    EXPECT_GT(piece().nodes.size(), 40u);

    // Touch turns the page as before, the keys' choice along with it.
    openByKeys();
    tapButton("open_next");
    EXPECT_GE(layer()->buttonCenter("open:p08").x, 0);
    EXPECT_EQ(layer()->buttonCenter("open:p00"), engine::Vec2(-1, -1));
    tapButton("open_prev");
    EXPECT_GE(layer()->buttonCenter("open:p00").x, 0);
    key(engine::KeyCode::BACK);
    EXPECT_FALSE(layer()->isDialogOpen());
}

// The pad's buttons reach the editor as its own, not as the focus's keys of a
// menu screen, and each press acts once.
TEST_F(EditorTest, AGamepadDrivesTheEditorWithItsOwnButtons) {
    open();
    FocusGroup::ensureListening();  // the game's pad-to-keys listener is there, as in the game
    auto pad = [](int button) {
        director()->getEventDispatcher()->dispatchKey(button, true);
        director()->getEventDispatcher()->dispatchKey(button, false);
        frames(1);
    };
    using K = engine::KeyCode;
    EditorSession* s = EditorSession::getInstance();
    while (s->group != static_cast<int>(EditorPalette::Group::ENEMY)) pad(K::PAD_RIGHT_SHOULDER);
    const int first = s->item;
    pad(K::PAD_X);
    pad(K::PAD_X);
    pad(K::PAD_LEFT_SHOULDER);
    pad(K::PAD_RIGHT_SHOULDER);  // back to the enemies, on the first
    EXPECT_EQ(s->item, first);
    pad(K::PAD_X);
    EXPECT_NE(s->item, first);
    const int second = s->item;
    // To cell (5, 1) with the cross and the stick, A places.
    s->cursorX = 2;
    s->cursorY = 2;
    pad(K::PAD_RIGHT);
    pad(K::PAD_STICK_RIGHT);
    pad(K::PAD_RIGHT);
    pad(K::PAD_DOWN);
    pad(K::PAD_A);
    ASSERT_EQ(count(NODE_ENEMY), 1);
    const int placed = s->document.nodeAt(5.5, 1.5);
    ASSERT_GE(placed, 0);
    EXPECT_EQ(piece().nodes[static_cast<size_t>(placed)].id, palette().getItems()[static_cast<size_t>(second)].node.id);
    // The triggers undo and redo.
    pad(K::PAD_LEFT_TRIGGER);
    EXPECT_EQ(count(NODE_ENEMY), 0);
    pad(K::PAD_RIGHT_TRIGGER);
    EXPECT_EQ(count(NODE_ENEMY), 1);
    // Y opens the menus, B closes them and stays; B on the piece changes the tool.
    pad(K::PAD_Y);
    EXPECT_TRUE(layer()->isMenuOpen());
    pad(K::PAD_B);
    EXPECT_FALSE(layer()->isMenuOpen());
    ASSERT_NE(layer(), nullptr);
    pad(K::PAD_B);
    EXPECT_EQ(s->tool, EditorSession::Tool::ERASE);
    // Start plays the piece.
    pad(K::PAD_START);
    frames(2);
    EXPECT_NE(dynamic_cast<GameScene*>(director()->getRunningScene()), nullptr);
}

// Every caption of the bar and its menus readable at 1024x768: none shrinks
// much, none leaves the screen or runs into the next.
TEST_F(EditorTest, BarCaptionsFitInEveryLanguage) {
    const std::vector<std::string> bar = {"editor_back", "editor_menu_file", "editor_menu_piece", "editor_undo",
                                          "editor_redo", "editor_select", "editor_erase", "editor_pan",
                                          "editor_zoomout", "editor_zoomin", "editor_play"};
    const std::vector<std::string> menus = {"editor_new", "editor_open", "editor_save", "editor_saveas",
                                            "editor_map", "editor_bosspiece", "editor_grid", "editor_reach"};
    for (const char* lang : {"en", "zh", "ru", "fr", "ja", "ko"}) {
        SCOPED_TRACE(lang);
        engine::setCurrentLanguageOverride(lang);
        QZTextManager::getInstance()->loadQZStringData();
        director()->reset();
        open();
        ASSERT_NE(layer(), nullptr);
        float right = 0;
        for (const std::string& id : bar) {
            const engine::Rect r = layer()->buttonRect(id);
            EXPECT_GE(r.getMinX(), right) << id;
            right = r.getMaxX();
            EXPECT_GE(layer()->captionScale(id), 0.9f) << id;
        }
        EXPECT_LE(right, director()->getWinSize().width);
        tapButton("editor_menu_file");
        key(engine::KeyCode::RIGHT_ARROW);  // both menus: the piece menu now
        for (const std::string& id : menus) {
            if (layer()->captionScale(id) == 0) {
                key(engine::KeyCode::RIGHT_ARROW);
            }
            EXPECT_GE(layer()->captionScale(id), 0.9f) << id;
        }
    }
}

// The name field by keys: Backspace takes letters and never the dialog, Escape
// closes it, '-' and '_' are typed; letters typed on just after it closed are
// not commands.
TEST_F(EditorTest, TheNameFieldTakesItsKeysAndLettersRestAfterIt) {
    open();
    key(engine::KeyCode::TAB);
    key(engine::KeyCode::UP_ARROW);  // save as
    key(engine::KeyCode::ENTER);
    ASSERT_TRUE(layer()->isDialogOpen());
    ASSERT_EQ(layer()->getNameEntry(), "level_1");
    for (int i = 0; i < 10; ++i) backspace();  // more than there are letters
    ASSERT_NE(layer(), nullptr) << "Backspace closed the dialog, and then left the editor";
    ASSERT_TRUE(layer()->isDialogOpen()) << "Backspace on an empty name closed the dialog";
    EXPECT_EQ(layer()->getNameEntry(), "");
    typeName("my-hill_2");
    EXPECT_EQ(layer()->getNameEntry(), "my-hill_2");
    key(engine::KeyCode::ENTER);
    EXPECT_FALSE(layer()->isDialogOpen());
    EXPECT_TRUE(fu->isFileExist(EditorFiles::pathOf("my-hill_2")));
    EXPECT_EQ(layer()->getLastNotice(), "editor_saved");

    // Typed on at once: "b" would make it a boss piece, "n" a new piece.
    const bool boss = piece().boss;
    key(engine::KeyCode::B);
    key(engine::KeyCode::N);
    EXPECT_EQ(piece().boss, boss) << "a letter after the name acted as a command";
    EXPECT_EQ(EditorSession::getInstance()->document.getName(), "my-hill_2");
    frames(60);
    key(engine::KeyCode::B);
    EXPECT_NE(piece().boss, boss) << "a moment later the letters are commands again";

    // Escape (Back without Backspace's letter) closes the field, the name as it was.
    tapButton("editor_menu_file");
    tapButton("editor_saveas");
    ASSERT_TRUE(layer()->isDialogOpen());
    key(engine::KeyCode::BACK);
    EXPECT_FALSE(layer()->isDialogOpen());
    ASSERT_NE(layer(), nullptr) << "Escape closed the field, it did not leave";

    // A gamepad: left takes a letter, B closes the field.
    frames(60);
    tapButton("editor_menu_file");
    tapButton("editor_saveas");
    ASSERT_TRUE(layer()->isDialogOpen());
    const size_t letters = layer()->getNameEntry().size();
    key(engine::KeyCode::PAD_LEFT);
    EXPECT_EQ(layer()->getNameEntry().size(), letters - 1);
    key(engine::KeyCode::PAD_B);
    EXPECT_FALSE(layer()->isDialogOpen());
    ASSERT_NE(layer(), nullptr);
}

// A dialog holds the screen: the bar round it waits until it closes (a Play
// or New pressed under the name box used to act behind it).
TEST_F(EditorTest, AnOpenDialogLeavesTheBarAlone) {
    open();
    for (const char* dialog : {"editor_saveas", "editor_open"}) {
        SCOPED_TRACE(dialog);
        tapButton("editor_menu_file");
        tapButton(dialog);
        ASSERT_TRUE(layer()->isDialogOpen());
        const bool grid = EditorSession::getInstance()->showGrid;
        for (const char* bar : {"editor_grid", "editor_play", "editor_back"}) {
            SCOPED_TRACE(bar);
            const engine::Vec2 at = layer()->buttonCenter(bar);
            if (at.x < 0) continue;  // hidden under the dialog: nothing to press
            tap(at);
            ASSERT_NE(layer(), nullptr) << "the editor was left behind the dialog";
            EXPECT_TRUE(layer()->isDialogOpen());
        }
        EXPECT_EQ(EditorSession::getInstance()->showGrid, grid);
        key(engine::KeyCode::BACK);
        ASSERT_NE(layer(), nullptr);
        EXPECT_FALSE(layer()->isDialogOpen());
        frames(60);
    }
}

// A phone's keyboard types into the device's own field: the name box opens
// it, takes what it holds as a name may be, puts it right where it refused a
// letter, follows keys typed meanwhile, and closes it with the dialog.
TEST_F(EditorTest, ThePhonesKeyboardTypesTheName) {
    std::vector<std::string> shown;
    int hidden = 0;
    engine::TextEntry::setSource({[&](const std::string& text) { shown.push_back(text); }, [&] { ++hidden; }});
    open();
    tapButton("editor_menu_file");
    tapButton("editor_saveas");
    ASSERT_TRUE(layer()->isDialogOpen());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "level_1") << "the field opens holding the name";
    engine::TextEntry::textChanged("My Hill 2!");
    EXPECT_EQ(layer()->getNameEntry(), "my_hill_2");
    EXPECT_EQ(shown.back(), "my_hill_2") << "the field shows the name as taken";
    engine::TextEntry::textChanged(std::string(40, 'a'));
    EXPECT_EQ(layer()->getNameEntry().size(), EditorFiles::kMaxNameLength);
    backspace();
    EXPECT_EQ(shown.back(), layer()->getNameEntry()) << "a key's change reaches the field";
    key(engine::KeyCode::BACK);
    EXPECT_FALSE(layer()->isDialogOpen());
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(engine::TextEntry::isActive());
    engine::TextEntry::textChanged("late");
    EXPECT_NE(layer()->getNameEntry(), "late") << "a closed field changes nothing";
    engine::TextEntry::setSource({});
}

// Every one-letter command says on the screen what it did.
TEST_F(EditorTest, OneLetterCommandsSayWhatTheyDid) {
    open();
    EditorSession* s = EditorSession::getInstance();
    const auto onOff = [](const char* caption, bool on) { return say(caption) + ": " + say(on ? "editor_yes" : "editor_no"); };
    struct Case {
        int key;
        std::function<std::string()> expected;  // read after the key
    };
    const std::vector<Case> cases = {
        {engine::KeyCode::N, [] { return say("editor_new"); }},  // nothing to lose yet: no question
        {engine::KeyCode::NUM_2, [&] { return say(("editor_group_" + std::to_string(s->group)).c_str()); }},
        {engine::KeyCode::J, [] { return "3x1"; }},  // the big blocks' second
        {engine::KeyCode::K, [] { return say("editor_erase"); }},
        {engine::KeyCode::G, [&] { return onOff("editor_grid", s->showGrid); }},
        {engine::KeyCode::R, [&] { return onOff("editor_reach", s->showReach); }},
        {engine::KeyCode::B, [&] { return onOff("editor_bosspiece", piece().boss); }},
        {engine::KeyCode::Q, [] { return say("editor_zoomout"); }},
        {engine::KeyCode::E, [] { return say("editor_zoomin"); }},
        {engine::KeyCode::Z, [] { return say("editor_undo"); }},
        {engine::KeyCode::Y, [] { return say("editor_redo"); }},
        {engine::KeyCode::M, [] {
             std::string map = say("editor_map");
             return map.replace(map.find("%d"), 2, "2");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        key(c.key);
        const std::string shown = layer()->getFlash();
        EXPECT_FALSE(shown.empty()) << "acted silently";
        EXPECT_EQ(shown, c.expected());
        EXPECT_TRUE(shows(shown)) << "not on the screen";
    }
    frames(150);
    EXPECT_EQ(layer()->getFlash(), "") << "the line goes away";
}

// The palette and the property panel call enemies and bosses by their names,
// and signposts on the piece read in the player's language.
TEST_F(EditorTest, ThePaletteNamesEnemiesAndSignpostsSpeakThePlayersLanguage) {
    for (const char* lang : {"en", "zh", "ru", "fr", "ja", "ko"}) {
        SCOPED_TRACE(lang);
        engine::setCurrentLanguageOverride(lang);
        QZTextManager::getInstance()->loadQZStringData();
        for (int map = 0; map < kMapCount; ++map) {
            std::vector<int> ids = levels::mapBosses(map);
            for (int id : levels::mapEnemyIds(map)) ids.push_back(id);
            for (int id : ids) {
                const std::string key = "npc_name_" + std::to_string(id);
                const std::string name = say(key.c_str());
                EXPECT_FALSE(name.empty() || name == key || name == std::to_string(id)) << id;
            }
        }
        director()->reset();
        EditorSession::releaseInstance();
        EditorSession* s = EditorSession::getInstance();
        s->group = static_cast<int>(EditorPalette::Group::ENEMY);
        // The map's signpost (the decoration with a blank board) on the piece.
        const EditorPalette palette(0);
        for (const EditorPalette::Item& item : palette.getItems())
            if (item.group == EditorPalette::Group::DECORATION && item.picture == "m0_deco_7.png")
                s->document.add(EditorPalette::place(item, 3, 1));
        open();
        ASSERT_NE(layer(), nullptr);
        EXPECT_TRUE(shows(say("npc_name_11000"))) << "the beetle by its name";
        EXPECT_FALSE(shows("11000"));
        const bool named = shows(say("map_name_0"));
        EXPECT_EQ(named, std::string(lang) != "zh") << "the signpost's board (Chinese reads the painted one)";
        // Picked, the panel names it too.
        pick(EditorPalette::Group::BOSS, 20001, NODE_BOSS);
        tapCell(20, 1);
        tapButton("editor_select");
        tapCell(20, 1);
        EXPECT_TRUE(shows(say("npc_name_20001")));
        EXPECT_FALSE(shows("20001"));
        EXPECT_TRUE(shows(say("editor_key_row"))) << "the panel's keys";
        tapCell(10, 8);  // nothing there: the palette's keys
        EXPECT_TRUE(shows(say("editor_key_item")));
        EXPECT_TRUE(shows(say("editor_key_group")));
    }
    engine::setCurrentLanguageOverride("en");
    QZTextManager::getInstance()->loadQZStringData();
}

// Save never writes over another of the player's pieces unasked: a file
// opened from elsewhere takes a free name, "Save as" to a taken name asks.
TEST_F(EditorTest, SavingNeverReplacesAnotherPieceUnasked) {
    EditorDocument mine;
    mine.reset(0);
    mine.setSize(30, 10);
    ASSERT_TRUE(EditorFiles::save("castle", mine.getPiece()));
    const std::string own = data.read("levels/castle.qzmap");
    ASSERT_FALSE(own.empty());
    EditorDocument theirs;
    theirs.reset(0);
    theirs.setSize(25, 12);
    data.write("downloads/castle.qzmap", levels::toJson(theirs.getPiece()));

    // --edit downloads/castle.qzmap
    EditorSession::getInstance()->pendingOpen = data.file("downloads/castle.qzmap");
    open();
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(piece().columns, 25);
    EXPECT_EQ(EditorSession::getInstance()->document.getName(), "castle_2");
    key(engine::KeyCode::S);
    EXPECT_EQ(data.read("levels/castle.qzmap"), own) << "Save wrote over the player's castle";
    EXPECT_TRUE(fu->isFileExist(EditorFiles::pathOf("castle_2")));
    EXPECT_EQ(onStage<PromptLayer>(), nullptr) << "a free name needs no question";

    // Save as "castle": asked; Back (no) keeps the player's file and the name.
    frames(60);
    tapButton("editor_menu_file");
    tapButton("editor_saveas");
    for (int i = 0; i < 2; ++i) backspace();
    key(engine::KeyCode::ENTER);
    PromptLayer* ask = onStage<PromptLayer>();
    ASSERT_NE(ask, nullptr) << "no question before replacing castle";
    EXPECT_NE(ask->getContent().find("castle"), std::string::npos);
    key(engine::KeyCode::BACK);
    frames(30);
    EXPECT_EQ(data.read("levels/castle.qzmap"), own);
    EXPECT_EQ(EditorSession::getInstance()->document.getName(), "castle_2");

    // Asked again and answered yes: replaced, and from then on it is this piece's file.
    tapButton("editor_menu_file");
    tapButton("editor_saveas");
    for (int i = 0; i < 2; ++i) backspace();
    key(engine::KeyCode::ENTER);
    ask = onStage<PromptLayer>();
    ASSERT_NE(ask, nullptr);
    ask->onOK(nullptr);
    frames(30);
    EXPECT_NE(data.read("levels/castle.qzmap"), own);
    EXPECT_EQ(EditorFiles::openName("castle").piece.columns, 25);
    EXPECT_EQ(EditorSession::getInstance()->document.getName(), "castle");
    frames(60);
    key(engine::KeyCode::S);
    EXPECT_EQ(onStage<PromptLayer>(), nullptr) << "its own file is saved without a question";

    // The player's own piece, opened by name or by its path, saves over itself at once.
    for (const std::string& open : {std::string("castle"), data.file("levels/castle.qzmap")}) {
        SCOPED_TRACE(open);
        director()->reset();
        EditorSession::releaseInstance();
        EditorSession::getInstance()->pendingOpen = open;
        this->open();
        EXPECT_EQ(EditorSession::getInstance()->document.getName(), "castle");
        key(engine::KeyCode::S);
        EXPECT_EQ(onStage<PromptLayer>(), nullptr);
        EXPECT_EQ(layer()->getLastNotice(), "editor_saved");
    }
}

// The chapter map's "my levels" row: a button for each map the saved pieces
// use, playing that map's pieces in name order; damaged files only counted.
TEST_F(EditorTest, MyLevelsRowPlaysThePlayersPiecesOfEachMapInOrder) {
    QZTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    auto chapterRow = []() -> engine::Node* {
        GameLogic::getInstance()->gotoSceneById(SCENE_CHAPTER);
        frames(1);
        auto* scene = dynamic_cast<ChapterScene*>(director()->getRunningScene());
        if (!scene || !scene->getChapterLayer()) return nullptr;
        std::function<engine::Node*(engine::Node*)> find = [&](engine::Node* n) -> engine::Node* {
            if (n->getName() == kMyLevelsRowName) return n;
            for (engine::Node* child : n->getChildren())
                if (engine::Node* hit = find(child)) return hit;
            return nullptr;
        };
        return find(scene->getChapterLayer());
    };
    EXPECT_EQ(chapterRow(), nullptr) << "no row before the player saved a piece";

    EditorDocument doc;
    doc.reset(0);
    ASSERT_TRUE(EditorFiles::save("b_second", doc.getPiece()));
    doc.setSize(24, 12);
    ASSERT_TRUE(EditorFiles::save("a_first", doc.getPiece()));
    doc.reset(2);
    ASSERT_TRUE(EditorFiles::save("water", doc.getPiece()));
    data.write("levels/broken.qzmap", "{\"grid_count_x\": 20, \"layers\": [");
    // A friend's piece nested 200,000 deep: its parse once overflowed the stack.
    data.write("levels/deep.qzmap", std::string(200000, '['));

    engine::Node* row = chapterRow();
    ASSERT_NE(row, nullptr);
    std::vector<engine::MenuItem*> buttons;
    engine::MenuItem* damaged = nullptr;
    for (engine::Node* child : row->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (item && item->getName() == kMyLevelsDamagedName) damaged = item;
        else if (item) buttons.push_back(item);
    }
    ASSERT_EQ(buttons.size(), 2u) << "maps 1 and 3";
    ASSERT_NE(damaged, nullptr) << "the damaged pieces are shown";
    EXPECT_FALSE(damaged->isEnabled()) << "and never opened";
    std::function<bool(engine::Node*, const std::string&)> shows = [&](engine::Node* n, const std::string& text) {
        if (auto* label = dynamic_cast<engine::Label*>(n); label && label->getString() == text) return true;
        for (engine::Node* child : n->getChildren())
            if (shows(child, text)) return true;
        return false;
    };
    EXPECT_TRUE(shows(damaged, "2")) << "both of them";
    EXPECT_LT(buttons[0]->getPosition().x, buttons[1]->getPosition().x);

    const engine::Vec2 at = buttons[0]->convertToWorldSpace(
        engine::Vec2(buttons[0]->getContentSize().width / 2, buttons[0]->getContentSize().height / 2));
    tap(at);
    frames(3);
    ASSERT_TRUE(CustomRun::getInstance()->isActive());
    EXPECT_EQ(CustomRun::getInstance()->getOrigin(), CustomRun::Origin::MY_LEVELS);
    EXPECT_EQ(CustomRun::getInstance()->getMapIndex(), 0);
    EXPECT_EQ(CustomRun::getInstance()->getFiles(),
              (std::vector<std::string>{EditorFiles::pathOf("a_first"), EditorFiles::pathOf("b_second")}));
    ASSERT_NE(dynamic_cast<GameScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(GameMapHandler::getInstance()->pieceCount(), 2);
}

TEST(EditorFiles, NamesNeverLeaveTheFolder) {
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {{"level_1", true}, {"My-Castle", true}, {"", false}, {"..", false}, {"../x", false},
                          {"a/b", false}, {"a\\b", false}, {".play", false}, {"-rf", false}, {"dot.name", false},
                          {"abcdefghijklmnopqrstuvwxy", false}, {"\xe5\xa4\xa9", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(EditorFiles::isValidName(c.name), c.ok) << c.name;
        EXPECT_EQ(EditorFiles::pathOf(c.name).empty(), !c.ok) << c.name;
    }
    EXPECT_EQ(EditorFiles::nameFromPath("/some/where/My level.qzmap"), "My_level");
    EXPECT_EQ(EditorFiles::nameFromPath("../../--etc.qzmap"), "etc");
}

// The autopilot wins a piece the editor saved, headless through the play scene.
TEST(EditorAutoplay, WinsASavedPiece) {
    TempDir data;
    engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
    engine::FileUtils::getInstance()->setWritablePath(data.path() + "/");
    EditorDocument doc;
    doc.reset(0);
    const EditorPalette palette(0);
    for (const EditorPalette::Item& item : palette.getItems()) {
        if (item.group == EditorPalette::Group::ENEMY && item.node.id == 11000) {
            doc.add(EditorPalette::place(item, 8, 1));
            doc.add(EditorPalette::place(item, 22, 1));
        }
        if (item.group == EditorPalette::Group::BLOCK && item.node.type == NODE_PRIZE_BLOCK) doc.add(EditorPalette::place(item, 5, 4));
        if (item.group == EditorPalette::Group::BOARD && item.node.type == NODE_BOARD && item.node.frame.find("_2.") != std::string::npos)
            doc.add(EditorPalette::place(item, 14, 3));
    }
    doc.remove(doc.nodesIn(15, 0, 17, 1));  // a gap of two
    ASSERT_TRUE(EditorFiles::save("walk", doc.getPiece()));
    const std::string file = EditorFiles::pathOf("walk");
    engine::FileUtils::getInstance()->setWritablePath("");
    EXPECT_EQ(runAutoplayPieces(0, {file}, 1), 0);
}

}  // namespace

// Share puts a link in the clipboard; Paste link (or --edit LINK) opens it as
// a piece of no name that is written only when the player keeps it, under a
// name no piece has; a damaged link changes nothing.
TEST_F(EditorTest, ASharedLinkOpensAsAPieceKeptOnlyByChoiceUnderAFreeName) {
    EditorDocument mine;
    mine.reset(0);
    mine.setSize(30, 10);
    ASSERT_TRUE(EditorFiles::save("shared", mine.getPiece()));
    const std::string own = data.read("levels/shared.qzmap");

    open();
    tapButton("editor_menu_piece");
    tapButton("editor_map");  // map 2
    tapCell(8, 5);
    const std::string made = levels::toJson(piece());
    tapButton("editor_menu_file");
    tapButton("editor_share");
    EXPECT_EQ(layer()->getLastNotice(), "editor_shared");
    EXPECT_EQ(layer()->getFlash(), say("editor_shared"));
    const std::string link = engine::Clipboard::getText();
    EXPECT_EQ(link, layer()->getLastLink());
    ASSERT_EQ(link.rfind(PieceLink::kMarker, 0), 0u);

    // A damaged link in the clipboard: a message, the piece as it was, nothing written.
    const std::vector<std::string> before = EditorFiles::listNames();
    engine::Clipboard::setText(link.substr(0, link.size() - 9));
    tapButton("editor_menu_file");
    tapButton("editor_paste_link");
    if (PromptLayer* ask = onStage<PromptLayer>(); ask && layer()->getLastNotice() != "editor_err_link") {
        ask->onOK(nullptr);  // the unsaved piece may go
        frames(30);
    }
    EXPECT_EQ(layer()->getLastNotice(), "editor_err_link");
    EXPECT_EQ(levels::toJson(piece()), made);
    if (PromptLayer* shown = onStage<PromptLayer>()) shown->onOK(nullptr);
    frames(30);

    // The whole link, as a page's address: the piece, unnamed, offered to keep.
    director()->reset();
    EditorSession::releaseInstance();
    engine::Clipboard::setText("https://example.org/play/" + link + "\n");
    open();
    tapButton("editor_menu_file");
    tapButton("editor_paste_link");
    EXPECT_EQ(levels::toJson(piece()), made);
    EXPECT_EQ(piece().map, 1);
    EXPECT_TRUE(EditorSession::getInstance()->document.getName().empty());
    EXPECT_EQ(EditorFiles::listNames(), before) << "nothing written before the player keeps it";
    ASSERT_GE(layer()->buttonCenter("editor_keep").x, 0);
    ASSERT_GE(layer()->buttonCenter("editor_play").x, 0);
    tapButton("editor_keep");
    EXPECT_EQ(layer()->getLastNotice(), "editor_kept");
    EXPECT_EQ(data.read("levels/shared.qzmap"), own) << "kept over the player's own piece";
    EXPECT_EQ(levels::toJson(EditorFiles::openName("shared_2").piece), made);
    EXPECT_EQ(EditorSession::getInstance()->document.getName(), "shared_2");
    EXPECT_LT(layer()->buttonCenter("editor_keep").x, 0) << "kept: the button goes";

    // --edit LINK: the same, with a word on what the player can do.
    director()->reset();
    EditorSession::releaseInstance();
    EditorSession::getInstance()->pendingOpen = link;
    open();
    EXPECT_EQ(levels::toJson(piece()), made);
    EXPECT_EQ(layer()->getLastNotice(), "editor_link_opened");
    EXPECT_GE(layer()->buttonCenter("editor_keep").x, 0);
    EXPECT_EQ(EditorFiles::listNames().size(), before.size() + 1);
}
