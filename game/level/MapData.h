#pragma once
#include <array>
#include <cstdint>
#include <deque>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "game/level/MapNodeData.h"
#include "game/level/NodeType.h"

// One level piece in memory: its size, where it starts in the whole map, the
// queue of nodes not yet handed out and its block-state grid.
class MapData : public engine::Ref {
public:
    static constexpr int kMaxGridCountX = 100;
    static constexpr int kMaxGridCountY = 30;
    static constexpr int kEmptyCell = -1;
    // What the game writes into a cell at run time: a solid thing arrives or leaves.
    static constexpr int kSolidCell = NODE_SOLID_BLOCK;
    static constexpr int kFreeCell = 0;

    static MapData* create();  // autoreleased, initialised
    // Marks every cell empty.
    virtual bool init();

    // Queues the node and enters its type in its cell unless a block, board,
    // boss or custom block is there already. A cell outside the grid gets no
    // entry; the node is still queued.
    void addAMapNode(MapNodeData* node);
    void setMapLineIndex(int line);
    // Nodes from the front of the queue whose whole-map column is below toLine;
    // their gridX becomes that column.
    engine::RefVector<MapNodeData> getNextMapNodes(int toLine);
    int getOverflowCount(int line) const;

    // x is a column of the whole map. Outside the piece: -1, and changes are ignored.
    int getMapBlockState(int x, int y) const;
    void setMapBlockState(int x, int y, int value);
    void clearMapBlockState(int x, int y);
    bool isOutOfScreen(int line) const { return endLineIndex < line; }

    size_t getQueuedNodeCount() const { return nodes.size(); }

    bool isBossMap = false;
    int gridCountX = 0;
    int gridCountY = 0;
    int fetchedLineIndex = 0;
    int lineIndex = 0;
    int endLineIndex = 0;
    std::deque<engine::RefPtr<MapNodeData>> nodes;  // file order, front handed out first
    // Column by column: cell (c, r) is element c * kMaxGridCountY + r.
    std::array<int32_t, kMaxGridCountX * kMaxGridCountY> blockStates{};
    int nodeCount = 0;

private:
    // Index of a whole-map cell inside this piece, or -1.
    int cellIndex(int x, int y) const;
};
