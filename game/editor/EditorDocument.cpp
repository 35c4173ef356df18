/*
 * Holds the piece being edited and makes its changes undoable by keeping whole copies of it. A
 * change first settles whether there is anything to do, then calls remember() and only then
 * touches piece_, so one undo brings the former state back whole. Changes that add, move or
 * replace nodes end by sorting them by column, which can shift indices: callers holding some must
 * look them up again. undo() and redo() pass copies between two stacks, while nodeAt(), nodesIn()
 * and indexOf() only read.
 */
#include "game/editor/EditorDocument.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelCatalog.h"

namespace {

// Exact comparison, positions included: replace() uses it to spot a change that changes nothing,
// indexOf() to find a node again after sorting.
bool sameNode(const levels::Node& a, const levels::Node& b) {
    return a.id == b.id && a.frame == b.frame && a.type == b.type && a.x == b.x && a.y == b.y &&
           a.moving == b.moving && a.direction == b.direction && a.range1 == b.range1 && a.range2 == b.range2 &&
           a.z == b.z;
}

// Half the width and height a node covers, in cells.
void extent(const levels::Node& n, double& hw, double& hh) {
    hw = hh = 0.5;
    if (n.type == NODE_CUSTOM_BLOCK) {
        // The ranges are the block's full width and height: a range1 of 4 gives a half width of 2.
        // Ranges below 1 still cover one cell.
        hw = std::max(0.5, n.range1 / 2.0);
        hh = std::max(0.5, n.range2 / 2.0);
    } else if (isBoardType(n.type)) {
        // A board is 3 cells wide when its frame name holds "_3.png", otherwise 2.
        hw = n.frame.find("_3.png") != std::string::npos ? 1.5 : 1.0;
        hh = 0.25;
    } else if (n.type == NODE_BOSS) {
        hw = 1.5;
        hh = 1.5;
    }
}

}  // namespace

EditorDocument::EditorDocument() { reset(0); }

void EditorDocument::reset(int map) {
    piece_ = levels::Piece();
    piece_.columns = kDefaultColumns;
    piece_.rows = kDefaultRows;
    piece_.map = std::clamp(map, 0, kMapCount - 1);
    for (int c = 0; c < piece_.columns; ++c) {
        levels::Node n;
        n.type = NODE_SOLID_BLOCK;
        n.frame = levels::frameName(piece_.map, "solid_1");
        // Nodes are placed by their centre, so column 0 is at 0.5 and column 39 at 39.5. Built
        // left to right, the floor is already in column order.
        n.x = c + 0.5;
        n.y = 0.5;
        piece_.nodes.push_back(n);
    }
    name_.clear();
    dirty_ = false;
    undo_.clear();
    redo_.clear();
}

void EditorDocument::load(const levels::Piece& piece, int map, const std::string& name) {
    piece_ = piece;
    // The map passed in wins over the one stored in the piece.
    piece_.map = std::clamp(map, 0, kMapCount - 1);
    piece_.columns = std::clamp(piece_.columns, 1, levels::kMaxColumns);
    piece_.rows = std::clamp(piece_.rows, 1, levels::kMaxRows);
    name_ = name;
    dirty_ = false;
    undo_.clear();
    redo_.clear();
}

// Call it before the change, since it copies piece_ as it stands. A new change also drops the redo
// steps, which would lead to states that no longer follow from this one.
void EditorDocument::remember() {
    undo_.push_back(piece_);
    // The 201st copy pushes out the oldest.
    if (undo_.size() > kHistoryLimit) undo_.erase(undo_.begin());
    redo_.clear();
    dirty_ = true;
}

// Stable, so nodes with the same x keep their order, which nodeAt() relies on to find the topmost.
void EditorDocument::sortNodes() {
    // The game hands nodes out front to back: they must be in column order.
    std::stable_sort(piece_.nodes.begin(), piece_.nodes.end(),
                     [](const levels::Node& a, const levels::Node& b) { return a.x < b.x; });
}

int EditorDocument::add(const levels::Node& node) {
    remember();
    piece_.nodes.push_back(node);
    sortNodes();
    // The sort may have moved the new node. Beside an identical one it stands last, and indexOf()
    // searches from the end, so the index is that of the new node.
    return indexOf(node);
}

// Takes indices in any order: repeated and out of range ones are dropped first, and if none is
// left no step of undo is made.
void EditorDocument::remove(std::vector<int> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    indices.erase(std::remove_if(indices.begin(), indices.end(),
                                 [this](int i) { return i < 0 || i >= static_cast<int>(piece_.nodes.size()); }),
                  indices.end());
    if (indices.empty()) return;
    remember();
    // From the highest index down, so those still to come stay right: with 2 and 5, taking out 2
    // first would shift 5 to 4.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) piece_.nodes.erase(piece_.nodes.begin() + *it);
}

void EditorDocument::move(const std::vector<int>& indices, int dx, int dy) {
    if ((dx == 0 && dy == 0) || indices.empty()) return;
    remember();
    for (int i : indices) {
        if (i < 0 || i >= static_cast<int>(piece_.nodes.size())) continue;
        levels::Node& n = piece_.nodes[static_cast<size_t>(i)];
        const double x = n.x + dx, y = n.y + dy;
        // Each node is judged alone by its centre: from x 0.5, one cell left gives -0.5 and it
        // stays while others may move.
        if (x < 0 || y < 0 || x >= piece_.columns || y >= piece_.rows) continue;
        n.x = x;
        n.y = y;
    }
    // Only after the loop, because the indices refer to the order before the move.
    sortNodes();
}

bool EditorDocument::replace(int index, const levels::Node& node) {
    if (index < 0 || index >= static_cast<int>(piece_.nodes.size())) return false;
    if (sameNode(piece_.nodes[static_cast<size_t>(index)], node)) return false;
    remember();
    piece_.nodes[static_cast<size_t>(index)] = node;
    sortNodes();
    return true;
}

void EditorDocument::setBoss(bool boss) {
    if (piece_.boss == boss) return;
    remember();
    piece_.boss = boss;
}

void EditorDocument::setSize(int columns, int rows) {
    // Clamped before the comparison, so asking for more than the limit when already at it adds no
    // step.
    columns = std::clamp(columns, 1, levels::kMaxColumns);
    rows = std::clamp(rows, 1, levels::kMaxRows);
    if (columns == piece_.columns && rows == piece_.rows) return;
    remember();
    piece_.columns = columns;
    piece_.rows = rows;
    // What no longer fits goes; undo brings it back.
    piece_.nodes.erase(std::remove_if(piece_.nodes.begin(), piece_.nodes.end(),
                                      [&](const levels::Node& n) { return n.x >= columns || n.y >= rows; }),
                       piece_.nodes.end());
}

void EditorDocument::setMap(int map) {
    map = std::clamp(map, 0, kMapCount - 1);
    if (map == piece_.map) return;
    remember();
    // Scenery keeps its kind: "m<old>_..." becomes "m<new>_...".
    const std::string from = "m" + std::to_string(piece_.map) + "_", to = "m" + std::to_string(map) + "_";
    // The underscore in the prefix keeps "m1_" from matching "m10_". Frames without the old map's
    // prefix stay as they are.
    for (levels::Node& n : piece_.nodes)
        if (n.frame.compare(0, from.size(), from) == 0) n.frame = to + n.frame.substr(from.size());
    piece_.map = map;
}

// Pushes onto redo_ itself, as remember() would empty it. The piece counts as changed even if this
// leads back to the saved state.
void EditorDocument::undo() {
    if (undo_.empty()) return;
    redo_.push_back(piece_);
    piece_ = undo_.back();
    undo_.pop_back();
    dirty_ = true;
}

// Unlike undo() it doesn't keep the current piece. The stroke's own remember() has already emptied
// redo_, so called right after it nothing can be redone.
void EditorDocument::takeBack() {
    if (undo_.empty()) return;
    piece_ = undo_.back();
    undo_.pop_back();
}

void EditorDocument::redo() {
    if (redo_.empty()) return;
    undo_.push_back(piece_);
    piece_ = redo_.back();
    redo_.pop_back();
    dirty_ = true;
}

int EditorDocument::nodeAt(double x, double y) const {
    // Later nodes draw over earlier ones; among those, enemies and props over blocks.
    int best = -1, bestRank = -1;
    for (size_t i = 0; i < piece_.nodes.size(); ++i) {
        const levels::Node& n = piece_.nodes[i];
        double hw, hh;
        extent(n, hw, hh);
        // Boards get another 0.25 above and below, which makes their thin box a full cell high to
        // hit. The far edges are left out, so a point on the border of two cells belongs to one.
        if (x < n.x - hw || x >= n.x + hw || y < n.y - hh - (isBoardType(n.type) ? 0.25 : 0) ||
            y >= n.y + hh + (isBoardType(n.type) ? 0.25 : 0))
            continue;
        const int rank = n.type == NODE_DECORATION ? 0 : (isStaticBlockType(n.type) || n.type == NODE_CUSTOM_BLOCK) ? 1 : 2;
        // Equal rank goes to the later node, but a higher rank holds against later ones: an enemy
        // at index 3 beats a block at 7.
        if (rank >= bestRank) {
            best = static_cast<int>(i);
            bestRank = rank;
        }
    }
    return best;
}

// The corners may come in any order. Only the node's centre counts, not the box it covers.
std::vector<int> EditorDocument::nodesIn(double x0, double y0, double x1, double y1) const {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    std::vector<int> out;
    for (size_t i = 0; i < piece_.nodes.size(); ++i) {
        const levels::Node& n = piece_.nodes[i];
        if (n.x >= x0 && n.x < x1 && n.y >= y0 && n.y < y1) out.push_back(static_cast<int>(i));
    }
    return out;
}

int EditorDocument::indexOf(const levels::Node& node) const {
    // The decrement in the test lets the unsigned index run down to 0 and stop there.
    for (size_t i = piece_.nodes.size(); i-- > 0;)
        if (sameNode(piece_.nodes[i], node)) return static_cast<int>(i);
    return -1;
}

std::vector<levels::Fault> EditorDocument::check(const levels::MapFrames& frames) const {
    // A player's piece always starts its run: it needs the start of a first piece.
    return levels::checkPiece(piece_, piece_.map, 0, frames);
}
