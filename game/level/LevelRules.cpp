/*
 * Checks level pieces against a block grid and gathers faults instead of stopping at the first.
 * checkPiece rejects bad grid sizes, builds the grid from the nodes, then walks the nodes, handing
 * enemies and bosses to their own checks, and ends with rules on the whole piece: floors at both
 * ends, holes and the start. The helpers append to one fault list through Faults, so faults come
 * out in the order they are found. validateSet works apart from this, comparing pieces with each
 * other and with the catalog's counts, bosses and enemies.
 */
#include "game/level/LevelRules.h"

#include "game/level/LevelCatalog.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace levels {

namespace {

// A cell index from a file's number: any number a piece can hold comes out as
// it is; one far out of range (a damaged file) stops well outside the grid
// rather than overflowing an int.
int toCell(double v) { return static_cast<int>(std::clamp(std::isnan(v) ? 0.0 : v, -1000.0, 1000.0)); }

// Block-state view of a piece: `solid` is what the game's static-block query
// sees when the piece loads; `ground` adds everything the hero can stand on.
struct Grid {
    // Cells are stored column by column at c * rows + r, so with 30 rows, column 2, row 3 is cell
    // 63. The counts must stay declared before the vectors, because members are initialised in
    // declaration order and the vector sizes read them.
    int cols = 0, rows = 0;
    std::vector<char> solid, ground;
    Grid(int c, int r) : cols(std::max(c, 0)), rows(std::max(r, 0)), solid(cols * rows, 0), ground(cols * rows, 0) {}
    bool in(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows; }
    // Outside the grid nothing is solid or ground. The scans for floors and open columns rely on
    // this to end at the edges.
    bool isSolid(int c, int r) const { return in(c, r) && solid[c * rows + r]; }
    bool isGround(int c, int r) const { return in(c, r) && ground[c * rows + r]; }
    // A static cell is marked in both views. Cells outside the grid are dropped, so callers may
    // pass a span that hangs over an edge.
    void mark(int c, int r, bool isStatic) {
        if (!in(c, r)) return;
        ground[c * rows + r] = 1;
        if (isStatic) solid[c * rows + r] = 1;
    }
};

// Takes a board's width from the single digit before ".png": "x_3.png" gives 3 if isBoardWidth
// accepts it. A name without that form, such as "x_12.png" where the character before the last
// digit is no underscore, counts as 2 cells. The dot >= 2 test keeps both look-backs inside the
// string.
int boardCells(const Node& n) {
    // "..._<cells>.png"
    const size_t dot = n.frame.rfind(".png");
    if (dot != std::string::npos && dot >= 2 && n.frame[dot - 2] == '_') {
        const int c = n.frame[dot - 1] - '0';
        if (isBoardWidth(c)) return c;
    }
    return 2;
}

// Columns (or rows) a board covers along its path, as [lo, hi] in cells.
void boardSpan(const Node& n, double& x0, double& x1, double& y0, double& y1) {
    // The node's x is the centre: a 3-cell board at 10 covers 8.5 to 11.5. Moving sideways with
    // range1 2.7 and range2 1 it covers 6.5 to 12.5, since ranges lose their fraction.
    const double half = boardCells(n) / 2.0;
    x0 = n.x - half;
    x1 = n.x + half;
    y0 = y1 = n.y;
    if (!n.moving) return;
    const double a = std::trunc(n.range1), b = std::trunc(n.range2);
    if (n.direction == 0 || n.direction == 1) {
        x0 -= a;
        x1 += b;
    } else if (n.direction == 2 || n.direction == 3) {
        // On a vertical path range1 reaches up and range2 down, so they swap sides compared with
        // the horizontal case, where range1 goes towards smaller x.
        y0 -= b;
        y1 += a;
    }
}

// Moving boards are left out here because they have no fixed cell; the hole check in checkPiece
// adds their paths itself.
Grid buildGrid(const Piece& p) {
    Grid g(p.columns, p.rows);
    for (const Node& n : p.nodes) {
        if (isStaticBlockType(n.type)) g.mark(toCell(n.x), toCell(n.y), true);
        else if (n.type == NODE_CUSTOM_BLOCK) {
            // For a custom block range1 and range2 hold width and height. A block 3 wide centred
            // at 5.5 starts at floor(4.000001) = 4 and covers columns 4 to 6; the small term keeps
            // rounding error from shifting the start one cell down.
            const int w = toCell(n.range1), h = toCell(n.range2);
            const int c0 = toCell(std::floor(n.x - w / 2.0 + 1e-6)), r0 = toCell(std::floor(n.y - h / 2.0 + 1e-6));
            // Clamping to the grid bounds the loops even when a damaged file gives a huge size.
            for (int c = std::max(c0, 0); c < std::min(c0 + w, g.cols); ++c)
                for (int r = std::max(r0, 0); r < std::min(r0 + h, g.rows); ++r) g.mark(c, r, false);
            // The game marks only the centre cell as static.
            if (g.in(toCell(n.x), toCell(n.y))) g.solid[toCell(n.x) * g.rows + toCell(n.y)] = 1;
        } else if (isBoardType(n.type) && !n.moving) {
            const double half = boardCells(n) / 2.0;
            // Each column the board touches counts, even in part: 3 cells centred at 5.5 mark 4 to
            // 6, but centred at 6 they mark 4 to 7.
            for (int c = toCell(std::floor(n.x - half + 1e-6)); c < n.x + half - 1e-6 && c <= g.cols; ++c)
                g.mark(c, toCell(n.y), false);
        } else if (n.type == NODE_ENEMY) {
            const EnemyInfo* e = findEnemy(n.id);
            // The hero can stand on a cannon, yet it is no static block, so checks that ask for
            // isSolid do not accept it as support.
            if (e && e->kind == EnemyKind::Cannon) g.mark(toCell(n.x), toCell(n.y), false);
        }
    }
    return g;
}

// A place where the hero (two cells tall) can stand.
bool standable(const Grid& g, int c, int r) { return g.isGround(c, r - 1) && !g.isGround(c, r) && !g.isGround(c, r + 1); }

// Collects faults; `at` texts name the node as the level tool always has.
struct Faults {
    // Only refers to the caller's list, which must outlive this object.
    std::vector<Fault>& out;
    void add(FaultKind kind, int node, double x, double y, std::string text, int value = 0) {
        out.push_back(Fault{kind, node, x, y, value, std::move(text)});
    }
    // Places the fault at the node's own position and puts the text from where() in front of the
    // message.
    void node(FaultKind kind, int i, const Node& n, const std::string& at, const std::string& what, int value = 0) {
        add(kind, i, n.x, n.y, at + what, value);
    }
};

std::string where(int i, const Node& n) {
    std::ostringstream o;
    o << "node " << i << " (type " << n.type << ", id " << n.id << " at " << n.x << "," << n.y << "): ";
    return o.str();
}

void checkFrame(const std::set<std::string>& names, const std::string& frame, const std::string& sheet, int i,
                const Node& n, const std::string& at, Faults& errors) {
    if (!names.count(frame)) errors.node(FaultKind::FrameMissing, i, n, at, "frame \"" + frame + "\" is not in " + sheet);
}

// Needs the finished grid of the whole piece, since the blocks around an enemy may come later in
// the node list.
void checkEnemy(const Grid& g, const Piece& p, int map, int i, const Node& n, const MapFrames& frames,
                Faults& errors) {
    const std::string at = where(i, n);
    const EnemyInfo* e = findEnemy(n.id);
    // The checks below read the catalog entry, so an unknown id ends here. An enemy of another map
    // is reported but still gets the remaining checks.
    if (!e) {
        errors.node(FaultKind::UnknownEnemy, i, n, at, "unknown enemy id");
        return;
    }
    if (e->map != map) errors.node(FaultKind::EnemyOtherMap, i, n, at, "enemy of map " + std::to_string(e->map) + "'s series", e->map);
    // The stem is the name up to the first underscore, or the whole name if there is none. The
    // frames below are looked up with this stem, not the catalog's, so a wrong picture can bring
    // missing-frame faults as well.
    const std::string stem = n.frame.substr(0, n.frame.find('_'));
    if (stem != e->pic) errors.node(FaultKind::EnemyPicture, i, n, at, "picture \"" + n.frame + "\" should start with \"" + e->pic + "_\"");
    // An enemy with 3 frames needs stem_0.png to stem_2.png; at least frame 0 is required even if
    // the catalog gives no frames.
    for (int f = 0; f < std::max(1, e->frames); ++f)
        checkFrame(frames.monsters, stem + "_" + std::to_string(f) + ".png", "the monster sheet", i, n, at, errors);
    if (p.boss) return;  // a boss removes every enemy when it comes
    const int c = toCell(n.x), r = toCell(n.y);
    // Height of the picture's lower edge in cells. A picture one kCell tall centred at 3.5 has its
    // foot at 3.0, the top edge of row 2.
    const double foot = n.y - e->picH / 2.0 / kCell;
    switch (e->kind) {
        case EnemyKind::Walker:
        case EnemyKind::Hopper:
            if (g.isSolid(c, r)) errors.node(FaultKind::EnemyInBlock, i, n, at, "stands inside a block");
            else {
                // The drop may be of any length; what counts is that some static block lies below
                // in this column. A custom block helps only in its centre column, as only that
                // cell is solid.
                int below = r - 1;
                while (below >= 0 && !g.isSolid(c, below)) --below;
                if (below < 0) errors.node(FaultKind::EnemyNoFloor, i, n, at, "has no block to walk on below it");
            }
            break;
        case EnemyKind::Cannon:
        case EnemyKind::Fixed: {
            // The foot may be up to a quarter cell off a row edge: 3.2 rounds to 3 and needs a
            // solid cell in row 2, while 3.4 is refused whatever lies below.
            const double rounded = std::round(foot);
            if (std::abs(foot - rounded) > 0.25 || !g.isSolid(c, toCell(rounded) - 1))
                errors.node(FaultKind::EnemyNeedsBlock, i, n, at, "must stand on a block");
            break;
        }
        case EnemyKind::Pipe:
            // The enemy's own cell must be static, unlike for the other kinds, and the cell above
            // must hold no ground, which makes this the top block.
            if (!g.isSolid(c, r) || g.isGround(c, r + 1)) errors.node(FaultKind::EnemyPipe, i, n, at, "must sit in the top block of a pipe");
            if (n.range1 < 1) errors.node(FaultKind::EnemyPipeRise, i, n, at, "needs a rise (h) of at least one cell");
            break;
        case EnemyKind::Hanger:
            if (n.direction != 2 && n.direction != 3) errors.node(FaultKind::HangerDirection, i, n, at, "a hanger moves up or down");
            else if ((n.direction == 3 ? n.range2 : n.range1) < 1) errors.node(FaultKind::HangerRange, i, n, at, "a hanger needs a range");
            break;
        case EnemyKind::Leaper:
            if (g.isSolid(c, r)) errors.node(FaultKind::EnemyInBlock, i, n, at, "starts inside a block");
            break;
        case EnemyKind::Flier:
            if (g.isSolid(c, r)) errors.node(FaultKind::EnemyInBlock, i, n, at, "starts inside a block");
            if (n.direction == 0 && n.range1 < 1) errors.node(FaultKind::FlierRange, i, n, at, "flies off without a left range");
            if (n.direction == 1 && n.range2 < 1) errors.node(FaultKind::FlierRange, i, n, at, "flies off without a right range");
            // The scan begins one row lower than the path goes, so a floor just beneath counts
            // too. At y 5.5 with range1 1 and range2 2 it tests rows 2 to 6, and it reports the
            // first block only.
            if (n.direction == 2 || n.direction == 3) {
                // A vertical flier that touches a floor stops there for good.
                for (int k = toCell(n.y - std::trunc(n.range2) - 1); k <= n.y + std::trunc(n.range1) && k <= g.rows; ++k)
                    if (g.isSolid(c, k)) {
                        errors.node(FaultKind::FlierPathBlocked, i, n, at, "vertical path meets a block");
                        break;
                    }
            }
            break;
    }
}

// A boss unknown to the map gets no further checks. The floor is looked for in the row right below
// the cell holding the node's centre, not further down.
void checkBoss(const Grid& g, const Piece& p, int map, int i, const Node& n, Faults& errors) {
    const std::string at = where(i, n);
    const std::vector<int> bosses = mapBosses(map);
    if (std::find(bosses.begin(), bosses.end(), n.id) == bosses.end()) {
        errors.node(FaultKind::BossUnknown, i, n, at, "not a boss of map " + std::to_string(map));
        return;
    }
    if (!p.boss) errors.node(FaultKind::BossOutsideBossPiece, i, n, at, "a boss outside a boss piece");
    if (n.direction != 0 && n.direction != 1) errors.node(FaultKind::BossNoDirection, i, n, at, "a boss without direction 0 or 1 never walks");
    // Flat floor with head room, at least most of a screen wide.
    const int c = toCell(n.x), floor = toCell(n.y) - 1;
    // A column is open if its floor cell is static and the four rows above hold no ground. Boards
    // that stand still and cannons in those rows close it as well.
    auto open = [&](int col) {
        if (!g.isSolid(col, floor)) return false;
        for (int k = floor + 1; k <= floor + 4; ++k)
            if (g.isGround(col, k)) return false;
        return true;
    };
    if (!open(c)) {
        errors.node(FaultKind::BossNoFloor, i, n, at, "the boss does not stand on an open floor");
        return;
    }
    // Spreads from the boss's column to both sides until a column is not open. Columns outside the
    // grid have no solid floor, so both loops end at the edges.
    int lo = c, hi = c;
    while (open(lo - 1)) --lo;
    while (open(hi + 1)) ++hi;
    // Sixteen columns are enough; with 15 the fault carries 15 as its value.
    if (hi - lo + 1 < 16) errors.node(FaultKind::BossFloorNarrow, i, n, at, "the boss floor is only " + std::to_string(hi - lo + 1) + " columns wide", hi - lo + 1);
}

}  // namespace

// The first suitable column wins, whatever the later ones offer. With blocks in rows 0 and 6 of a
// column the result is row 1 on land and row 7 under water. Only static blocks are looked at and
// head room is not tested, so checkPiece does that. The outputs are untouched when the result is
// false.
bool startPlace(const Piece& piece, bool underWater, int maxColumn, int& column, int& row) {
    const Grid g = buildGrid(piece);
    for (int c = 0; c <= maxColumn && c < g.cols; ++c) {
        if (underWater) {
            for (int r = 24; r >= 2; --r)
                if (g.isSolid(c, r - 1) && !g.isSolid(c, r)) {
                    column = c;
                    row = r;
                    return true;
                }
        } else {
            for (int r = 1; r <= 20; ++r)
                if (g.isSolid(c, r - 1) && !g.isSolid(c, r)) {
                    column = c;
                    row = r;
                    return true;
                }
        }
    }
    return false;
}

std::vector<Fault> checkPiece(const Piece& p, int map, int index, const MapFrames& frames) {
    std::vector<Fault> found;
    Faults errors{found};
    if (p.columns < 1 || p.columns > kMaxColumns) errors.add(FaultKind::GridSize, -1, 0, 0, "grid_count_x must be 1 to 100");
    if (p.rows < 1 || p.rows > kMaxRows) errors.add(FaultKind::GridSize, -1, 0, 0, "grid_count_y must be 1 to 30");
    // Everything after this relies on a grid with at least one column and row, such as the
    // last-column check and the size of the bridged list.
    if (!found.empty()) return found;
    const Grid g = buildGrid(p);
    double lastX = -1;
    int bosses = 0;
    for (size_t k = 0; k < p.nodes.size(); ++k) {
        const Node& n = p.nodes[k];
        const int i = static_cast<int>(k);
        const std::string at = where(i, n);
        if (n.x < lastX) errors.node(FaultKind::Order, i, n, at, "out of column order");
        // Keeps the largest column so far, so one node too far right makes later ones fail: for 3,
        // 9, 4, 5 both 4 and 5 are reported. Order matters because MapData::getNextMapNodes takes
        // nodes from the front and stops at the first one beyond its limit.
        lastX = std::max(lastX, n.x);
        if (n.x < 0 || n.y < 0 || n.x >= p.columns || n.y >= p.rows) {
            errors.node(FaultKind::Outside, i, n, at, "outside the grid");
            // A node outside the grid gets no check by type, so a boss out there is not counted
            // for the boss piece either.
            continue;
        }
        if (!isKnownType(n.type)) {
            errors.node(FaultKind::UnknownType, i, n, at, "unknown node type");
            continue;
        }
        // These value faults do not stop the node's other checks, so one node can give several
        // faults.
        if (n.direction < 0 || n.direction > 4) errors.node(FaultKind::BadValue, i, n, at, "direction must be 0 to 4");
        if (n.moving != 0 && n.moving != 1) errors.node(FaultKind::BadValue, i, n, at, "moving flag must be 0 or 1");
        if (n.range1 < 0 || n.range2 < 0) errors.node(FaultKind::BadValue, i, n, at, "negative range");
        switch (n.type) {
            case NODE_DECORATION: checkFrame(frames.res, n.frame, "the scenery sheet", i, n, at, errors); break;
            case NODE_SOLID_BLOCK:
            case NODE_BREAKABLE_BLOCK:
            case NODE_PRIZE_BLOCK:
                checkFrame(frames.res, n.frame, "the scenery sheet", i, n, at, errors);
                if (n.type == NODE_PRIZE_BLOCK) {
                    // A prize block needs this second picture besides its own frame.
                    checkFrame(frames.res, "turntable.png", "the scenery sheet", i, n, at, errors);
                    if (n.id != 0 && (n.id < kPrizePropFirst || n.id >= kPrizePropFirst + kPrizePropCount))
                        errors.node(FaultKind::UnknownProp, i, n, at, "a prize block gives a prop 30001 to 30004 (0: any)");
                }
                break;
            case NODE_CRACKING_BLOCK:
            case NODE_CRUMBLING_BLOCK: {
                // The first frame stands for the whole series: a crumbling block "a_0.png" also
                // needs "a_1.png" and "a_2.png", a cracking one goes on to "a_5.png".
                const int steps = n.type == NODE_CRACKING_BLOCK ? 6 : 3;
                // The length test must come first, since size() - 6 would wrap around on a shorter
                // name and compare would throw.
                if (n.frame.size() < 6 || n.frame.compare(n.frame.size() - 6, 6, "_0.png") != 0) {
                    errors.node(FaultKind::StepFrames, i, n, at, "a cracking or crumbling block names its first frame \"..._0.png\"");
                    break;
                }
                const std::string base = n.frame.substr(0, n.frame.size() - 6);
                for (int s = 0; s < steps; ++s)
                    checkFrame(frames.res, base + "_" + std::to_string(s) + ".png", "the scenery sheet", i, n, at, errors);
                break;
            }
            case NODE_CUSTOM_BLOCK: {
                const int w = toCell(n.range1), h = toCell(n.range2);
                if (!isCustomSize(w, h)) errors.node(FaultKind::CustomSize, i, n, at, "no custom block picture of that size");
                // Touching the edge is allowed: width 3 at x 1.5 starts exactly at 0. The
                // tolerance absorbs rounding in the halves.
                if (n.x - w / 2.0 < -1e-6 || n.x + w / 2.0 > p.columns + 1e-6 || n.y - h / 2.0 < -1e-6 ||
                    n.y + h / 2.0 > p.rows + 1e-6)
                    errors.node(FaultKind::CustomOutside, i, n, at, "custom block reaches outside the grid");
                checkFrame(frames.res, n.frame, "the scenery sheet", i, n, at, errors);
                break;
            }
            case NODE_PLAIN_PROP:
            case NODE_PROP:
                checkFrame(frames.props, n.frame, "the prop sheet", i, n, at, errors);
                if (n.type == NODE_PROP) {
                    const PropInfo* info = findProp(n.id);
                    if (!info) errors.node(FaultKind::UnknownProp, i, n, at, "unknown prop id");
                    else if (n.frame != info->frame) errors.node(FaultKind::PropPicture, i, n, at, "prop " + std::to_string(n.id) + " shows \"" + info->frame + "\"");
                }
                break;
            case NODE_ENEMY: checkEnemy(g, p, map, i, n, frames, errors); break;
            case NODE_BOSS:
                ++bosses;
                checkBoss(g, p, map, i, n, errors);
                break;
            default:  // boards
                checkFrame(frames.res, n.frame, "the scenery sheet", i, n, at, errors);
                if (n.moving) {
                    // Direction 4 passes the general range check but gives a moving board no path;
                    // boardSpan then returns its resting span.
                    if (n.direction > 3) errors.node(FaultKind::BoardNoDirection, i, n, at, "a moving board needs a direction");
                    double x0, x1, y0, y1;
                    boardSpan(n, x0, x1, y0, y1);
                    // Sideways the whole width must stay inside, while vertically only the centre
                    // line is tested.
                    if (x0 < -1e-6 || x1 > p.columns + 1e-6 || y0 < 0 || y1 >= p.rows)
                        errors.node(FaultKind::BoardPathOutside, i, n, at, "board path leaves the piece");
                    // A board whose lower corners meet a static block stops for good.
                    bool blocked = false;
                    // Tests each cell the path sweeps against static blocks: a span of 8.5 to 11.5
                    // covers columns 8 to 11. One hit is enough, so the column loop ends there and
                    // the node gets a single fault.
                    for (int c = toCell(std::floor(x0 + 1e-6)); c < x1 - 1e-6 && c <= p.columns && !blocked; ++c)
                        for (int r = toCell(y0); r <= std::min(toCell(y1), p.rows); ++r)
                            if (g.isSolid(c, r)) blocked = true;
                    if (blocked) errors.node(FaultKind::BoardPathBlocked, i, n, at, "board path runs into a block");
                }
                break;
        }
    }
    // This holds for boss pieces only; a boss in another piece is reported by checkBoss.
    if (p.boss && bosses != 1)
        errors.add(FaultKind::BossCount, -1, p.columns / 2.0, p.rows / 2.0,
                   "a boss piece holds exactly one boss, not " + std::to_string(bosses), bosses);
    // Both ends of a piece are safe to stand on, so that pieces join.
    auto hasFloor = [&](int c) {
        // Row 0 is skipped because standing needs ground in the row below.
        for (int r = 1; r < p.rows; ++r)
            if (standable(g, c, r)) return true;
        return false;
    };
    if (!hasFloor(0)) errors.add(FaultKind::NoFloorFirst, -1, 0.5, 1.5, "nothing to stand on in the first column");
    if (!hasFloor(p.columns - 1))
        errors.add(FaultKind::NoFloorLast, -1, p.columns - 0.5, 1.5, "nothing to stand on in the last column");
    // No hole wider than a jump (under water the hero swims across wider ones).
    std::vector<char> bridged(p.columns, 0);
    // Ground at any height bridges a column, so this measures gaps in width only, not whether the
    // steps between heights can be climbed.
    for (int c = 0; c < p.columns; ++c)
        for (int r = 0; r < p.rows; ++r)
            if (g.isGround(c, r)) bridged[c] = 1;
    // A moving board bridges its whole path, so a wide hole is fine when a board travels across
    // it.
    for (const Node& n : p.nodes)
        if (isBoardType(n.type)) {
            double x0, x1, y0, y1;
            boardSpan(n, x0, x1, y0, y1);
            for (int c = std::max(0, toCell(std::floor(x0 + 1e-6))); c < x1 - 1e-6 && c < p.columns; ++c) bridged[c] = 1;
        }
    const int widest = isUnderWater(map) ? 8 : 5;
    for (int c = 0, run = 0; c < p.columns; ++c) {
        run = bridged[c] ? 0 : run + 1;
        // Testing for equality reports each hole once, however wide it grows. On land a hole from
        // column 10 is reported at column 15, its sixth, and shown at 15.5 - 2.5 = 13, the middle
        // of those six columns.
        if (run == widest + 1)
            errors.add(FaultKind::HoleTooWide, -1, c + 0.5 - widest / 2.0, 1.5,
                       "a hole wider than " + std::to_string(widest) + " columns ends at column " + std::to_string(c), widest);
    }
    // Only the first piece of a map holds the start, which must lie in columns 0 to 2. The tests
    // go from floor to room to height, each needing the one before to pass.
    if (index == 0) {
        int c = 0, r = 0;
        if (!startPlace(p, isUnderWater(map), 2, c, r)) errors.add(FaultKind::NoStartFloor, -1, 1.5, 1.5, "no floor under the start");
        else if (g.isGround(c, r) || g.isGround(c, r + 1))
            errors.add(FaultKind::NoStartRoom, -1, c + 0.5, r + 0.5, "no room for the hero at the start");
        else {
            // Under water the game takes the highest place: it must still be the floor.
            int low = 0, lowRow = 0;
            // Searches again by the land rule, lowest row first, and compares only if it lands in
            // the same column. With blocks in rows 0 and 6 the rows are 7 and 1, which is a fault;
            // on land both searches agree.
            if (startPlace(p, false, c, low, lowRow) && low == c && lowRow != r)
                errors.add(FaultKind::StartAbove, -1, c + 0.5, r + 0.5,
                           "the hero would start on a block above the floor (row " + std::to_string(r) + ")", r);
        }
    }
    return found;
}

// Keeps the order of checkPiece and drops kind, node and position.
std::vector<std::string> validatePiece(const Piece& p, int map, int index, const MapFrames& frames) {
    std::vector<std::string> texts;
    for (const Fault& f : checkPiece(p, map, index, frames)) texts.push_back(f.text);
    return texts;
}

MapFrames builtInFrames(int map) {
    MapFrames f;
    f.res = expectedResFrames(map);
    f.monsters = expectedMonsterFrames(map);
    f.props = expectedPropFrames();
    return f;
}

std::vector<std::string> validateSet(const std::map<PieceKey, Piece>& pieces) {
    std::vector<std::string> errors;
    for (const auto& [key, piece] : pieces) {
        const auto [m, i, v] = key;
        // The map number is tested first so that pieceCount is asked only about maps that exist.
        if (m < 0 || m >= kMapCount) errors.push_back(mapFileName(m, i, v) + ": no such map");
        else if (i >= pieceCount(m)) errors.push_back(mapFileName(m, i, v) + ": map " + std::to_string(m) + " has only " + std::to_string(pieceCount(m)) + " pieces");
        if (v > 2) errors.push_back(mapFileName(m, i, v) + ": variants are 0 to 2");
    }
    for (int m = 0; m < kMapCount; ++m) {
        const std::string mp = "map " + std::to_string(m) + ": ";
        int withVariants = 0;
        std::vector<int> bossOrder;
        std::set<int> used;
        for (int i = 0; i < pieceCount(m); ++i) {
            auto base = pieces.find({m, i, 0});
            if (base == pieces.end()) {
                errors.push_back(mp + mapFileName(m, i, 0) + " is missing");
                // Without variant 0 there is nothing to compare, so the piece's other variants,
                // enemies and boss are passed over. A missing boss piece therefore also shows up
                // in the boss order below.
                continue;
            }
            const Piece& p0 = base->second;
            // Id of the first boss node, or 0 if the piece has none, so two pieces without a boss
            // compare as equal.
            auto bossOf = [](const Piece& p) {
                for (const Node& n : p.nodes)
                    if (n.type == NODE_BOSS) return n.id;
                return 0;
            };
            if (p0.boss) bossOrder.push_back(bossOf(p0));
            // Enemies count as used only through variant 0; one that appears just in variant 1 or
            // 2 is still reported as missing.
            for (const Node& n : p0.nodes)
                if (n.type == NODE_ENEMY) used.insert(n.id);
            const bool v1 = pieces.count({m, i, 1}) > 0, v2 = pieces.count({m, i, 2}) > 0;
            // A piece counts only if both extra variants are there.
            if (v1 && v2) ++withVariants;
            for (int v = 1; v <= 2; ++v) {
                auto it = pieces.find({m, i, v});
                if (it != pieces.end() && (it->second.boss != p0.boss || bossOf(it->second) != bossOf(p0)))
                    errors.push_back(mp + mapFileName(m, i, v) + " has another boss than variant 0");
            }
            if (i == pieceCount(m) - 1 && !p0.boss) errors.push_back(mp + "the last piece must hold the end boss");
        }
        // Compares length and order too, so a missing, extra or swapped boss is a fault.
        if (bossOrder != mapBosses(m)) {
            std::string got;
            for (int b : bossOrder) got += " " + std::to_string(b);
            errors.push_back(mp + "boss pieces hold" + (got.empty() ? " nothing" : got) + ", not the map's bosses in order");
        }
        // At least a third of the pieces need both variants. Multiplying avoids rounding: of 10
        // pieces 3 are too few (9 < 10) and 4 are enough.
        if (withVariants * 3 < pieceCount(m))
            errors.push_back(mp + "only " + std::to_string(withVariants) + " pieces have variants 1 and 2");
        for (int id : mapEnemyIds(m))
            if (!used.count(id)) errors.push_back(mp + "enemy " + std::to_string(id) + " appears in no piece");
    }
    return errors;
}

}  // namespace levels
