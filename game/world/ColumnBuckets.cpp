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
    width_ = columnWidth > 0 ? columnWidth : 50;
    staged_.clear();
    firstCol_.clear();
    lastCol_.clear();
    entries_.clear();
    everywhere_.clear();
    starts_.clear();
    colCount_ = 0;
}

bool ColumnBuckets::columnOf(float x, int64_t& column) const {
    const float c = std::floor(x / width_);
    if (!(std::fabs(c) < kMaxColumnIndex)) return false;  // also NaN
    column = static_cast<int64_t>(c);
    return true;
}

void ColumnBuckets::add(uint32_t index, const engine::Rect& box) {
    staged_.push_back({index, box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY()});
}

void ColumnBuckets::finish() {
    firstCol_.assign(staged_.size(), 0);
    lastCol_.assign(staged_.size(), -1);
    int64_t lo = 0, hi = -1;
    for (size_t i = 0; i < staged_.size(); ++i) {
        const Entry& e = staged_[i];
        int64_t c0 = 0, c1 = 0;
        // One column of slack each side: rounding never hides a touching box.
        if (!columnOf(std::min(e.minX, e.maxX), c0) || !columnOf(std::max(e.minX, e.maxX), c1) ||
            c1 - c0 > kMaxSpan) {
            everywhere_.push_back(e);
            continue;
        }
        firstCol_[i] = c0 - 1;
        lastCol_[i] = c1 + 1;
        if (hi < lo) {
            lo = firstCol_[i];
            hi = lastCol_[i];
        } else {
            lo = std::min(lo, firstCol_[i]);
            hi = std::max(hi, lastCol_[i]);
        }
    }
    if (hi >= lo && hi - lo + 1 > kMaxColumns) {
        // Spread too far: every query sees everything, still in index order.
        everywhere_ = staged_;
        return;
    }
    baseCol_ = lo;
    colCount_ = hi >= lo ? hi - lo + 1 : 0;
    starts_.assign(static_cast<size_t>(colCount_) + 1, 0);
    for (size_t i = 0; i < staged_.size(); ++i)
        for (int64_t c = firstCol_[i]; c <= lastCol_[i]; ++c) ++starts_[static_cast<size_t>(c - baseCol_) + 1];
    for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    entries_.resize(starts_.empty() ? 0 : starts_.back());
    std::vector<uint32_t> fill(starts_.begin(), starts_.end() - (starts_.empty() ? 0 : 1));
    // Staged in ascending index order, so every column's entries are too.
    for (size_t i = 0; i < staged_.size(); ++i)
        for (int64_t c = firstCol_[i]; c <= lastCol_[i]; ++c) entries_[fill[static_cast<size_t>(c - baseCol_)]++] = staged_[i];
}

bool ColumnBuckets::meets(const Entry& e, const engine::Rect& box) {
    // Closed intervals: a superset of both the strict and the inclusive tests.
    return e.minX <= box.getMaxX() && box.getMinX() <= e.maxX && e.minY <= box.getMaxY() && box.getMinY() <= e.maxY;
}

void ColumnBuckets::query(const engine::Rect& box, std::vector<uint32_t>& out) const {
    out.clear();
    for (const Entry& e : everywhere_)
        if (meets(e, box)) out.push_back(e.index);
    const size_t fromEverywhere = out.size();
    int64_t c0 = 0, c1 = 0;
    const bool bucketed = columnOf(std::min(box.getMinX(), box.getMaxX()), c0) &&
                          columnOf(std::max(box.getMinX(), box.getMaxX()), c1);
    if (colCount_ > 0) {
        if (!bucketed) {
            c0 = baseCol_;
            c1 = baseCol_ + colCount_ - 1;
        }
        c0 = std::max(c0, baseCol_);
        c1 = std::min(c1, baseCol_ + colCount_ - 1);
        for (int64_t c = c0; c <= c1; ++c) {
            const size_t at = static_cast<size_t>(c - baseCol_);
            for (uint32_t k = starts_[at]; k < starts_[at + 1]; ++k)
                if (meets(entries_[k], box)) out.push_back(entries_[k].index);
        }
    }
    // One column answered in order already; several, or the wide boxes, need merging.
    if (out.size() > 1 && (c1 > c0 || fromEverywhere > 0)) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
}
