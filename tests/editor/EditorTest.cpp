#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/TempDir.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/Language.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/UserDefault.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorLayer.h"
#include "game/editor/EditorPalette.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSession.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/level/LevelCatalog.h"
#include "game/level/QZMapReader.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/ui/game/BlurBgLayer.h"
#include "tools/autopilot/Autopilot.h"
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
        engine::UserDefault::resetInstance();
        engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
        GameData::releaseInstance();
        InGameData::releaseInstance();
        engine::setCurrentLanguageOverride("en");
        QZTextManager::getInstance()->loadQZStringData();
        EditorSession::releaseInstance();
        director()->reset();
    }
    void TearDown() override {
        director()->reset();
        CustomRun::getInstance()->end();
        BlurBgLayer::releaseInstance();
        GameLogic::getInstance()->releaseGameScene();
        engine::AutoreleasePool::getInstance().clear();
        EditorSession::releaseInstance();
        QZTextureManager::releaseInstance();
        GameData::releaseInstance();
        InGameData::releaseInstance();
        engine::UserDefault::resetInstance();
        engine::setCurrentLanguageOverride("");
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
    void key(int code) {
        director()->getEventDispatcher()->dispatchKey(code, true);
        director()->getEventDispatcher()->dispatchKey(code, false);
        frames(1);
    }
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
    tapButton("editor_saveas");
    ASSERT_TRUE(layer()->isDialogOpen());
    EXPECT_EQ(layer()->getNameEntry(), "level_1");
    key(engine::KeyCode::BACK);  // takes the last letter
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
