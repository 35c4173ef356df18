/*
 * Frames gathered by add() stay whole in memory until write() trims each one, packs the trimmed
 * sizes, draws the pieces onto page images and saves each page as a PNG with a property list
 * beside it. Sources, trim rectangles, sizes, placements and layout frames all keep the order of
 * add(), so one index links them throughout write(). Trimming only chooses a rectangle; the source
 * picture is left alone, and the offset and source size in the list tell a reader where the piece
 * sat in it.
 */
#include "tools/artkit/Sheet.h"

#include "tools/artkit/Draw.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace artkit {

SheetBuilder::SheetBuilder(std::string name) : name_(std::move(name)) {}

// Both checks come before the move, so a refused frame leaves the list as it was. Unique names
// matter later too, because each becomes a key in a property-list dictionary.
void SheetBuilder::add(const std::string& frameName, Image image) {
    if (image.empty()) throw std::invalid_argument("empty frame " + frameName);
    for (const Source& s : sources_)
        if (s.name == frameName)
            throw std::invalid_argument("duplicate frame " + frameName + " in " + name_);
    sources_.push_back({frameName, std::move(image)});
}

// The pointer leads into sources_, so a later add() can move the storage and leave it dangling.
const Image* SheetBuilder::find(const std::string& frameName) const {
    for (const Source& s : sources_)
        if (s.name == frameName) return &s.image;
    return nullptr;
}

IntRect trimRect(const Image& image) {
    IntRect r = opaqueBounds(image);
    if (r.w == 0) {
        // Fully transparent: keep a tiny centred block so the frame still exists.
        int w = 2 - image.width() % 2, h = 2 - image.height() % 2;
        w = std::min(w, image.width());
        h = std::min(h, image.height());
        // The block is 2 pixels on an even side and 1 on an odd side, so the space around it
        // divides evenly: width 8 gives w = 2 at x = 3, width 7 gives w = 1 at x = 3.
        return {(image.width() - w) / 2, (image.height() - h) / 2, w, h};
    }
    // An odd difference would put the frame centre half a pixel off. In a width of 10, bounds x =
    // 3, w = 5 leave 5 columns over; they become x = 2, w = 6 with 4 left over.
    if ((image.width() - r.w) % 2 != 0) {
        // With x at 0 the rectangle grows to the right instead. There is room, since an odd
        // difference means at least one free column.
        if (r.x > 0) --r.x;
        ++r.w;
    }
    if ((image.height() - r.h) % 2 != 0) {
        if (r.y > 0) --r.y;
        ++r.h;
    }
    return r;
}

// Works outward one ring at a time, reading from src and never from the page. The frame itself
// must lie inside the page; only the extruded pixels are tested against its edges, so a frame may
// touch the border and simply lose the part of its ring that falls outside.
void blitExtruded(Image& page, const Image& src, const IntRect& s, int x, int y, int extrude) {
    page.blit(src, s.x, s.y, s.w, s.h, x, y);
    for (int e = 1; e <= extrude; ++e) {
        for (int i = 0; i < s.w; ++i) {
            if (y - e >= 0) page.setPixel(x + i, y - e, src.pixel(s.x + i, s.y));
            if (y + s.h - 1 + e < page.height())
                page.setPixel(x + i, y + s.h - 1 + e, src.pixel(s.x + i, s.y + s.h - 1));
        }
        // The side columns run e pixels past the top and bottom, which fills the corners the row
        // loop above leaves out.
        for (int j = -e; j < s.h + e; ++j) {
            // Rows beyond the frame reuse its first or last row, so corners repeat the corner
            // pixel: with s.h = 4 and e = 1, j runs from -1 to 4 and reads rows 0, 0, 1, 2, 3, 3.
            const int sy = std::clamp(j, 0, s.h - 1) + s.y;
            if (y + j < 0 || y + j >= page.height()) continue;
            if (x - e >= 0) page.setPixel(x - e, y + j, src.pixel(s.x, sy));
            if (x + s.w - 1 + e < page.width())
                page.setPixel(x + s.w - 1 + e, y + j, src.pixel(s.x + s.w - 1, sy));
        }
    }
}

namespace {

// Works on single characters of the input, so the '&' of an inserted entity is not escaped again.
// Bytes of multi-byte UTF-8 characters fall through to the default unchanged.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string baseName(const std::string& path) {
    auto p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

}  // namespace

std::string sheetPlistText(const std::vector<const SheetFrame*>& frames,
                           const std::string& textureName, PackSize pageSize,
                           const std::vector<std::string>& extraPages) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const SheetFrame* f : frames) {
        // "rotated" is fixed at false because placements carry only a position and write() keeps
        // each trimmed width and height unswapped.
        o << "    <key>" << xmlEscape(f->name) << "</key>\n    <dict>\n"
          << "      <key>frame</key><string>{{" << f->rect.x << ',' << f->rect.y << "},{"
          << f->rect.w << ',' << f->rect.h << "}}</string>\n"
          << "      <key>offset</key><string>{" << f->offsetX << ',' << f->offsetY
          << "}</string>\n"
          << "      <key>rotated</key><false/>\n"
          << "      <key>sourceSize</key><string>{" << f->sourceW << ',' << f->sourceH
          << "}</string>\n    </dict>\n";
    }
    o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key><integer>2</integer>\n"
      << "    <key>textureFileName</key><string>" << xmlEscape(textureName) << "</string>\n"
      << "    <key>size</key><string>{" << pageSize.w << ',' << pageSize.h << "}</string>\n";
    // write() passes extra pages for the first page only, so the other lists carry no "pages" key.
    if (!extraPages.empty()) {
        o << "    <key>pages</key>\n    <array>\n";
        for (const std::string& p : extraPages) o << "      <string>" << xmlEscape(p) << "</string>\n";
        o << "    </array>\n";
    }
    o << "  </dict>\n</dict>\n</plist>\n";
    return o.str();
}

void makeParentDirs(const std::string& filePath) {
    std::filesystem::path p(filePath);
    // A bare file name has no parent, and create_directories must not be given an empty path.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

void writeTextFile(const std::string& path, const std::string& text) {
    makeParentDirs(path);
    // Binary mode keeps the '\n' line ends the same on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

SheetLayout SheetBuilder::write(const std::string& assetRoot, const std::string& contactDir,
                                const PackOptions& options) const {
    if (sources_.empty()) throw std::logic_error("sheet " + name_ + " has no frames");
    SheetLayout layout;
    std::vector<IntRect> trims;
    std::vector<PackSize> sizes;
    for (const Source& s : sources_) {
        IntRect t = trimRect(s.image);
        trims.push_back(t);
        sizes.push_back({t.w, t.h});
    }
    // Packing finishes before the first file is written, so a frame too large for a page throws
    // with the disk still untouched.
    const PackResult packed = packRects(sizes, options);

    const std::string base = baseName(name_);
    for (size_t p = 0; p < packed.pages.size(); ++p) {
        const std::string suffix = p == 0 ? "" : "_" + std::to_string(p);
        layout.pages.push_back({base + suffix + ".plist", base + suffix + ".png", packed.pages[p]});
    }
    for (size_t i = 0; i < sources_.size(); ++i) {
        const Image& img = sources_[i].image;
        const IntRect& t = trims[i];
        SheetFrame f;
        f.name = sources_[i].name;
        f.page = packed.places[i].page;
        f.rect = {packed.places[i].x, packed.places[i].y, t.w, t.h};
        f.sourceW = img.width();
        f.sourceH = img.height();
        // trimRect() made both numerators even, so the halving is exact. For width 10, t.x = 2 and
        // t.w = 4 give (4 + 4 - 10) / 2 = -1: the frame centre 4 lies one pixel left of the source
        // centre 5. The y formula has the opposite sign because its axis points up.
        f.offsetX = (2 * t.x + t.w - img.width()) / 2;
        f.offsetY = (img.height() - 2 * t.y - t.h) / 2;
        layout.frames.push_back(f);
    }

    for (size_t p = 0; p < layout.pages.size(); ++p) {
        const SheetPage& page = layout.pages[p];
        Image pixels(page.size.w, page.size.h);
        // These pointers lead into layout.frames, which must not grow from here on.
        std::vector<const SheetFrame*> onPage;
        for (size_t i = 0; i < layout.frames.size(); ++i) {
            const SheetFrame& f = layout.frames[i];
            if (f.page != static_cast<int>(p)) continue;
            onPage.push_back(&f);
            blitExtruded(pixels, sources_[i].image, trims[i], f.rect.x, f.rect.y, options.extrude);
        }
        // Frame lists are sorted by name so that the text does not depend on packing order.
        std::sort(onPage.begin(), onPage.end(),
                  [](const SheetFrame* a, const SheetFrame* b) { return a->name < b->name; });
        // The first list names all further pages, so a reader that opens only that one can find
        // the rest.
        std::vector<std::string> extra;
        if (p == 0)
            for (size_t q = 1; q < layout.pages.size(); ++q) extra.push_back(layout.pages[q].plistName);
        // The page names hold no folder, so the one in name_ is put back here: "res/menu" writes
        // into assetRoot + "/res/".
        std::string dir = assetRoot + "/";
        auto slash = name_.find_last_of('/');
        if (slash != std::string::npos) dir += name_.substr(0, slash + 1);
        makeParentDirs(dir + page.textureName);
        pixels.writePng(dir + page.textureName);
        writeTextFile(dir + page.plistName, sheetPlistText(onPage, page.textureName, page.size, extra));
    }

    if (!contactDir.empty()) {
        std::vector<ContactEntry> entries;
        for (const Source& s : sources_) entries.push_back({s.name, s.image});
        Image sheet = contactSheet(name_, entries);
        std::string file = contactDir + "/" + base + ".png";
        makeParentDirs(file);
        sheet.writePng(file);
    }
    return layout;
}

Image contactSheet(const std::string& title, const std::vector<ContactEntry>& entries) {
    const int cell = 180, label = 22, head = 36, cols = 6;
    // Rounds up to whole rows, so 7 entries take (7 + 5) / 6 = 2. With no entries the canvas still
    // gets the height of one row.
    const int rows = static_cast<int>((entries.size() + cols - 1) / cols);
    Canvas c(cols * cell, head + std::max(rows, 1) * (cell + label));
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, c.width(), c.height());
    fillColor(cr, Color::hex(0x3a3f4a));
    drawText(cr, title + "  (" + std::to_string(entries.size()) + " frames)", c.width() / 2.0,
             head / 2.0, 18, Font::SansBold, Color::hex(0xffffff));
    for (size_t i = 0; i < entries.size(); ++i) {
        const int cx = static_cast<int>(i % cols) * cell;
        const int cy = head + static_cast<int>(i / cols) * (cell + label);
        // Checkerboard shows transparency.
        for (int y = 0; y < cell - 8; y += 12)
            for (int x = 0; x < cell - 8; x += 12) {
                // Tiles at the right and bottom edges are cut to fit: the board is 172 pixels
                // wide, so the tile starting at 168 is only 4 wide.
                cairo_rectangle(cr, cx + 4 + x, cy + 4 + y, std::min(12, cell - 8 - x),
                                std::min(12, cell - 8 - y));
                fillColor(cr, ((x + y) / 12) % 2 ? Color::hex(0xb8bcc4) : Color::hex(0xd8dce2));
            }
        const Image& img = entries[i].image;
        // Large pictures shrink to 168 pixels on their longer side (336 gives k = 0.5); small ones
        // keep their size.
        const double k = std::min(1.0, (cell - 12.0) / std::max(img.width(), img.height()));
        // Save and restore keep this cell's shift and scale from adding up in the next. The shift
        // comes before the scale, so it counts in canvas pixels.
        cairo_save(cr);
        cairo_translate(cr, cx + cell / 2.0 - img.width() * k / 2, cy + cell / 2.0 - img.height() * k / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, img.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string caption = entries[i].name + " " + std::to_string(img.width()) + "x" +
                              std::to_string(img.height());
        double size = 11;
        // Long captions shrink in proportion to their length to stay near the width of 28
        // characters: 56 characters are drawn at size 5.5.
        if (caption.size() > 28) size = 11 * 28.0 / caption.size();
        drawText(cr, caption, cx + cell / 2.0, cy + cell + label / 2.0 - 4, size, Font::Sans,
                 Color::hex(0xffffff));
    }
    return c.take();
}

}  // namespace artkit
