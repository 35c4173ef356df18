// artgen: draws the interface sprite sheets and images into the asset tree.
//   artgen --out ASSET_ROOT [--contact DIR] [--only NAME]
//   artgen --icons DIR      the desktop icons, DIR/16x16.png ... DIR/512x512.png
#include "tools/artgen/Sheets.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each pixel of the image as a factor x factor block.
artkit::Image magnified(const artkit::Image& image, int factor) {
    // Pixel values are copied unblended, so the enlarged picture keeps hard edges. Integer
    // division picks the source pixel: with factor 4, columns 0 to 3 read source column 0 and
    // columns 4 to 7 read column 1.
    artkit::Image big(image.width() * factor, image.height() * factor);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.setPixel(x, y, image.pixel(x / factor, y / factor));
    return big;
}

}  // namespace

// Returns 2 for a bad command line, 1 when drawing or writing throws, and 0 otherwise. A non-empty
// --icons takes over the run: --out and --only are then ignored, while --contact still applies.
int main(int argc, char** argv) {
    std::string out, contact, only, icons;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option in last place has no value to take, so it falls through to the usage message
        // like an unknown word. A repeated option keeps its last value.
        if ((a == "--out" || a == "--contact" || a == "--only" || a == "--icons") && i + 1 < argc) {
            (a == "--out" ? out : a == "--contact" ? contact : a == "--only" ? only : icons) = argv[++i];
        } else {
            std::fprintf(stderr, "usage: artgen --out ASSET_ROOT [--contact DIR] [--only SHEET] | --icons DIR\n");
            return 2;
        }
    }
    if (!icons.empty()) {
        try {
            // Enlarged copies use the whole factor 192 / size, so 16 becomes x12 (192 pixels), 22
            // becomes x8 (176 pixels) and 48 becomes x4.
            std::vector<artkit::ContactEntry> entries;
            for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
                const std::string name = std::to_string(size) + "x" + std::to_string(size);
                const std::string path = icons + "/" + name + ".png";
                artkit::makeParentDirs(path);
                artkit::Image icon = artgen::appIcon(size);
                icon.writePng(path);
                // The small ones also blown up, pixel for pixel, to judge them.
                if (size <= 48) entries.push_back({name + " x" + std::to_string(192 / size), magnified(icon, 192 / size)});
                // The icon is moved away only here, after the PNG and the enlarged copy have both
                // read it.
                entries.push_back({name, std::move(icon)});
            }
            if (!contact.empty()) {
                artkit::makeParentDirs(contact + "/icons.png");
                artkit::contactSheet("icons", entries).writePng(contact + "/icons.png");
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "artgen: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "artgen: --out is required\n");
        return 2;
    }
    try {
        // Builders are kept as functions so that each sheet is drawn when its turn comes, not all
        // up front.
        const std::vector<std::function<artkit::SheetBuilder()>> sheets = {
            artgen::menuSheet,  artgen::commonSheet,   artgen::chapterSheet, artgen::gameSheet,
            artgen::joystickSheet, artgen::storeSheet, artgen::helpSheet};
        for (const auto& make : sheets) {
            artkit::SheetBuilder sheet = make();
            // The name is known only once the sheet is built, so skipped sheets are drawn too,
            // just not written. The whole name must match, for example res/chapter.
            if (!only.empty() && sheet.name() != only) continue;
            const artkit::SheetLayout layout = sheet.write(out, contact);
            if (!contact.empty() && sheet.name() == "res/chapter") {
                // The whole chapter screen, to check the landmarks against the map.
                artkit::SheetBuilder withBack = artgen::chapterSheet();
                // The back button comes from the common sheet. That temporary sheet lives until
                // the end of this statement, so the found frame can still be read during the call.
                withBack.add("btn_back_nor.png", *artgen::commonSheet().find("btn_back_nor.png"));
                artgen::chapterPreview(withBack, artgen::chapterBackground()).writePng(contact + "/chapter_screen.png");
            }
            std::printf("%s: %zu frames,", sheet.name().c_str(), layout.frames.size());
            for (const auto& p : layout.pages) std::printf(" %s %dx%d", p.textureName.c_str(), p.size.w, p.size.h);
            std::printf("\n");
        }
        // The name imgs selects the standalone images, which belong to no sheet; another --only
        // value leaves them out.
        if (only.empty() || only == "imgs") {
            std::vector<artkit::ContactEntry> entries;
            for (auto& img : artgen::standaloneImages()) {
                const std::string path = out + "/" + img.path;
                artkit::makeParentDirs(path);
                img.image.writePng(path);
                std::printf("%s: %dx%d\n", img.path.c_str(), img.image.width(), img.image.height());
                // The size is printed before this move, which leaves the image empty.
                entries.push_back({img.path, std::move(img.image)});
            }
            if (!contact.empty()) {
                const std::string file = contact + "/imgs.png";
                artkit::makeParentDirs(file);
                artkit::contactSheet("imgs", entries).writePng(file);
            }
        }
    } catch (const std::exception& e) {
        // Files written before the failure stay on disk.
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
