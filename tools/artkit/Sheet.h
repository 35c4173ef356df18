#pragma once
// A sprite sheet under construction: named frames are trimmed, packed onto
// power-of-two pages with padding and extrusion, and written as PNG pages with
// their XML property-list frame lists.
#include "tools/artkit/Image.h"
#include "tools/artkit/Packer.h"

#include <string>
#include <vector>

namespace artkit {

struct SheetFrame {
    std::string name;     // frame name, e.g. "btn_start_nor.png"
    int page = 0;
    IntRect rect;         // in the page, top-left origin
    int offsetX = 0;      // trim offset of the frame centre from the source centre, y up
    int offsetY = 0;
    int sourceW = 0, sourceH = 0;
};

struct SheetPage {
    std::string plistName;    // file names relative to the sheet's folder
    std::string textureName;
    PackSize size;
};

// Everything that is written for one sheet, for tests and the contact sheet.
struct SheetLayout {
    std::vector<SheetFrame> frames;  // in the order they were added
    std::vector<SheetPage> pages;
};

class SheetBuilder {
public:
    explicit SheetBuilder(std::string name);  // e.g. "res/menu"

    // Throws std::invalid_argument on a duplicate name or an empty image.
    void add(const std::string& frameName, Image image);
    const std::string& name() const { return name_; }
    size_t size() const { return sources_.size(); }
    // The source picture of a frame, or nullptr.
    const Image* find(const std::string& frameName) const;

    // Trims and packs; writes NAME.png/NAME.plist (and NAME_1... for more pages)
    // under assetRoot. Also writes the contact sheet when contactDir is not empty.
    SheetLayout write(const std::string& assetRoot, const std::string& contactDir = {},
                      const PackOptions& options = {}) const;

private:
    struct Source {
        std::string name;
        Image image;
    };
    std::string name_;
    std::vector<Source> sources_;
};

// Trim rectangle of an image: the opaque bounds widened by at most one column
// and one row so that the centre offset stays a whole number of pixels.
IntRect trimRect(const Image& image);

// Copies src into page at (x, y) and repeats its edge pixels `extrude` times outward.
void blitExtruded(Image& page, const Image& src, const IntRect& srcRect, int x, int y, int extrude);

// XML property list of one page.
std::string sheetPlistText(const std::vector<const SheetFrame*>& frames,
                           const std::string& textureName, PackSize pageSize,
                           const std::vector<std::string>& extraPages);

// One PNG with every frame on a grid and its name under it.
struct ContactEntry {
    std::string name;
    Image image;
};
Image contactSheet(const std::string& title, const std::vector<ContactEntry>& entries);

// Creates the parent folders of a file path.
void makeParentDirs(const std::string& filePath);
void writeTextFile(const std::string& path, const std::string& text);

}  // namespace artkit
