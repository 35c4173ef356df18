#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/editor/EditorCommand.h"
#include "game/editor/EditorPalette.h"
#include "game/editor/EditorSession.h"
#include "game/level/LevelPiece.h"
#include "game/level/NodeType.h"

// The piece's changes as commands on a session, without a screen: what each
// does, and that undo and redo give back the very piece (as it is saved).
namespace {

class EditorCommandTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void fresh() {
        EditorSession::releaseInstance();
        s = EditorSession::getInstance();
        s->document.reset(0);
    }
    void TearDown() override { EditorSession::releaseInstance(); }

    static const EditorPalette::Item& firstOf(EditorPalette::Group group) {
        static const EditorPalette palette(0);
        for (const EditorPalette::Item& item : palette.getItems())
            if (item.group == group) return item;
        return palette.getItems().front();
    }
    static levels::Node placed(EditorPalette::Group group, int c, int r) { return EditorPalette::place(firstOf(group), c, r); }
    std::string saved() const { return levels::toJson(s->document.getPiece()); }
    int count(int type) const {
        int n = 0;
        for (const levels::Node& node : s->document.getPiece().nodes) n += node.type == type;
        return n;
    }
    int indexAt(int c, int r) const { return s->document.nodeAt(c + 0.5, r + 0.5); }

    EditorSession* s = nullptr;
};

// Each command on a piece with an enemy and a board in it: undo gives back the
// piece before it, redo the piece after it, to the byte; the selection it left
// names the nodes it should.
TEST_F(EditorCommandTest, UndoAndRedoOfEachCommandGiveBackThePieceExactly) {
    struct Case {
        const char* name;
        std::function<std::vector<int>()> select;  // the selection before the command
        std::function<std::unique_ptr<EditorCommand>()> command;
        int steps;
        std::function<void()> after;  // what the command did
    };
    const std::vector<Case> cases = {
        {"place an enemy", [] { return std::vector<int>{}; },
         [] { return std::make_unique<PlaceCommand>(placed(EditorPalette::Group::ENEMY, 8, 1)); }, 1,
         [this] { EXPECT_EQ(count(NODE_ENEMY), 2); }},
        {"place a boss (the piece becomes a boss piece)", [] { return std::vector<int>{}; },
         [] { return std::make_unique<PlaceCommand>(placed(EditorPalette::Group::BOSS, 30, 1)); }, 2,
         [this] {
             EXPECT_EQ(count(NODE_BOSS), 1);
             EXPECT_TRUE(s->document.getPiece().boss);
         }},
        {"erase a floor block", [] { return std::vector<int>{}; }, [] { return std::make_unique<EraseCommand>(12, 0); }, 1,
         [this] { EXPECT_LT(indexAt(12, 0), 0); }},
        {"erase the selection", [this] { return std::vector<int>{indexAt(4, 1), indexAt(20, 0)}; },
         [] { return std::make_unique<EraseCommand>(EraseCommand::selection()); }, 1,
         [this] {
             EXPECT_EQ(count(NODE_ENEMY), 0);
             EXPECT_LT(indexAt(20, 0), 0);
             EXPECT_TRUE(s->selection.empty());
         }},
        {"move the enemy and the board", [this] { return std::vector<int>{indexAt(4, 1), indexAt(10, 4)}; },
         [] { return std::make_unique<MoveCommand>(7, 2); }, 1,
         [this] {
             // Both moved, re-sorted by column, and the selection still names them.
             ASSERT_EQ(s->selection.size(), 2u);
             const levels::Piece& p = s->document.getPiece();
             std::vector<int> types;
             for (int i : s->selection) types.push_back(p.nodes[static_cast<size_t>(i)].type);
             EXPECT_EQ(types[0], NODE_ENEMY);
             EXPECT_TRUE(isBoardType(types[1]));
             EXPECT_EQ(p.nodes[static_cast<size_t>(s->selection[0])].x, placed(EditorPalette::Group::ENEMY, 11, 3).x);
         }},
        {"change the enemy's direction", [this] { return std::vector<int>{indexAt(4, 1)}; },
         [this] {
             levels::Node n = s->document.getPiece().nodes[static_cast<size_t>(indexAt(4, 1))];
             n.direction = 3;
             return std::make_unique<ChangeCommand>(indexAt(4, 1), n);
         },
         1, [this] {
             ASSERT_EQ(s->selection.size(), 1u);
             EXPECT_EQ(s->document.getPiece().nodes[static_cast<size_t>(s->selection[0])].direction, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        s->document.add(placed(EditorPalette::Group::ENEMY, 4, 1));
        s->document.add(placed(EditorPalette::Group::BOARD, 10, 4));
        const std::string before = saved();
        s->selection = c.select();
        const EditorCommand::Done done = c.command()->apply(*s);
        EXPECT_EQ(done.steps, c.steps);
        EXPECT_TRUE(done.shown);
        c.after();
        const std::string after = saved();
        ASSERT_NE(after, before);
        for (int i = 0; i < c.steps; ++i) UndoCommand().apply(*s);
        EXPECT_EQ(saved(), before);
        EXPECT_TRUE(s->selection.empty()) << "undo drops the selection";
        for (int i = 0; i < c.steps; ++i) RedoCommand().apply(*s);
        EXPECT_EQ(saved(), after);
        EXPECT_FALSE(s->document.canRedo());
    }
}

// What changes nothing adds no step of undo: a second node of a kind in the
// same cell, a node past the piece's edge, an empty cell erased, an empty
// selection, a property set to what it is.
TEST_F(EditorCommandTest, WhatChangesNothingAddsNoStepOfUndo) {
    const levels::Node enemy = placed(EditorPalette::Group::ENEMY, 4, 1);
    s->document.add(enemy);  // the one step of history
    const std::string before = saved();
    const int enemyAt = indexAt(4, 1);
    const std::vector<std::pair<const char*, std::function<EditorCommand::Done()>>> cases = {
        {"same kind, same cell", [&] { return PlaceCommand(enemy).apply(*s); }},
        {"a block on a block", [&] { return PlaceCommand(placed(EditorPalette::Group::BLOCK, 6, 0)).apply(*s); }},
        {"past the edge", [&] { return PlaceCommand(placed(EditorPalette::Group::ENEMY, 40, 1)).apply(*s); }},
        {"an empty cell", [&] { return EraseCommand(6, 6).apply(*s); }},
        {"an empty selection", [&] {
             s->selection.clear();
             return EraseCommand::selection().apply(*s);
         }},
        {"a property as it is", [&] { return ChangeCommand(enemyAt, enemy).apply(*s); }},
    };
    for (const auto& [name, apply] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(apply().steps, 0);
        EXPECT_EQ(saved(), before);
    }
    // The one step of history is still the enemy's.
    UndoCommand().apply(*s);
    EXPECT_EQ(count(NODE_ENEMY), 0);
    EXPECT_FALSE(s->document.canUndo());
}

}  // namespace
