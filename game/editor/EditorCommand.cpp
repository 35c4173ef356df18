/*
 * Carries out editor commands on the session's document and reports how many steps each added. The
 * selection holds indexes into the nodes, which a change can shift, so after one it is cleared or
 * its nodes are looked up again.
 */
#include "game/editor/EditorCommand.h"

#include <cmath>

#include "game/editor/EditorSession.h"
#include "game/level/NodeType.h"

EditorCommand::Done PlaceCommand::apply(EditorSession& s) const {
    const levels::Piece& p = s.document.getPiece();
    const levels::Node& n = node_;
    // A cell takes one node of a type, and static blocks of different types also exclude each
    // other. Positions are floored, so 3.2 and 3.5 share column 3.
    for (const levels::Node& o : p.nodes)
        if (static_cast<int>(std::floor(o.x)) == static_cast<int>(std::floor(n.x)) &&
            static_cast<int>(std::floor(o.y)) == static_cast<int>(std::floor(n.y)) &&
            (o.type == n.type || (isStaticBlockType(o.type) && isStaticBlockType(n.type))))
            return {};
    if (n.x >= p.columns || n.y >= p.rows) return {};
    Done done;
    s.document.add(n);
    ++done.steps;
    // The first boss also switches on the piece's boss flag, a second change to the document, so
    // steps becomes 2.
    if (n.type == NODE_BOSS && !p.boss) {
        s.document.setBoss(true);
        ++done.steps;
    }
    s.selection.clear();
    done.shown = true;
    return done;
}

EditorCommand::Done EraseCommand::apply(EditorSession& s) const {
    if (selection_) {
        if (s.selection.empty()) return {};
        s.document.remove(s.selection);
        s.selection.clear();
        return {1, true};
    }
    // Asks at the cell's centre: cell (3, 2) at (3.5, 2.5).
    const int hit = s.document.nodeAt(c_ + 0.5, r_ + 0.5);
    if (hit < 0) return {};
    s.document.remove({hit});
    s.selection.clear();
    return {1, true};
}

EditorCommand::Done MoveCommand::apply(EditorSession& s) const {
    const levels::Piece& p = s.document.getPiece();
    // Where each node will be, to find it again after the nodes are sorted anew.
    std::vector<levels::Node> moved;
    for (int i : s.selection) {
        levels::Node n = p.nodes[static_cast<size_t>(i)];
        const double x = n.x + dx_, y = n.y + dy_;
        // A node whose target lies outside the piece is looked up at its old place.
        if (x >= 0 && y >= 0 && x < p.columns && y < p.rows) {
            n.x = x;
            n.y = y;
        }
        moved.push_back(n);
    }
    // Must be worked out before the selection is cleared below.
    const bool steps = (dx_ != 0 || dy_ != 0) && !s.selection.empty();
    s.document.move(s.selection, dx_, dy_);
    s.selection.clear();
    for (const levels::Node& n : moved) {
        const int i = s.document.indexOf(n);
        if (i >= 0) s.selection.push_back(i);
    }
    return {steps ? 1 : 0, true};
}

EditorCommand::Done ChangeCommand::apply(EditorSession& s) const {
    const bool changed = s.document.replace(index_, node_);
    // Looked up by value, since its index may have changed; if it is not found, nothing stays
    // selected.
    const int now = s.document.indexOf(node_);
    s.selection = now >= 0 ? std::vector<int>{now} : std::vector<int>{};
    return {changed ? 1 : 0, true};
}

EditorCommand::Done UndoCommand::apply(EditorSession& s) const {
    s.document.undo();
    // The old indexes could now name other nodes.
    s.selection.clear();
    return {0, true};
}

EditorCommand::Done RedoCommand::apply(EditorSession& s) const {
    s.document.redo();
    s.selection.clear();
    return {0, true};
}
