#pragma once
#include <vector>

#include "game/level/LevelPiece.h"

class EditorSession;

// A change to the piece being edited. Each goes through the session's
// document, so that what it changes is undone and redone by the document's
// history, and keeps the session's selection pointing at the same nodes.
class EditorCommand {
public:
    struct Done {
        int steps = 0;        // steps of undo it added
        bool shown = false;   // the piece or the selection changed: draw them again
    };
    virtual ~EditorCommand() = default;
    virtual Done apply(EditorSession& session) const = 0;
};

// Puts a node in: one of a kind per cell, so painting over the same thing adds
// nothing; a boss makes the piece a boss piece (a second step of undo).
class PlaceCommand final : public EditorCommand {
public:
    explicit PlaceCommand(const levels::Node& node) : node_(node) {}
    Done apply(EditorSession& session) const override;

private:
    levels::Node node_;
};

// Takes out the topmost node in cell (c, r), or every selected node.
class EraseCommand final : public EditorCommand {
public:
    EraseCommand(int c, int r) : selection_(false), c_(c), r_(r) {}
    static EraseCommand selection() { return EraseCommand(); }
    Done apply(EditorSession& session) const override;

private:
    EraseCommand() = default;
    bool selection_ = true;
    int c_ = 0, r_ = 0;
};

// Moves the selected nodes by whole cells (those that would leave the piece
// stay); the selection follows them.
class MoveCommand final : public EditorCommand {
public:
    MoveCommand(int dx, int dy) : dx_(dx), dy_(dy) {}
    Done apply(EditorSession& session) const override;

private:
    int dx_, dy_;
};

// Puts a changed node in place of node `index` (a property changed); the selection follows it.
class ChangeCommand final : public EditorCommand {
public:
    ChangeCommand(int index, const levels::Node& node) : index_(index), node_(node) {}
    Done apply(EditorSession& session) const override;

private:
    int index_;
    levels::Node node_;
};

// Both drop the selection: the nodes it named may be gone or others.
class UndoCommand final : public EditorCommand {
public:
    Done apply(EditorSession& session) const override;
};

class RedoCommand final : public EditorCommand {
public:
    Done apply(EditorSession& session) const override;
};
