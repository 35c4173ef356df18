/*
 * Turns text descriptions of levels into pieces made of placed nodes. Reading fills one Sources
 * with named character grids (sections) and one script per map, which lists the sections of each
 * piece and the enemies of each role. Composing a map then joins the sections of a piece side by
 * side on a Canvas and walks it for custom blocks, boards, single cells and decorations, in that
 * order. Enemy turns carry over from piece to piece within a variant, while the random numbers
 * start anew for each piece. Source mistakes found by the checks here are thrown as SourceError
 * with the place they come from.
 */
#include "tools/levelgen/Composer.h"

#include "game/level/LevelCatalog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace levels {

// One slot with two or more alternatives is enough. A piece without such a slot is composed for
// variant 0 only.
bool PieceScript::hasVariants() const {
    return std::any_of(slots.begin(), slots.end(), [](const auto& s) { return s.size() > 1; });
}

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw SourceError(where + ": " + what); }

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// std::stoi stops quietly at the first character it can't use, so "12x" would pass as 12;
// comparing used with the length (2 against 3) rejects it. Text without a number and numbers too
// big for an int throw, and end in the same message.
int toInt(const std::string& s, const std::string& where) {
    try {
        size_t used = 0;
        const int v = std::stoi(s, &used);
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    fail(where, "\"" + s + "\" is not a whole number");
}

// The characters a section grid may hold. A new one also needs its case in build, where a
// character without one falls to the default and becomes a prop.
const std::string kGridChars = ".#BHb?cuC=>^vx~_olrsiWXJFVGKTPSLZ";

}  // namespace

// Reads line by line in one of two states: with a section open, lines are grid rows or overrides
// until "end"; otherwise they are split into words and the first word decides. The script stays
// current until the next "map" line, and starts as null for each file, so a file must name its map
// before its rows, seed, role and piece lines. Several files may fill the same Sources.
void parseSource(const std::string& text, const std::string& fileName, Sources& into) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    Section* section = nullptr;
    MapScript* script = nullptr;
    while (std::getline(in, line)) {
        ++lineNo;
        // readSources opens files in binary, so Windows line ends leave a \r here. It would make
        // "end" unknown and each grid line one cell wider.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = fileName + ":" + std::to_string(lineNo);
        if (section) {
            if (line == "end") {
                if (section->grid.empty()) fail(where, "section " + section->name + " has no grid");
                section = nullptr;
                continue;
            }
            // @ is not a grid character, so an override can't be mistaken for a row. X counts from
            // the section's left edge and Y from its bottom row, because layout turns the grid
            // over. More keys for the same cell add up, and a repeated key takes the last value.
            if (line.rfind("@ ", 0) == 0) {
                const auto w = words(line.substr(2));
                if (w.size() < 3) fail(where, "an override is \"@ X Y key=value ...\"");
                const int x = toInt(w[0], where), y = toInt(w[1], where);
                for (size_t k = 2; k < w.size(); ++k) {
                    const size_t eq = w[k].find('=');
                    static const std::set<std::string> keys = {"a", "f", "g", "h", "i", "j"};
                    if (eq == std::string::npos || !keys.count(w[k].substr(0, eq)))
                        fail(where, "override keys are a, f, g, h, i and j");
                    section->overrides[{x, y}][w[k].substr(0, eq)] = std::stod(w[k].substr(eq + 1));
                }
                continue;
            }
            if (line.empty()) fail(where, "empty line inside section " + section->name);
            for (char c : line)
                if (kGridChars.find(c) == std::string::npos) fail(where, std::string("unknown cell '") + c + "'");
            // layout reads the same columns from each line, so a shorter line would be read past
            // its end.
            if (!section->grid.empty() && line.size() != section->grid[0].size())
                fail(where, "every line of section " + section->name + " must be " +
                                std::to_string(section->grid[0].size()) + " wide");
            section->grid.push_back(line);
            continue;
        }
        const auto w = words(line);
        // Here # opens a comment, while inside a section it is a solid cell; that is why open
        // sections are handled before this test.
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "section") {
            if (w.size() != 2) fail(where, "\"section NAME\"");
            // The names are shared by the files read into the same Sources, so a section of the
            // same name in another file is refused as well.
            if (into.sections.count(w[1])) fail(where, "section " + w[1] + " defined twice");
            section = &into.sections[w[1]];
            section->name = w[1];
            section->origin = where;
            continue;
        }
        if (w[0] == "map") {
            if (w.size() != 2) fail(where, "\"map INDEX\"");
            const int m = toInt(w[1], where);
            if (m < 0 || m >= kMapCount) fail(where, "maps are 0 to 5");
            if (into.maps.count(m)) fail(where, "map " + w[1] + " scripted twice");
            script = &into.maps[m];
            script->map = m;
            continue;
        }
        if (!script) fail(where, "\"" + w[0] + "\" outside a map script");
        if (w[0] == "rows" && w.size() == 2) {
            script->rows = toInt(w[1], where);
            if (script->rows < 8 || script->rows > kMaxRows) fail(where, "rows must be 8 to 30");
        } else if (w[0] == "seed" && w.size() == 2) {
            script->seed = static_cast<unsigned>(toInt(w[1], where));
        } else if (w[0] == "role" && w.size() >= 3 && w[1].size() == 1) {
            // The order of the ids matters, since pick goes round the pool in turn. A second line
            // for the same role adds to its pool.
            auto& pool = script->roles[w[1][0]];
            for (size_t k = 2; k < w.size(); ++k) {
                const int id = toInt(w[k], where);
                const EnemyInfo* e = findEnemy(id);
                if (!e || e->map != script->map) fail(where, w[k] + " is not an enemy of map " + std::to_string(script->map));
                pool.push_back(id);
            }
        } else if (w[0] == "piece" && w.size() >= 3) {
            PieceScript p;
            p.origin = where;
            p.index = toInt(w[1], where);
            size_t k = 2;
            // The word "boss" straight after the index is a keyword here, so a section of that
            // name can't stand first. The boss id and at least one section must follow, which
            // makes five words.
            if (w[k] == "boss") {
                if (w.size() < 5) fail(where, "\"piece N boss ID SECTION...\"");
                p.boss = toInt(w[k + 1], where);
                k += 2;
            }
            for (; k < w.size(); ++k) {
                std::string s = w[k];
                std::vector<std::string> options;
                if (s.front() == '{') {
                    if (s.back() != '}') fail(where, "alternatives are written {a|b|c} without spaces");
                    s = s.substr(1, s.size() - 2);
                    // Splits at each |. For "a|b" the first turn takes a with b = 1, the second
                    // starts at 2 and runs to the end at 3, and a = 4 then ends the loop. The <=
                    // keeps an empty last option after a closing |.
                    for (size_t a = 0, b; a <= s.size(); a = b + 1) {
                        b = s.find('|', a);
                        if (b == std::string::npos) b = s.size();
                        options.push_back(s.substr(a, b - a));
                    }
                } else {
                    options.push_back(s);
                }
                p.slots.push_back(options);
            }
            if (p.slots.empty()) fail(where, "a piece needs sections");
            script->pieces.push_back(p);
        } else {
            fail(where, "unknown line \"" + line + "\"");
        }
    }
    if (section) fail(fileName, "section " + section->name + " is not closed with \"end\"");
}

Sources readSources(const std::string& dir) {
    Sources src;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) throw SourceError(dir + ": not a directory");
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    // A directory gives its entries in no fixed order. Sorting makes the reading order, and so the
    // first mistake reported, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        parseSource(text.str(), f.filename().string(), src);
    }
    return src;
}

namespace {

// The character grid of one piece, row 0 at the bottom.
struct Canvas {
    int cols = 0, rows = 0;
    // Each string is one column read upwards, so a neighbour above is r + 1 and one to the right
    // is c + 1.
    std::vector<std::string> columns;  // columns[c][r]
    std::map<std::pair<int, int>, std::map<std::string, double>> overrides;
    // Cells beyond the edge read as empty, so that neighbour tests need no bounds checks. Where
    // the edge must stop something, the caller asks outside as well.
    char at(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows ? columns[c][r] : '.'; }
    bool outside(int c, int r) const { return c < 0 || r < 0 || c >= cols || r >= rows; }
};

bool solidChar(char ch) { return std::string("#BHb?cuP").find(ch) != std::string::npos; }
bool boardChar(char ch) { return std::string("=>^vx~_").find(ch) != std::string::npos; }
bool emptyChar(char ch) { return ch == '.'; }

// Which role pool stands in when a map has none for a role.
std::vector<char> fallbacks(char role) {
    switch (role) {
        case 'X': return {'X', 'W'};
        case 'J': return {'J', 'W'};
        case 'G': return {'G', 'F'};
        case 'V': return {'V', 'F'};
        case 'S': return {'S', 'V', 'F'};
        case 'T': return {'T', 'K'};
        case 'K': return {'K', 'T'};
        default: return {role};
    }
}

// Builds the pieces of one map for one variant. As turns is kept between pieces, the order in
// which they are built decides which enemies they get.
struct Composer {
    const Sources& src;
    const MapScript& script;
    int variant;
    std::map<char, int> turns;  // how often each role pool was used so far
    std::mt19937 rng{1};

    // Goes round the pool, shifted by the variant: with three ids and variant 1, the picks are
    // index 1, 2, 0 and then 1 again. The count belongs to the pool used and not to the role asked
    // for, so X and J share one count when both fall back to W. An empty pool is passed over like
    // a missing one.
    int pick(char role, const std::string& where) {
        for (char r : fallbacks(role)) {
            auto it = script.roles.find(r);
            if (it == script.roles.end() || it->second.empty()) continue;
            const auto& pool = it->second;
            return pool[(turns[r]++ + variant) % pool.size()];
        }
        if (role == 'P' || role == 'L') return 0;  // no such enemy here: the spot stays plain
        fail(where, std::string("map ") + std::to_string(script.map) + " has no enemy for role " + role);
    }

    Canvas layout(const PieceScript& ps) {
        Canvas cv;
        cv.rows = script.rows;
        for (const auto& slot : ps.slots) {
            // The variant wraps round the alternatives: with two of them, variant 2 takes the
            // first again, and a slot with one section gives the same in each variant.
            const std::string& name = slot[variant % slot.size()];
            auto it = src.sections.find(name);
            if (it == src.sections.end()) fail(ps.origin, "no section \"" + name + "\"");
            const Section& s = it->second;
            // Each column string has exactly cv.rows characters, so a taller section would be
            // written past its end.
            if (s.height() > cv.rows) fail(ps.origin, "section " + name + " is taller than the map's rows");
            for (int x = 0; x < s.width(); ++x) {
                std::string col(cv.rows, '.');
                for (int y = 0; y < s.height(); ++y) col[y] = s.grid[s.height() - 1 - y][x];
                cv.columns.push_back(col);
            }
            // Moves the section's cells to their place in the piece: cell 3,1 of a section that
            // begins at column 20 becomes 23,1. This must come before cv.cols grows by the
            // section's width.
            for (const auto& [cell, values] : s.overrides) cv.overrides[{cv.cols + cell.first, cell.second}] = values;
            cv.cols += s.width();
        }
        if (cv.cols > kMaxColumns) fail(ps.origin, "piece is " + std::to_string(cv.cols) + " columns wide (100 at most)");
        return cv;
    }

    // Writes the cell's overrides over what the node holds, so it must run after the computed
    // values are set. Keys that are not given leave their fields as they are.
    void apply(const Canvas& cv, int c, int r, Node& n) {
        auto it = cv.overrides.find({c, r});
        if (it == cv.overrides.end()) return;
        for (const auto& [k, v] : it->second) {
            if (k == "a") n.id = static_cast<int>(v);
            if (k == "f") n.moving = static_cast<int>(v);
            if (k == "g") n.direction = static_cast<int>(v);
            if (k == "h") n.range1 = v;
            if (k == "i") n.range2 = v;
            if (k == "j") n.z = static_cast<int>(v);
        }
    }

    void placeEnemy(const Canvas& cv, int c, int r, char role, Piece& p, const std::string& where) {
        int id = pick(role, where);
        // The kind of enemy decides the computed values below, so an id given for the cell must be
        // known before they are worked out. The probe takes the overrides only to read that id.
        // The role's pool has moved on by one turn even when the picked id is replaced.
        Node probe;
        apply(cv, c, r, probe);
        if (probe.id) id = probe.id;
        if (!id) return;
        const EnemyInfo* e = findEnemy(id);
        Node n;
        n.id = id;
        n.type = NODE_ENEMY;
        n.frame = std::string(e->pic) + "_0.png";
        n.x = c + 0.5;
        n.y = r + 0.5;
        n.z = 2;
        n.direction = 0;
        // Counts the cells free of solid characters from the enemy in one direction, up to limit.
        // With a solid cell three to the left, the run to the left is 2. The edge of the piece
        // ends the run too.
        auto freeRun = [&](int dc, int dr, int limit) {
            int k = 0;
            while (k < limit && !solidChar(cv.at(c + dc * (k + 1), r + dr * (k + 1))) && !cv.outside(c + dc * (k + 1), r + dr * (k + 1))) ++k;
            return k;
        };
        switch (e->kind) {
            case EnemyKind::Walker:
            case EnemyKind::Hopper: {
                // Patrol the platform it stands on.
                auto walkable = [&](int x) { return !solidChar(cv.at(x, r)) && solidChar(cv.at(x, r - 1)) && !cv.outside(x, r); };
                // The ranges are distances from the enemy's own column: on a platform from column
                // 5 to 12, an enemy at 8 gets range1 3 and range2 4. With no room to the left it
                // gets direction 1 if there is room to the right, else 4.
                int lo = c, hi = c;
                while (walkable(lo - 1)) --lo;
                while (walkable(hi + 1)) ++hi;
                n.range1 = c - lo;
                n.range2 = hi - c;
                if (n.range1 == 0) n.direction = n.range2 > 0 ? 1 : 4;
                break;
            }
            case EnemyKind::Cannon:
            // The height follows the picture instead of the middle of the cell: a picH of 60 gives
            // r + 0.6.
            case EnemyKind::Fixed: n.y = r + e->picH / 100.0; break;
            case EnemyKind::Pipe:
                n.y = r + 0.2;  // hidden inside the pipe's top block
                n.range1 = 2;
                n.z = 0;
                break;
            case EnemyKind::Hanger: {
                n.direction = 3;
                // Counts the rows without a solid cell beneath the enemy, down to row 0 at most.
                // From row 10 with a solid cell in row 4, below is 5 and range2 is 3; the range is
                // at least 1 even when there is no room.
                int below = 0;
                while (below < r && !solidChar(cv.at(c, r - below - 1))) ++below;
                n.range2 = std::max(1, below - 2);
                break;
            }
            case EnemyKind::Leaper: break;
            case EnemyKind::Flier:
                // The letter in the grid decides, not the pool the id came from: V and S move up
                // and down even if their enemy was taken from the F pool. The run down is
                // shortened by one, so it is 3 at most.
                if (role == 'V' || role == 'S') {
                    n.direction = 2;
                    n.range1 = freeRun(0, 1, 3);
                    n.range2 = std::max(0, freeRun(0, -1, 4) - 1);
                    if (n.range1 == 0) n.direction = n.range2 > 0 ? 3 : 4;
                } else {
                    n.range1 = freeRun(-1, 0, 4);
                    n.range2 = freeRun(1, 0, 4);
                    if (n.range1 == 0) n.direction = n.range2 > 0 ? 1 : 4;
                }
                break;
        }
        apply(cv, c, r, n);
        // An override a=0 does not count as an id above, but apply has just written it into the
        // node. This puts the chosen id back.
        n.id = id;
        p.nodes.push_back(n);
    }

    // Joins equal board characters next to each other in a row into one run and cuts the run into
    // boards 2 or 3 cells wide. A different board character ends the run, so boards of two types
    // may touch.
    void placeBoards(const Canvas& cv, Piece& p) {
        for (int r = 0; r < cv.rows; ++r)
            for (int c = 0; c < cv.cols;) {
                const char ch = cv.at(c, r);
                if (!boardChar(ch)) {
                    ++c;
                    continue;
                }
                int len = 0;
                while (cv.at(c + len, r) == ch) ++len;
                if (len < 2) fail("map " + std::to_string(script.map), "a board is 2 or 3 cells wide (column " + std::to_string(c) + ", row " + std::to_string(r) + ")");
                for (int start = c, left = len; left > 0;) {
                    // Taking 3 from a rest of 4 would leave a single cell, which is no board. A
                    // run of 7 becomes 3, 2 and 2, a run of 5 becomes 3 and 2.
                    const int w = left == 4 ? 2 : std::min(left, 3);
                    Node n;
                    n.type = ch == 'v' ? NODE_FALLING_BOARD : ch == 'x' ? NODE_VANISHING_BOARD : ch == '~' ? NODE_FADING_BOARD : ch == '_' ? NODE_SINKING_BOARD : NODE_BOARD;
                    n.frame = frameName(script.map, "board_" + std::to_string(n.type) + "_" + std::to_string(w));
                    n.x = start + w / 2.0;
                    n.y = r + 0.72;  // the board's top is the top of its cell
                    n.z = 1;
                    // Only an empty cell is free, so enemies, props and other boards limit the way
                    // as blocks do. In a run of six > the first board has range2 0, because the
                    // second one begins right beside it.
                    auto free = [&](int col, int row) { return emptyChar(cv.at(col, row)) && !cv.outside(col, row); };
                    if (ch == '>') {
                        n.moving = 1;
                        n.direction = 1;
                        int a = 0, b = 0;
                        while (a < 4 && free(start - a - 1, r)) ++a;
                        while (b < 4 && free(start + w + b, r)) ++b;
                        n.range1 = a;
                        n.range2 = b;
                    } else if (ch == '^') {
                        n.moving = 1;
                        n.direction = 2;
                        auto colFree = [&](int row) {
                            for (int k = start; k < start + w; ++k)
                                if (!free(k, row)) return false;
                            return true;
                        };
                        int up = 0, down = 0;
                        // Keep three free rows over the top position for the rider.
                        while (up < 4 && colFree(r + up + 1) && colFree(r + up + 2) && colFree(r + up + 3)) ++up;
                        while (down < 5 && colFree(r - down - 1)) ++down;
                        n.range1 = up;
                        // Takes one row off the free way down and allows 4 at most: 5 free rows
                        // give 4, 2 give 1, and none gives 0.
                        n.range2 = std::max(0, std::min(4, down - 1));
                    }
                    // Overrides are looked up at the left cell of each board. A run of 7 from
                    // column 10 is cut into boards at 10, 13 and 15, and each has its own.
                    apply(cv, start, r, n);
                    p.nodes.push_back(n);
                    start += w;
                    left -= w;
                }
                c += len;
            }
    }

    // Finds rectangles of C and makes one node of each. The scan goes by columns and upwards, so a
    // block is met at its bottom left cell; width is measured along that row and height up that
    // column. Blocks that touch side by side are measured as one. The seen grid keeps the other
    // cells of a block from starting another.
    void placeCustom(const Canvas& cv, Piece& p, std::vector<std::string>& seen) {
        for (int c = 0; c < cv.cols; ++c)
            for (int r = 0; r < cv.rows; ++r) {
                if (cv.at(c, r) != 'C' || seen[c][r]) continue;
                int w = 0, h = 0;
                while (cv.at(c + w, r) == 'C') ++w;
                while (cv.at(c, r + h) == 'C') ++h;
                for (int x = c; x < c + w; ++x)
                    for (int y = r; y < r + h; ++y) {
                        if (cv.at(x, y) != 'C') fail("map " + std::to_string(script.map), "custom block at column " + std::to_string(c) + " is not a rectangle");
                        seen[x][y] = 1;
                    }
                if (!isCustomSize(w, h))
                    fail("map " + std::to_string(script.map), "no custom block of " + std::to_string(w) + "x" + std::to_string(h) + " (column " + std::to_string(c) + ")");
                Node n;
                n.type = NODE_CUSTOM_BLOCK;
                n.frame = frameName(script.map, "custom_" + std::to_string(w) + "x" + std::to_string(h));
                // The node sits at the centre and carries its size in the ranges: a 3x2 block from
                // column 10, row 1 gets x 11.5, y 2, range1 3 and range2 2.
                n.x = c + w / 2.0;
                n.y = r + h / 2.0;
                n.range1 = w;
                n.range2 = h;
                n.z = 1;
                p.nodes.push_back(n);
            }
    }

    // Adds pictures that stand on the ground and, if the map has them, pictures in the sky. Free
    // room is judged by the canvas alone, so pictures already placed are not seen; the steps
    // between columns keep pictures of the same sort apart. The order of the random draws is part
    // of the result: one more draw changes the decorations that follow.
    void decorate(const Canvas& cv, Piece& p) {
        const std::vector<DecorationInfo> decos = mapDecorations(script.map);
        std::vector<const DecorationInfo*> ground, sky;
        for (const auto& d : decos) (d.sky ? sky : ground).push_back(&d);
        auto areaFree = [&](int c0, int r0, int w, int h) {
            for (int c = c0; c < c0 + w; ++c)
                for (int r = r0; r < r0 + h; ++r)
                    if (cv.outside(c, r) || !emptyChar(cv.at(c, r))) return false;
            return true;
        };
        for (int c = 1; c < cv.cols - 1;) {
            int surface = -1;
            // The surface is the lowest empty cell with a # right beneath it; other blocks carry
            // no decoration. Of the columns that have one, about 45 in 100 are still left bare.
            for (int r = 1; r < cv.rows; ++r)
                if (cv.at(c, r - 1) == '#' && emptyChar(cv.at(c, r))) {
                    surface = r;
                    break;
                }
            if (surface < 0 || rng() % 100 < 45) {
                ++c;
                continue;
            }
            const DecorationInfo& d = *ground[rng() % ground.size()];
            // Sizes are rounded up to whole cells, so a picture slightly wider than two cells
            // needs three free ones.
            const int w = (d.w + kCell - 1) / kCell, h = (d.h + kCell - 1) / kCell;
            bool flat = areaFree(c, surface, w, h);
            // Each column under the picture must be ground at the same height, or part of it would
            // hang over a step or a gap.
            for (int x = c; flat && x < c + w; ++x) flat = cv.at(x, surface - 1) == '#';
            if (!flat) {
                ++c;
                continue;
            }
            Node n;
            n.type = NODE_DECORATION;
            n.frame = d.frame;
            n.x = c + d.w / 100.0;
            n.y = surface + d.h / 100.0;
            n.z = -1;
            p.nodes.push_back(n);
            // Leaves 2 to 6 columns between this picture and the next one tried.
            c += w + 2 + static_cast<int>(rng() % 5);
        }
        if (sky.empty()) return;
        // Starts at column 2 to 7 and goes on by 9 to 16 columns. A place without room is given up
        // and the next step taken, without a second try nearby.
        for (int c = 2 + static_cast<int>(rng() % 6); c < cv.cols - 4; c += 9 + static_cast<int>(rng() % 8)) {
            const DecorationInfo& d = *sky[rng() % sky.size()];
            const int r = cv.rows - 3 - static_cast<int>(rng() % 3);
            const int w = (d.w + kCell - 1) / kCell, h = (d.h + kCell - 1) / kCell;
            if (!areaFree(c, r, w, h)) continue;
            Node n;
            n.type = NODE_DECORATION;
            n.frame = d.frame;
            n.x = c + d.w / 100.0;
            n.y = r + d.h / 100.0;
            n.z = -2;
            p.nodes.push_back(n);
        }
    }

    // Builds one piece for the current variant. The canvas must be complete first, because ranges
    // and board ways depend on neighbouring cells, also across the seams between sections.
    Piece build(const PieceScript& ps) {
        // Seed 7, piece 3 and variant 2 give 7032. Seeding for each piece keeps its decorations
        // the same when another piece changes.
        rng.seed(script.seed * 1000u + static_cast<unsigned>(ps.index) * 10u + static_cast<unsigned>(variant));
        const Canvas cv = layout(ps);
        Piece p;
        p.columns = cv.cols;
        p.rows = cv.rows;
        p.boss = ps.boss != 0;
        std::vector<std::string> seenCustom(cv.cols, std::string(cv.rows, 0));
        placeCustom(cv, p, seenCustom);
        placeBoards(cv, p);
        int bosses = 0;
        for (int c = 0; c < cv.cols; ++c)
            for (int r = 0; r < cv.rows; ++r) {
                const char ch = cv.at(c, r);
                const std::string where = ps.origin + " (column " + std::to_string(c) + ", row " + std::to_string(r) + ")";
                if (ch == '.' || ch == 'C' || boardChar(ch)) continue;
                if (std::string("WXJFVGKTSL").find(ch) != std::string::npos) {
                    placeEnemy(cv, c, r, ch, p, where);
                    continue;
                }
                Node n;
                n.x = c + 0.5;
                n.y = r + 0.5;
                n.z = 1;
                switch (ch) {
                    case '#':
                        n.type = NODE_SOLID_BLOCK;
                        // The upper # of a stack gets solid_0 and those beneath it solid_1. In the
                        // top row the cell above reads as empty, so solid_0 is used there too.
                        n.frame = frameName(script.map, cv.at(c, r + 1) == '#' ? "solid_1" : "solid_0");
                        break;
                    case 'B': n.type = NODE_SOLID_BLOCK; n.frame = frameName(script.map, "solid_2"); break;
                    case 'H':
                    case 'P': n.type = NODE_SOLID_BLOCK; n.frame = frameName(script.map, "solid_3"); break;
                    case 'b': n.type = NODE_BREAKABLE_BLOCK; n.frame = frameName(script.map, script.map % 2 ? "break_1" : "break_0"); break;
                    case '?': n.type = NODE_PRIZE_BLOCK; n.frame = frameName(script.map, "prize"); break;
                    case 'c': n.type = NODE_CRACKING_BLOCK; n.frame = frameName(script.map, "crack_0"); break;
                    case 'u': n.type = NODE_CRUMBLING_BLOCK; n.frame = frameName(script.map, "crumble_0"); break;
                    case 'Z':
                        if (!ps.boss) fail(where, "a boss marker in a piece without a boss");
                        n.type = NODE_BOSS;
                        n.id = ps.boss;
                        n.direction = 0;
                        n.z = 2;
                        ++bosses;
                        break;
                    default: {  // props: o l r s i
                        const size_t k = std::min(kPropLetters.find(ch), kPropLetters.size() - 1);
                        // The id is the letter's place in kPropLetters counted from PROP_COIN, so
                        // the letters must stand in the order of the prop ids.
                        const int id = PROP_COIN + static_cast<int>(k);
                        n.type = NODE_PROP;
                        n.id = id;
                        n.frame = findProp(id)->frame;
                        n.z = 2;
                    }
                }
                apply(cv, c, r, n);
                p.nodes.push_back(n);
                // The pipe's enemy hides in its top block.
                if (ch == 'P') placeEnemy(cv, c, r, 'P', p, where);
            }
        if (ps.boss && bosses != 1) fail(ps.origin, "a boss piece needs exactly one boss marker Z");
        decorate(cv, p);
        // Nodes leave sorted by x. The sort is stable, so nodes with the same x keep the order in
        // which they were placed, and the result is the same each time.
        std::stable_sort(p.nodes.begin(), p.nodes.end(), [](const Node& a, const Node& b) { return a.x < b.x; });
        return p;
    }
};

}  // namespace

std::vector<Generated> composeMap(const Sources& src, int map) {
    auto it = src.maps.find(map);
    if (it == src.maps.end()) throw SourceError("no script for map " + std::to_string(map));
    const MapScript& script = it->second;
    // One place per piece index, null until its script is found. This shows double and missing
    // pieces, and lets the pieces be built by index, so the order of the script lines does not
    // change which enemies they get.
    std::vector<const PieceScript*> order(pieceCount(map), nullptr);
    for (const PieceScript& p : script.pieces) {
        if (p.index < 0 || p.index >= pieceCount(map)) fail(p.origin, "map " + std::to_string(map) + " has pieces 0 to " + std::to_string(pieceCount(map) - 1));
        if (order[p.index]) fail(p.origin, "piece " + std::to_string(p.index) + " scripted twice");
        order[p.index] = &p;
    }
    for (int i = 0; i < pieceCount(map); ++i)
        if (!order[i]) throw SourceError("map " + std::to_string(map) + ": piece " + std::to_string(i) + " is not scripted");
    std::vector<Generated> out;
    for (int v = 0; v <= 2; ++v) {
        // A new Composer for each variant starts the enemy turns at zero again. Variants run from
        // 0 to 2, so at most three alternatives of a slot are used. Where a slot has two, variant
        // 2 repeats the first section, but with a shifted enemy choice and other decorations.
        Composer c{src, script, v, {}, {}};
        for (const PieceScript* p : order) {
            if (v > 0 && !p->hasVariants()) continue;
            out.push_back({map, p->index, v, c.build(*p)});
        }
    }
    // The pieces were built variant by variant; this groups them by piece: piece 0 with its
    // variants 0, 1 and 2, then piece 1.
    std::stable_sort(out.begin(), out.end(), [](const Generated& a, const Generated& b) {
        return a.piece != b.piece ? a.piece < b.piece : a.variant < b.variant;
    });
    return out;
}

}  // namespace levels
