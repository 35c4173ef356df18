#include "game/world/ColumnBuckets.h"

#include <algorithm>
#include <cmath>

namespace {
// A box wider than this many columns goes where every query sees it.
constexpr int64_t kMaxSpan = 64;
// Above this many columns in all, the buckets are not worth their memory.
constexpr int64_t kMaxColumns = 1 << 16;
constexpr float kMaxColumnIndex = 1e9f;
}  // namespace

void ColumnBuckets::reset(float columnWidth) {
    width = columnWidth > 0 ? columnWidth : 50;
    staged.clear();
    firstCol.clear();
    lastCol.clear();
    entries.clear();
    everywhere.clear();
    starts.clear();
    colCount = 0;
}

bool ColumnBuckets::columnOf(float x, int64_t& column) const {
    const float c = std::floor(x / width);
    if (!(std::fabs(c) < kMaxColumnIndex)) return false;  // also NaN
    column = static_cast<int64_t>(c);
    return true;
}

void ColumnBuckets::add(uint32_t index, const engine::Rect& box) {
    staged.push_back({index, box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY()});
}

void ColumnBuckets::finish() {
    firstCol.assign(staged.size(), 0);
    lastCol.assign(staged.size(), -1);
    int64_t lo = 0, hi = -1;
    for (size_t i = 0; i < staged.size(); ++i) {
        const Entry& e = staged[i];
        int64_t c0 = 0, c1 = 0;
        // One column of slack each side: rounding never hides a touching box.
        if (!columnOf(std::min(e.minX, e.maxX), c0) || !columnOf(std::max(e.minX, e.maxX), c1) ||
            c1 - c0 > kMaxSpan) {
            everywhere.push_back(e);
            continue;
        }
        firstCol[i] = c0 - 1;
        lastCol[i] = c1 + 1;
        if (hi < lo) {
            lo = firstCol[i];
            hi = lastCol[i];
        } else {
            lo = std::min(lo, firstCol[i]);
            hi = std::max(hi, lastCol[i]);
        }
    }
    if (hi >= lo && hi - lo + 1 > kMaxColumns) {
        // Spread too far: every query sees everything, still in index order.
        everywhere = staged;
        return;
    }
    baseCol = lo;
    colCount = hi >= lo ? hi - lo + 1 : 0;
    starts.assign(static_cast<size_t>(colCount) + 1, 0);
    for (size_t i = 0; i < staged.size(); ++i)
        for (int64_t c = firstCol[i]; c <= lastCol[i]; ++c) ++starts[static_cast<size_t>(c - baseCol) + 1];
    for (size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
    entries.resize(starts.empty() ? 0 : starts.back());
    std::vector<uint32_t> fill(starts.begin(), starts.end() - (starts.empty() ? 0 : 1));
    // Staged in ascending index order, so every column's entries are too.
    for (size_t i = 0; i < staged.size(); ++i)
        for (int64_t c = firstCol[i]; c <= lastCol[i]; ++c) entries[fill[static_cast<size_t>(c - baseCol)]++] = staged[i];
}

bool ColumnBuckets::meets(const Entry& e, const engine::Rect& box) {
    // Closed intervals: a superset of both the strict and the inclusive tests.
    return e.minX <= box.getMaxX() && box.getMinX() <= e.maxX && e.minY <= box.getMaxY() && box.getMinY() <= e.maxY;
}

void ColumnBuckets::query(const engine::Rect& box, std::vector<uint32_t>& out) const {
    out.clear();
    for (const Entry& e : everywhere)
        if (meets(e, box)) out.push_back(e.index);
    const size_t fromEverywhere = out.size();
    int64_t c0 = 0, c1 = 0;
    const bool bucketed = columnOf(std::min(box.getMinX(), box.getMaxX()), c0) &&
                          columnOf(std::max(box.getMinX(), box.getMaxX()), c1);
    if (colCount > 0) {
        if (!bucketed) {
            c0 = baseCol;
            c1 = baseCol + colCount - 1;
        }
        c0 = std::max(c0, baseCol);
        c1 = std::min(c1, baseCol + colCount - 1);
        for (int64_t c = c0; c <= c1; ++c) {
            const size_t at = static_cast<size_t>(c - baseCol);
            for (uint32_t k = starts[at]; k < starts[at + 1]; ++k)
                if (meets(entries[k], box)) out.push_back(entries[k].index);
        }
    }
    // One column answered in order already; several, or the wide boxes, need merging.
    if (out.size() > 1 && (c1 > c0 || fromEverywhere > 0)) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
}
