/*
 * Files block pointers in a hash map under their grid cell and drops a cell once its last block is
 * removed. Removal looks under the block's current grid position, so take a block out before
 * changing its coordinates, or it stays filed under the old cell.
 */
#include "game/world/BlockCells.h"

#include <algorithm>

#include "game/world/MapBlock.h"

int64_t BlockCells::key(int gridX, int gridY) {
    // The unsigned cast keeps a negative row such as -1 from spreading its sign bits into the
    // column's half.
    return (static_cast<int64_t>(gridX) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(gridY));
}

void BlockCells::add(MapBlock* block) {
    // The same cast as the blocks' own column and row tests.
    cells_[key(static_cast<int>(block->getGridX()), static_cast<int>(block->getGridY()))].push_back(block);
}

void BlockCells::remove(MapBlock* block) {
    auto it = cells_.find(key(static_cast<int>(block->getGridX()), static_cast<int>(block->getGridY())));
    if (it == cells_.end()) return;
    std::vector<MapBlock*>& cell = it->second;
    auto at = std::find(cell.begin(), cell.end(), block);
    if (at != cell.end()) cell.erase(at);
    if (cell.empty()) cells_.erase(it);
}

const std::vector<MapBlock*>* BlockCells::find(int gridX, int gridY) const {
    auto it = cells_.find(key(gridX, gridY));
    return it == cells_.end() ? nullptr : &it->second;
}

size_t BlockCells::blockCount() const {
    size_t n = 0;
    for (const auto& [k, cell] : cells_) n += cell.size();
    return n;
}
