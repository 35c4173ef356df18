/*
 * Tests the sheet tools from the rectangle packer up to the complete generator. The packer tests
 * check the geometry of the result against the rules for borders, gaps and page sizes. The sheet
 * tests write real files into temporary directories, read them back with an independent plist
 * parser and cairo, and compare them with the layout and the source pixels. The last tests build
 * the same output twice and compare bytes, so output that varies between runs fails them. The
 * helpers at the top are shared by these tests.
 */
#include "tools/artkit/Draw.h"
#include "tools/artkit/Packer.h"
#include "tools/artkit/Sheet.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace artkit;

namespace {

// v & (v - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. Zero would pass
// that test too, hence v > 0.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Random but reproducible frame sizes, from tiny to large.
std::vector<PackSize> sampleSizes(unsigned seed, int count, int maxSide) {
    Lcg rng(seed);
    std::vector<PackSize> sizes;
    // The 1 + keeps a side from being 0, which packRects rejects. Braces evaluate left to right,
    // so width and height take their random numbers in a fixed order.
    for (int i = 0; i < count; ++i)
        sizes.push_back({1 + static_cast<int>(rng.next() * maxSide), 1 + static_cast<int>(rng.next() * maxSide)});
    return sizes;
}

void expectValidPacking(const std::vector<PackSize>& sizes, const PackOptions& o, const PackResult& r) {
    // A failed ASSERT leaves this helper but not the calling test. It stands here because the
    // loops below index places by frame number.
    ASSERT_EQ(r.places.size(), sizes.size());
    for (const PackSize& p : r.pages) {
        EXPECT_TRUE(isPowerOfTwo(p.w) && isPowerOfTwo(p.h)) << p.w << "x" << p.h;
        EXPECT_LE(p.w, o.maxPage);
        EXPECT_LE(p.h, o.maxPage);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Placement& a = r.places[i];
        // The page index is checked before it is used to look up the page size.
        ASSERT_GE(a.page, 0);
        ASSERT_LT(a.page, static_cast<int>(r.pages.size()));
        // The extruded border must stay inside the page.
        EXPECT_GE(a.x - o.extrude, 0);
        EXPECT_GE(a.y - o.extrude, 0);
        EXPECT_LE(a.x + sizes[i].w + o.extrude, r.pages[a.page].w);
        EXPECT_LE(a.y + sizes[i].h + o.extrude, r.pages[a.page].h);
        // Starting at i + 1 compares each pair once; the condition below covers both orders of the
        // two frames. With extrude 1 and padding 2 the gap is 4, so a 60 wide frame at x 1 allows
        // its right neighbour from x 65.
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            const Placement& b = r.places[j];
            if (a.page != b.page) continue;
            // Extruded rectangles grown by the padding must not meet.
            const int gap = 2 * o.extrude + o.padding;
            const bool apart = a.x + sizes[i].w + gap <= b.x || b.x + sizes[j].w + gap <= a.x ||
                               a.y + sizes[i].h + gap <= b.y || b.y + sizes[j].h + gap <= a.y;
            EXPECT_TRUE(apart) << "frames " << i << " and " << j << " are closer than " << gap;
        }
    }
}

Image solid(int w, int h, std::uint32_t argb) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, argb);
    return img;
}

// The rectangle in the page, the offset of the trimmed centre from the source centre with y up,
// and the size before trimming.
struct ParsedFrame {
    int x, y, w, h, ox, oy, sw, sh;
};

// Reads a frame list the way the engine does: a dict of key/value pairs.
std::map<std::string, ParsedFrame> parsePlist(const fs::path& file, std::string& texture, std::string& size,
                                              std::vector<std::string>& pages) {
    pugi::xml_document doc;
    // EXPECT is used because ASSERT needs a function returning void. After a failed load the
    // pugixml nodes are null, the loops do not run and the map comes back empty.
    EXPECT_TRUE(doc.load_file(file.c_str())) << file;
    std::map<std::string, ParsedFrame> out;
    pugi::xml_node root = doc.child("plist").child("dict");
    // Keys and values are siblings in a plist dict, so the value is the node after its key, and
    // asking for the next "key" steps over the value.
    for (pugi::xml_node k = root.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node value = k.next_sibling();
        if (std::string(k.text().get()) == "frames") {
            for (pugi::xml_node fk = value.child("key"); fk; fk = fk.next_sibling("key")) {
                // Zeroed, so a missing entry reads as 0 and not as leftover memory.
                ParsedFrame f{};
                pugi::xml_node d = fk.next_sibling("dict");
                for (pugi::xml_node e = d.child("key"); e; e = e.next_sibling("key")) {
                    const std::string key = e.text().get();
                    const std::string v = e.next_sibling().text().get();
                    if (key == "frame") std::sscanf(v.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h);
                    if (key == "offset") std::sscanf(v.c_str(), "{%d,%d}", &f.ox, &f.oy);
                    if (key == "sourceSize") std::sscanf(v.c_str(), "{%d,%d}", &f.sw, &f.sh);
                    // A plist boolean is an empty element, so its value is the element's name and
                    // not its text.
                    if (key == "rotated") {
                        EXPECT_STREQ(e.next_sibling().name(), "false");
                    }
                }
                out[fk.text().get()] = f;
            }
        } else if (std::string(k.text().get()) == "metadata") {
            for (pugi::xml_node e = value.child("key"); e; e = e.next_sibling("key")) {
                const std::string key = e.text().get();
                if (key == "textureFileName") texture = e.next_sibling().text().get();
                if (key == "size") size = e.next_sibling().text().get();
                if (key == "format") {
                    EXPECT_EQ(e.next_sibling().text().as_int(), 2);
                }
                if (key == "pages")
                    for (pugi::xml_node s = e.next_sibling("array").child("string"); s; s = s.next_sibling("string"))
                        pages.push_back(s.text().get());
            }
        }
    }
    return out;
}

Image loadPng(const fs::path& p) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << p;
    Image img(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(img.surface());
    cairo_set_source_surface(cr, s, 0, 0);
    // SOURCE replaces the target pixels together with their alpha, so the copy holds the file's
    // values without blending.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // cairo asks for a flush before surface memory is read directly, and it has to follow the
    // drawing.
    cairo_surface_flush(img.surface());
    return img;
}

}  // namespace

TEST(Packer, PacksEveryFrameApartAndOnPowerOfTwoPages) {
    struct Case {
        const char* what;
        std::vector<PackSize> sizes;
        PackOptions options;
        size_t minPages;
    };
    PackOptions smallPages;
    smallPages.maxPage = 256;
    // minPages is a lower bound, not an exact count. A 2046 frame with one extruded pixel on each
    // side takes up 2048, so the 5 x 5 frame beside it must open a second page.
    const std::vector<Case> cases = {
        {"one frame", {{10, 10}}, {}, 1},
        {"many small", sampleSizes(1, 120, 40), {}, 1},
        {"mixed sizes", sampleSizes(2, 60, 300), {}, 1},
        {"frame as big as a page allows", {{2046, 2046}, {5, 5}}, {}, 2},
        {"spills over several small pages", sampleSizes(3, 80, 120), smallPages, 2},
        {"thin strips", {{500, 1}, {1, 500}, {500, 1}, {1, 500}}, {}, 1},
    };
    for (const Case& c : cases) {
        // Names the case in failures, which would otherwise point only at lines of the shared
        // helper.
        SCOPED_TRACE(c.what);
        const PackResult r = packRects(c.sizes, c.options);
        EXPECT_GE(r.pages.size(), c.minPages);
        expectValidPacking(c.sizes, c.options, r);
    }
}

TEST(Packer, PicksTheSmallestPageThatHolds) {
    // Four 60 x 60 frames need 64-pixel cells: exactly a 128 x 128 page.
    const PackResult r = packRects({{60, 60}, {60, 60}, {60, 60}, {60, 60}});
    // Stops the test before pages[0] is read from an empty result.
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].w, 128);
    EXPECT_EQ(r.pages[0].h, 128);
}

TEST(Packer, RejectsFramesThatCannotFit) {
    EXPECT_THROW(packRects({{2048, 10}}), std::invalid_argument);  // no room for the extrusion
    EXPECT_THROW(packRects({{0, 10}}), std::invalid_argument);
}

TEST(Sheet, TrimKeepsWholePixelOffsets) {
    Image img(11, 8);
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 7; ++x) img.setPixel(x, y, 0xff112233u);
    const IntRect t = trimRect(img);
    // The centre offset is half the difference of the sizes, so that difference must be even. The
    // content here is 4 x 3 in an 11 x 8 image: width 4 would put its centre at 5 against 5.5, so
    // the rectangle has to grow to an odd width and an even height.
    EXPECT_EQ((img.width() - t.w) % 2, 0);
    EXPECT_EQ((img.height() - t.h) % 2, 0);
    // Growing must not cut into the content, which covers x 3 to 6 and y 2 to 4.
    EXPECT_LE(t.x, 3);
    EXPECT_GE(t.x + t.w, 7);
    EXPECT_LE(t.y, 2);
    EXPECT_GE(t.y + t.h, 5);
    const Image empty(6, 6);
    const IntRect e = trimRect(empty);
    // An image with nothing drawn still needs a rectangle with area, since the packer throws on a
    // zero side.
    EXPECT_GT(e.w, 0);
    EXPECT_GT(e.h, 0);
}

TEST(Sheet, FrameListReadsBackToTheRectanglesAndPixels) {
    TempDir dir;
    SheetBuilder sheet("res/test");
    // A frame with a transparent border: trimmed, with its centre offset recorded.
    Image bordered(40, 30);
    for (int y = 4; y < 14; ++y)
        for (int x = 20; x < 36; ++x) bordered.setPixel(x, y, 0xffff0000u);
    sheet.add("bordered.png", bordered);
    sheet.add("blue.png", solid(17, 9, 0xff0000ffu));
    // Half alpha with red 0x40: in cairo's premultiplied pixels a colour does not exceed its
    // alpha.
    sheet.add("half.png", solid(8, 8, 0x80400000u));
    sheet.add("a&b.png", solid(3, 3, 0xff00ff00u));  // needs escaping in XML
    // A repeated name is refused, and the count of four frames below shows that it added nothing.
    EXPECT_THROW(sheet.add("blue.png", solid(2, 2, 0xffffffffu)), std::invalid_argument);
    const SheetLayout layout = sheet.write(dir.path());

    std::string texture, size;
    std::vector<std::string> pages;
    const auto frames = parsePlist(dir.file("res/test.plist"), texture, size, pages);
    EXPECT_EQ(texture, "test.png");
    EXPECT_EQ(size, "{" + std::to_string(layout.pages[0].size.w) + "," + std::to_string(layout.pages[0].size.h) + "}");
    // With a single page there are no further lists to name.
    EXPECT_TRUE(pages.empty());
    ASSERT_EQ(frames.size(), 4u);
    for (const SheetFrame& f : layout.frames) {
        SCOPED_TRACE(f.name);
        // Guards the at() below, which would throw on a missing name.
        ASSERT_TRUE(frames.count(f.name));
        const ParsedFrame& p = frames.at(f.name);
        EXPECT_EQ(p.x, f.rect.x);
        EXPECT_EQ(p.y, f.rect.y);
        EXPECT_EQ(p.w, f.rect.w);
        EXPECT_EQ(p.h, f.rect.h);
        EXPECT_EQ(p.ox, f.offsetX);
        EXPECT_EQ(p.oy, f.offsetY);
        EXPECT_EQ(p.sw, f.sourceW);
        EXPECT_EQ(p.sh, f.sourceH);
    }
    // The differences 40 - 16 and 30 - 10 are both even, so the trimmed rectangle matches the
    // drawn block without growing.
    const ParsedFrame& b = frames.at("bordered.png");
    EXPECT_EQ(b.w, 16);
    EXPECT_EQ(b.h, 10);
    EXPECT_EQ(b.sw, 40);
    EXPECT_EQ(b.sh, 30);
    EXPECT_EQ(b.ox, (20 + 8) - 20);  // content centre 28, source centre 20
    EXPECT_EQ(b.oy, 15 - (4 + 5));   // y up: source centre 15, content centre 9

    // The page holds the pixels at the rectangle and the extruded edges around it.
    const Image page = loadPng(dir.file("res/test.png"));
    const ParsedFrame& blue = frames.at("blue.png");
    // Running from -1 to w and h inclusive takes in the one pixel ring around the frame: 19 x 11
    // pixels for this 17 x 9 frame.
    for (int y = -1; y <= blue.h; ++y)
        for (int x = -1; x <= blue.w; ++x)
            ASSERT_EQ(page.pixel(blue.x + x, blue.y + y), 0xff0000ffu) << x << "," << y;
    EXPECT_EQ(page.pixel(b.x, b.y), 0xffff0000u);
    EXPECT_EQ(page.pixel(b.x - 1, b.y + 3), 0xffff0000u);
    EXPECT_EQ(page.pixel(b.x - 2, b.y + 3) >> 24, 0u);  // padding stays clear
}

TEST(Sheet, OverflowGoesToExtraPagesListedByTheFirst) {
    TempDir dir;
    SheetBuilder sheet("res/big");
    for (int i = 0; i < 6; ++i) sheet.add("f" + std::to_string(i) + ".png", solid(100, 100, 0xff808080u));
    PackOptions small;
    // Two frames of 100 fit side by side in 256 but three do not, so a page holds at most four and
    // six frames need a second one.
    small.maxPage = 256;
    const SheetLayout layout = sheet.write(dir.path(), {}, small);
    ASSERT_GE(layout.pages.size(), 2u);
    std::string texture, size;
    std::vector<std::string> pages;
    std::map<std::string, ParsedFrame> all = parsePlist(dir.file("res/big.plist"), texture, size, pages);
    // The first list names the other pages but not itself, hence one fewer.
    ASSERT_EQ(pages.size(), layout.pages.size() - 1);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i], "big_" + std::to_string(i + 1) + ".plist");
        std::string t2, s2;
        std::vector<std::string> p2;
        auto more = parsePlist(dir.file("res/" + pages[i]), t2, s2, p2);
        EXPECT_EQ(t2, "big_" + std::to_string(i + 1) + ".png");
        EXPECT_TRUE(fs::exists(dir.file("res/" + t2)));
        // Further lists name no pages of their own; the chain is one level deep.
        EXPECT_TRUE(p2.empty());
        // insert skips names already in the map, so the final 6 means six distinct frames were
        // found across the pages.
        all.insert(more.begin(), more.end());
    }
    EXPECT_EQ(all.size(), 6u);
}

TEST(Sheet, SameSourcesGiveSameBytes) {
    // Each call draws the images anew and writes below its own root, so a directory name that
    // found its way into the output would show up as a difference.
    auto build = [](const fs::path& root) {
        SheetBuilder sheet("res/same");
        for (int i = 0; i < 5; ++i) {
            Canvas c(30 + i * 7, 20 + i * 3);
            cairo_arc(c.cr(), c.width() / 2.0, c.height() / 2.0, 8 + i, 0, 6.283);
            // The gradient ends half transparent, so blended edges and partial alpha are part of
            // the comparison.
            fillVertical(c.cr(), 0, c.height(), Color::hex(0xff0000), Color::hex(0x0000ff, 0.5));
            sheet.add("f" + std::to_string(i) + ".png", c.take());
        }
        // The second argument gives the directory of the contact sheet, which is compared below as
        // well.
        sheet.write(root.string(), (root / "contact").string());
    };
    TempDir a, b;
    build(a.path());
    build(b.path());
    for (const char* f : {"res/same.png", "res/same.plist", "contact/same.png"})
        EXPECT_EQ(readFile(a.file(f)), readFile(b.file(f))) << f;
}

#ifdef ARTGEN_EXE
// Compiled only when the build defines ARTGEN_EXE, the path of the generator to run.
TEST(Artgen, TwoRunsWriteIdenticalTrees) {
    TempDir a, b;
    for (const TempDir* d : {&a, &b}) {
        // The quotes keep paths with spaces whole in the shell.
        const std::string cmd = std::string("\"") + ARTGEN_EXE + "\" --out \"" + d->file("assets") +
                                "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a.file("assets"))) {
        if (!e.is_regular_file()) continue;
        ++files;
        // Taken relative to the root of the first directory, so it still begins with assets and
        // leads to the matching file in the second.
        const fs::path rel = fs::relative(e.path(), a.path());
        ASSERT_TRUE(fs::exists(b.file(rel.string()))) << rel;
        EXPECT_EQ(readFile(e.path()), readFile(b.file(rel.string()))) << rel;
    }
    // Without a minimum count, a generator that wrote next to nothing would pass the loop above.
    EXPECT_GT(files, 20u);
    // Every interface sheet the screens load is there with its page (the
    // store's hero portraits come from the world's armatures, not from here).
    for (const char* s : {"menu", "common", "chapter", "game", "joy_stick", "store", "help"}) {
        EXPECT_TRUE(fs::exists(a.file("assets/res/" + std::string(s) + ".plist"))) << s;
        EXPECT_TRUE(fs::exists(a.file("assets/res/" + std::string(s) + ".png"))) << s;
    }
}
#endif
