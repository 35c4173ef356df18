#pragma once
#include <string>
#include <vector>

#include "engine/resources/Image.h"
#include "tests/support/TempDir.h"

// One frame of a test sheet: its name and the size of the picture it stands for.
struct SheetFrame {
    std::string name;
    int width, height;
};

// A white page `base`.png of pageSide x pageSide pixels in dir and its frame
// list `base`.plist: every frame is the page's corner square of frameSide,
// with its own source size.
inline void writeFrameSheet(const TempDir& dir, const std::string& base, const std::vector<SheetFrame>& frames,
                            int frameSide = 4, int pageSide = 8) {
    const std::string rect = "{{0,0},{" + std::to_string(frameSide) + "," + std::to_string(frameSide) + "}}";
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const SheetFrame& f : frames) {
        x += "<key>" + f.name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key>" +
             "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{" +
             std::to_string(f.width) + "," + std::to_string(f.height) + "}</string></dict>";
    }
    const std::string png = base.substr(base.rfind('/') + 1) + ".png";
    const std::string side = std::to_string(pageSide);
    x += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
         png + "</string><key>size</key><string>{" + side + "," + side + "}</string></dict></dict></plist>\n";
    dir.write(base + ".plist", x);
    dir.write(base + ".png", "");
    const size_t bytes = static_cast<size_t>(pageSide) * static_cast<size_t>(pageSide) * 4;
    engine::Image(pageSide, pageSide, std::vector<unsigned char>(bytes, 255)).saveToFile(dir.file(base + ".png"));
}
