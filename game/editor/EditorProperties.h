#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/level/LevelPiece.h"

// The rows of the property panel: what can be changed of the one selected
// node, each row stepping its value down or up.
class EditorProperties {
public:
    struct Row {
        std::string key;    // text key of the caption
        std::string value;  // as shown
        // The node with the value stepped by delta; empty for a row only shown.
        std::function<levels::Node(int delta)> step;
    };

    // The rows of node n of a piece of map `map` (none for nodes without properties).
    static std::vector<Row> rows(const levels::Node& n, int map);
    // The rows of the selection when it is one node, else none.
    static std::vector<Row> ofSelection();
};
