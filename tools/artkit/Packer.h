#pragma once
// MaxRects rectangle packer for sprite sheets: power-of-two pages up to a
// maximum size, padding between frames and room for edge extrusion.
#include <vector>

namespace artkit {

struct PackSize {
    int w = 0, h = 0;
};

struct PackOptions {
    int padding = 2;     // transparent pixels between the extruded borders of two frames
    int extrude = 1;     // edge pixels repeated around each frame
    int maxPage = 2048;  // largest page side, a power of two
    int minPage = 32;
};

struct Placement {
    int page = 0;
    int x = 0, y = 0;  // top-left of the frame itself (extrusion lies outside)
};

struct PackResult {
    std::vector<Placement> places;  // one per input, same order
    std::vector<PackSize> pages;    // power-of-two page sizes
};

// Packs every size; frames that do not fit one page spill onto further pages.
// Throws std::invalid_argument for a frame larger than a page.
PackResult packRects(const std::vector<PackSize>& sizes, const PackOptions& options = {});

}  // namespace artkit
