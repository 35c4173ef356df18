/*
 * Arranges rectangles on as few steps of page size as it can, without rotating them. packRects
 * enlarges each frame to a cell with its border, sorts the cells largest first and tries page
 * sizes from the smallest area up. When no single page holds what is left, it fills one page of
 * maximum size and repeats with the remainder. MaxRects tracks the free space of one page during
 * each attempt, and results are reported in input order.
 */
#include "tools/artkit/Packer.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>
#include <string>

namespace artkit {

namespace {

struct Rect {
    int x, y, w, h;
};

// Shared edges count as inside, so two equal rectangles contain each other; the pruning in place()
// has to allow for that.
bool contains(const Rect& a, const Rect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// One bin with the maximal free rectangles; best-short-side-fit placement.
class MaxRects {
public:
    MaxRects(int w, int h) { free_.push_back({0, 0, w, h}); }

    // Picks the free rectangle with the smallest leftover on its tighter side, then on the other
    // side, then the earliest. For a 30 x 20 cell, a 100 x 20 space (leftovers 0 and 70) beats a
    // 40 x 40 one (10 and 20). On failure out and the free list stay unchanged.
    bool insert(int w, int h, Rect& out) {
        int bestShort = INT_MAX, bestLong = INT_MAX;
        bool found = false;
        for (const Rect& f : free_) {
            if (f.w < w || f.h < h) continue;
            int dw = f.w - w, dh = f.h - h;
            int s = std::min(dw, dh), l = std::max(dw, dh);
            if (s < bestShort || (s == bestShort && l < bestLong)) {
                bestShort = s;
                bestLong = l;
                out = {f.x, f.y, w, h};
                found = true;
            }
        }
        if (!found) return false;
        place(out);
        return true;
    }

private:
    // Cuts the used area out of each free rectangle it overlaps. The remaining strips keep their
    // full length and may overlap one another: placing 30 x 20 in the corner of 100 x 100 leaves
    // 70 x 100 on the right and 100 x 80 below.
    void place(const Rect& used) {
        std::vector<Rect> next;
        next.reserve(free_.size() + 4);
        for (const Rect& f : free_) {
            // Merely touching edges are no overlap, so such a rectangle is kept whole.
            if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h ||
                used.y + used.h <= f.y) {
                next.push_back(f);
                continue;
            }
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w)
                next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h)
                next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Drop free rectangles contained in others (keep the first of equal ones).
        std::vector<Rect> pruned;
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j) continue;
                // Of two equal rectangles only the later one is dropped; without the index test
                // both would vanish and their space would be lost.
                if (contains(next[j], next[i]) &&
                    (!contains(next[i], next[j]) || j < i))
                    inside = true;
            }
            if (!inside) pruned.push_back(next[i]);
        }
        free_ = std::move(pruned);
    }

    std::vector<Rect> free_;
};

// Page candidates in order of area, squarer (then wider) first among equals.
std::vector<PackSize> candidatePages(const PackOptions& o) {
    std::vector<PackSize> c;
    // Sides double from minPage, which must be positive or the loop would not end. Pages longer
    // than 2:1 are left out.
    for (int w = o.minPage; w <= o.maxPage; w *= 2)
        for (int h = o.minPage; h <= o.maxPage; h *= 2)
            if (w >= h / 2 && h >= w / 2) c.push_back({w, h});
    std::stable_sort(c.begin(), c.end(), [](const PackSize& a, const PackSize& b) {
        long aa = static_cast<long>(a.w) * a.h, bb = static_cast<long>(b.w) * b.h;
        // With sides from 64 to 128 the order is 64 x 64, 128 x 64, 64 x 128, 128 x 128.
        if (aa != bb) return aa < bb;
        return a.w > b.w;
    });
    return c;
}

// Tries to put the frames `order` (indices into cells) on one page; returns how
// many of them fit, in order, stopping at the first that does not when `all`.
bool packAll(const std::vector<PackSize>& cells, const std::vector<size_t>& order, PackSize page,
             const PackOptions& o, std::vector<Rect>& out) {
    // Each cell carries padding on its right and bottom, which the last column and row do not
    // need. Enlarging the bin by the padding lets it hang over the page edge.
    MaxRects bin(page.w + o.padding, page.h + o.padding);
    out.assign(order.size(), {});
    for (size_t k = 0; k < order.size(); ++k)
        if (!bin.insert(cells[order[k]].w, cells[order[k]].h, out[k])) return false;
    return true;
}

}  // namespace

PackResult packRects(const std::vector<PackSize>& sizes, const PackOptions& o) {
    PackResult result;
    result.places.resize(sizes.size());
    // With extrude 1 and padding 2 a 126-pixel frame becomes a 130-pixel cell, which exactly fills
    // the bin of a 128-pixel page.
    const int border = 2 * o.extrude + o.padding;
    std::vector<PackSize> cells(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].w <= 0 || sizes[i].h <= 0)
            throw std::invalid_argument("frame " + std::to_string(i) + " has no area");
        // This check also guarantees progress: each accepted frame fits an empty page of maximum
        // size, so every round of the loop below places at least one.
        if (sizes[i].w + 2 * o.extrude > o.maxPage || sizes[i].h + 2 * o.extrude > o.maxPage)
            throw std::invalid_argument("frame " + std::to_string(i) + " is larger than a page");
        cells[i] = {sizes[i].w + border, sizes[i].h + border};
    }
    // Largest first (by longer side, then area); ties keep input order.
    std::vector<size_t> pending(sizes.size());
    // Indices are sorted instead of the frames, so places can be filled in by original position.
    std::iota(pending.begin(), pending.end(), size_t{0});
    std::stable_sort(pending.begin(), pending.end(), [&](size_t a, size_t b) {
        int la = std::max(cells[a].w, cells[a].h), lb = std::max(cells[b].w, cells[b].h);
        if (la != lb) return la > lb;
        return cells[a].w * cells[a].h > cells[b].w * cells[b].h;
    });

    const std::vector<PackSize> candidates = candidatePages(o);
    std::vector<Rect> rects;
    while (!pending.empty()) {
        bool done = false;
        // Candidates go from small to large, so the first that holds everything is the smallest
        // area that works for this placement order.
        for (const PackSize& page : candidates) {
            if (packAll(cells, pending, page, o, rects)) {
                // Stored positions skip the extruded edge and point at the frame's own top left
                // pixel.
                for (size_t k = 0; k < pending.size(); ++k)
                    result.places[pending[k]] = {static_cast<int>(result.pages.size()),
                                                 rects[k].x + o.extrude, rects[k].y + o.extrude};
                result.pages.push_back(page);
                pending.clear();
                done = true;
                break;
            }
        }
        if (done) break;
        // Too much for one page: fill a full-size page and carry the rest over.
        MaxRects bin(o.maxPage + o.padding, o.maxPage + o.padding);
        std::vector<size_t> rest;
        Rect r{};
        const int page = static_cast<int>(result.pages.size());
        // A frame that does not fit is set aside and the loop goes on, so smaller ones can still
        // use the gaps. rest keeps the sorted order for the next round.
        for (size_t idx : pending) {
            if (bin.insert(cells[idx].w, cells[idx].h, r))
                result.places[idx] = {page, r.x + o.extrude, r.y + o.extrude};
            else
                rest.push_back(idx);
        }
        result.pages.push_back({o.maxPage, o.maxPage});
        pending = std::move(rest);
    }
    // Empty input never enters the loop and yields no pages.
    return result;
}

}  // namespace artkit
