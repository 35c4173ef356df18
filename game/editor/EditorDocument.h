#pragma once
#include <string>
#include <vector>

#include "game/level/LevelPiece.h"
#include "game/level/LevelRules.h"

// The piece being edited: its nodes, its map and name, an undo history of
// whole snapshots (a piece is small) and the faults the level rules find.
class EditorDocument {
public:
    static constexpr int kDefaultColumns = 40;
    static constexpr int kDefaultRows = 16;
    static constexpr size_t kHistoryLimit = 200;

    EditorDocument();

    // A fresh piece of map `map`: a floor along the bottom, nothing else.
    void reset(int map);
    // Takes a piece read from a file; the history starts anew.
    void load(const levels::Piece& piece, int map, const std::string& name);

    const levels::Piece& getPiece() const { return piece_; }
    int getMap() const { return piece_.map; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    bool isDirty() const { return dirty_; }
    void markSaved() { dirty_ = false; }

    // Every change goes through these; each is one step of undo.
    // Adds a node and keeps the nodes in column order; returns its index.
    int add(const levels::Node& node);
    void remove(std::vector<int> indices);
    // Moves the nodes by whole cells; nodes that would leave the grid stay.
    void move(const std::vector<int>& indices, int dx, int dy);
    // False when the node is already so (no step of undo).
    bool replace(int index, const levels::Node& node);
    void setBoss(bool boss);
    void setSize(int columns, int rows);
    void setMap(int map);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void undo();
    void redo();
    // Undoes the last step and leaves nothing to redo: a stroke the player did
    // not mean (the first finger of a pinch).
    void takeBack();

    // The topmost node whose cell (or box, for wide nodes) holds the point
    // (in cells); -1 when none. Nodes in [x0, x1) x [y0, y1).
    int nodeAt(double x, double y) const;
    std::vector<int> nodesIn(double x0, double y0, double x1, double y1) const;
    // The node index a node had before the last add or move re-sorted them.
    int indexOf(const levels::Node& node) const;

    std::vector<levels::Fault> check(const levels::MapFrames& frames) const;

private:
    void remember();
    void sortNodes();

    levels::Piece piece_;
    std::string name_;
    bool dirty_ = false;
    std::vector<levels::Piece> undo_, redo_;
};
