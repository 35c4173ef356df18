// artgen: draws the interface sprite sheets and images into the asset tree.
//   artgen --out ASSET_ROOT [--contact DIR] [--only NAME]
#include "tools/artgen/Sheets.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string out, contact, only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--out" || a == "--contact" || a == "--only") && i + 1 < argc) {
            (a == "--out" ? out : a == "--contact" ? contact : only) = argv[++i];
        } else {
            std::fprintf(stderr, "usage: artgen --out ASSET_ROOT [--contact DIR] [--only SHEET]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "artgen: --out is required\n");
        return 2;
    }
    try {
        const std::vector<std::function<artkit::SheetBuilder()>> sheets = {
            artgen::menuSheet,  artgen::commonSheet,   artgen::chapterSheet, artgen::gameSheet,
            artgen::joystickSheet, artgen::storeSheet, artgen::heroSheet,    artgen::helpSheet};
        for (const auto& make : sheets) {
            artkit::SheetBuilder sheet = make();
            if (!only.empty() && sheet.name() != only) continue;
            const artkit::SheetLayout layout = sheet.write(out, contact);
            if (!contact.empty() && sheet.name() == "res/chapter") {
                // The whole chapter screen, to check the landmarks against the map.
                artkit::SheetBuilder withBack = artgen::chapterSheet();
                withBack.add("btn_back_nor.png", *artgen::commonSheet().find("btn_back_nor.png"));
                artgen::chapterPreview(withBack, artgen::chapterBackground()).writePng(contact + "/chapter_screen.png");
            }
            std::printf("%s: %zu frames,", sheet.name().c_str(), layout.frames.size());
            for (const auto& p : layout.pages) std::printf(" %s %dx%d", p.textureName.c_str(), p.size.w, p.size.h);
            std::printf("\n");
        }
        if (only.empty() || only == "imgs") {
            std::vector<artkit::ContactEntry> entries;
            for (auto& img : artgen::standaloneImages()) {
                const std::string path = out + "/" + img.path;
                artkit::makeParentDirs(path);
                img.image.writePng(path);
                std::printf("%s: %dx%d\n", img.path.c_str(), img.image.width(), img.image.height());
                entries.push_back({img.path, std::move(img.image)});
            }
            if (!contact.empty()) {
                const std::string file = contact + "/imgs.png";
                artkit::makeParentDirs(file);
                artkit::contactSheet("imgs", entries).writePng(file);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
