#pragma once
#include <string>
#include <vector>

#include "game/level/LevelPiece.h"
#include "game/level/LevelRules.h"

// Everything a piece of a map can hold, as the editor offers it: each entry
// with the picture it is drawn with and the node it places.
class EditorPalette {
public:
    enum class Group { BLOCK, CUSTOM, BOARD, DECORATION, PROP, ENEMY, BOSS };
    struct Item {
        Group group;
        std::string picture;  // sheet frame shown in the palette
        levels::Node node;    // as placed in cell (0, 0); place() moves it
        std::string label;    // short id shown under the picture
    };

    explicit EditorPalette(int map);
    int getMap() const { return map_; }
    const std::vector<Item>& getItems() const { return items_; }

    // The item's node placed in cell (c, r) the way the game's own pieces
    // place it: blocks in the cell's centre, boards and custom blocks over
    // the cells to their right and above, cannons standing on the cell's floor.
    static levels::Node place(const Item& item, int c, int r);
    // The picture of a node on the canvas (bosses show their head).
    static std::string pictureOf(const levels::Node& node);
    // The frame names of the map's sheets as loaded from the asset tree.
    static levels::MapFrames sheetFrames(int map);

private:
    int map_;
    std::vector<Item> items_;
};
