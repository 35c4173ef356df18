#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

// Boxes of one frame sorted into the columns of the map strip they span, so a
// query meets only the boxes near it. Filled once (add in ascending index
// order, then finish) and asked many times; a query answers a superset of the
// boxes that meet its box, edges included, in ascending index order, each once.
class ColumnBuckets {
public:
    // Starts a new filling with columns `width` wide.
    void reset(float width);
    void add(uint32_t index, const engine::Rect& box);
    void finish();
    // The indices of every added box that may meet `box`.
    void query(const engine::Rect& box, std::vector<uint32_t>& out) const;
    bool empty() const { return staged_.empty(); }

private:
    struct Entry {
        uint32_t index;
        float minX, maxX, minY, maxY;
    };
    // Column of x; false when x is too far out to bucket.
    bool columnOf(float x, int64_t& column) const;
    static bool meets(const Entry& e, const engine::Rect& box);

    float width_ = 50;
    std::vector<Entry> staged_;
    std::vector<int64_t> firstCol_, lastCol_;  // per staged entry
    int64_t baseCol_ = 0;
    int64_t colCount_ = 0;
    // Column c's entries are entries[starts[c - baseCol] .. starts[c - baseCol + 1]).
    std::vector<uint32_t> starts_;
    std::vector<Entry> entries_;
    // Boxes too wide or too far out for a column: every query sees them.
    std::vector<Entry> everywhere_;
};
