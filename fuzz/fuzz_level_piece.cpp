// A player's piece is opened by the editor with the level tool's own parser,
// not the game's reader: whatever the file holds, opening it, checking it by
// the level rules, editing it and writing it back must stay in bounds, and
// what is written must read back as the same piece.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/editor/EditorDocument.h"
#include "game/editor/EditorFiles.h"
#include "game/level/LevelCatalog.h"
#include "game/level/LevelPiece.h"
#include "game/level/LevelRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int hint = size > 0 ? data[0] % 6 : 0;
    EditorFiles::Opened opened = EditorFiles::openText(text, hint);
    if (!opened.ok) return 0;

    // The editor's markers and the start it shows.
    const levels::MapFrames frames = levels::builtInFrames(opened.map);
    EditorDocument doc;
    doc.load(opened.piece, opened.map, "fuzz");
    fuzz::keep(doc.check(frames));
    int column = 0, row = 0;
    fuzz::keep(levels::startPlace(doc.getPiece(), levels::isUnderWater(opened.map), 2, column, row));

    // A few edits as a player makes them, each undone.
    const levels::Piece& p = doc.getPiece();
    fuzz::keep(doc.nodeAt(p.columns / 2.0, 0.5));
    std::vector<int> all = doc.nodesIn(0, 0, p.columns, p.rows);
    doc.move(all, 1, 1);
    doc.undo();
    if (!p.nodes.empty()) {
        levels::Node changed = p.nodes.front();
        changed.direction = 1;
        changed.range1 += 1;
        doc.replace(0, changed);
        fuzz::keep(doc.check(frames));
        doc.undo();
    }
    doc.remove(all);
    doc.undo();

    // Saved and read again: the same piece, to the byte while every number is
    // one a piece can hold (the reader parses fast, so a number far off any
    // grid may come back a last digit apart).
    const levels::Piece& saved = doc.getPiece();
    const std::string json = levels::toJson(saved);
    levels::Piece again;
    std::vector<std::string> errors;
    if (!levels::parsePiece(json, again, errors) || again.nodes.size() != saved.nodes.size() ||
        again.columns != saved.columns || again.rows != saved.rows || again.boss != saved.boss)
        std::abort();
    bool ordinary = true;
    for (size_t i = 0; i < saved.nodes.size(); ++i) {
        const levels::Node &m = saved.nodes[i], &n = again.nodes[i];
        if (m.type != n.type || m.id != n.id || m.frame != n.frame || m.z != n.z || m.direction != n.direction)
            std::abort();
        for (double v : {m.x, m.y, m.range1, m.range2}) ordinary = ordinary && std::fabs(v) < 1e15;
    }
    if (ordinary && levels::toJson(again) != json) std::abort();
    return 0;
}
