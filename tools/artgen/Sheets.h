#pragma once
// The interface sheets and images: each function draws every frame of one
// sheet (or one standalone image) in a fixed order.
#include "tools/artkit/Image.h"
#include "tools/artkit/Sheet.h"

#include <string>
#include <vector>

namespace artgen {

artkit::SheetBuilder menuSheet();
artkit::SheetBuilder commonSheet();
artkit::SheetBuilder helpSheet();
artkit::SheetBuilder chapterSheet();
artkit::SheetBuilder gameSheet();
artkit::SheetBuilder joystickSheet();
artkit::SheetBuilder storeSheet();

struct NamedImage {
    std::string path;  // relative to the asset root, e.g. "imgs/rainbow.png"
    artkit::Image image;
};
std::vector<NamedImage> standaloneImages();
// The landmark picture of map j (0 to 5) as on the chapter map ("c_%d.png").
artkit::Image chapterLandmark(int j);
// The world map behind the chapter selection, 1024 x 768.
artkit::Image chapterBackground();
// The chapter screen put together at 1024 x 768 from the sheet and the map, for review.
artkit::Image chapterPreview(const artkit::SheetBuilder& chapter, const artkit::Image& background);

// The desktop icon, size x size pixels (16 to 512).
artkit::Image appIcon(int size);

// Size of a help page ("tip_bg.png"); the illustrations are laid out on it.
inline constexpr int kTipW = 600;
inline constexpr int kTipH = 420;

}  // namespace artgen
