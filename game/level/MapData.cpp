/*
 * Queues a piece's nodes and records what occupies each cell. Nodes are added in the piece's own
 * columns; setMapLineIndex then places the piece on a longer run of columns, and fetching nodes
 * and reading or writing cells use columns of that run.
 */
#include "game/level/MapData.h"

#include <cstdint>

MapData* MapData::create() { return engine::makeAutoreleased<MapData>(); }

bool MapData::init() {
    blockStates.fill(kEmptyCell);
    return true;
}

void MapData::addAMapNode(MapNodeData* node) {
    if (!node) return;
    nodes.emplace_back(node);
    // A node off the grid is still queued and counted; it only claims no cell.
    ++nodeCount;
    // Compare as floats first: converting an out-of-range float to int is undefined.
    if (!(node->gridX > -1.0f && node->gridX < kMaxGridCountX && node->gridY > -1.0f && node->gridY < kMaxGridCountY))
        return;
    const int cell = static_cast<int>(node->gridX) * kMaxGridCountY + static_cast<int>(node->gridY);
    int32_t& state = blockStates[static_cast<size_t>(cell)];
    // Blocks, boards, bosses and custom blocks claim a cell first come; the rest
    // (nothing, decorations, props, enemies) give way.
    if (state == kEmptyCell || state == kFreeCell || state == NODE_PLAIN_PROP || state == NODE_PROP || state == NODE_ENEMY)
        state = node->type;
}

void MapData::setMapLineIndex(int line) {
    lineIndex = line;
    fetchedLineIndex = line;
    endLineIndex = gridCountX + line;
}

engine::RefVector<MapNodeData> MapData::getNextMapNodes(int toLine) {
    engine::RefVector<MapNodeData> result;
    if (endLineIndex < toLine || toLine < fetchedLineIndex) return result;
    const float limit = static_cast<float>(toLine);
    while (!nodes.empty()) {
        MapNodeData* node = nodes.front().get();
        const float column = node->gridX + static_cast<float>(lineIndex);
        if (!(column < limit)) break;
        node->gridX = column;
        result.pushBack(node);
        nodes.pop_front();
    }
    fetchedLineIndex = toLine;
    return result;
}

int MapData::getOverflowCount(int line) const {
    if (line < endLineIndex) return -1;
    return line - endLineIndex + 1;
}

int MapData::cellIndex(int x, int y) const {
    if (x >= endLineIndex || y < 0 || x < lineIndex || y >= gridCountY) return -1;
    // Widened to 64 bits so the subtraction cannot overflow.
    const int64_t column = int64_t{x} - lineIndex;
    // Guards the array even for a piece whose counts exceed the grid.
    if (column >= kMaxGridCountX || y >= kMaxGridCountY) return -1;
    return static_cast<int>(column) * kMaxGridCountY + y;
}

int MapData::getMapBlockState(int x, int y) const {
    const int cell = cellIndex(x, y);
    return cell < 0 ? kEmptyCell : blockStates[static_cast<size_t>(cell)];
}

void MapData::setMapBlockState(int x, int y, int value) {
    const int cell = cellIndex(x, y);
    if (cell >= 0) blockStates[static_cast<size_t>(cell)] = value;
}

void MapData::clearMapBlockState(int x, int y) { setMapBlockState(x, y, 0); }
