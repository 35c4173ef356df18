#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class MapBlock;

// The map panel's blocks by grid cell, each cell's blocks in the order of the
// panel's list, so a point can find the block it is in without walking the
// whole stack of its column. The panel adds and drops blocks here whenever its
// list changes; the list keeps the references.
class BlockCells {
public:
    void add(MapBlock* block);
    void remove(MapBlock* block);
    void clear() { cells_.clear(); }
    // The blocks of the cell, in list order; null when there are none.
    const std::vector<MapBlock*>* find(int gridX, int gridY) const;
    size_t blockCount() const;

private:
    static int64_t key(int gridX, int gridY);
    std::unordered_map<int64_t, std::vector<MapBlock*>> cells_;
};
