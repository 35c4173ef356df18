#pragma once
#include <string>

#include "engine/core/Ref.h"

// One node of a level piece: the record every entity of a map is made from.
class MapNodeData : public engine::Ref {
public:
    static MapNodeData* create();  // autoreleased
    virtual bool init() { return true; }

    int blockId = 0;        // "a": enemy/boss class, prop id, or the id a block reports
    std::string frameName;  // "b": sprite-sheet frame of the picture
    int type = 0;           // "c": node type (0 decoration, 1-4/10 blocks, 5-9 boards, ...)
    float gridX = 0;        // "d": column in the piece; in the whole map once handed out
    float gridY = 0;        // "e": row, 0 at the bottom
    bool isMoving = false;  // "f"
    int direction = 4;      // "g": 0 left, 1 right, 2 up, 3 down, other: none
    int range1 = 0;         // "h": first extent in cells
    int range2 = 0;         // "i": second extent in cells
    int zOrder = 0;         // "j"
};
