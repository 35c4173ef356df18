/*
 * Checks level pieces against the rules they must meet to be playable and reports each breach as a
 * fault with a kind, a place and a text. checkPiece first tests the grid size and stops there if
 * it is wrong; otherwise it builds a grid of solid and standable cells, runs the node rules over
 * each node and then the rules for the piece as a whole. The rules share one PieceCheck, whose
 * running values are filled during the node pass and read afterwards, so that order matters.
 * startPlace finds the hero's starting cell from a grid of its own. validateSet works a level
 * higher, comparing the pieces of all maps with the catalog without running the rules of single
 * pieces.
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
    // The sizes must stay declared before the vectors, because members are initialised in
    // declaration order and the vectors are sized from them. Cells lie column by column at c *
    // rows + r, with row 0 at the bottom.
    int cols = 0, rows = 0;
    std::vector<char> solid, ground;
    Grid(int c, int r) : cols(std::max(c, 0)), rows(std::max(r, 0)), solid(cols * rows, 0), ground(cols * rows, 0) {}
    bool in(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows; }
    // A cell outside the grid counts as empty here and in isGround, so scans may step past an edge
    // without a test of their own.
    bool isSolid(int c, int r) const { return in(c, r) && solid[c * rows + r]; }
    bool isGround(int c, int r) const { return in(c, r) && ground[c * rows + r]; }
    // Cells outside are ignored, so callers can mark shapes that stick out. A static cell is
    // always marked as ground too.
    void mark(int c, int r, bool isStatic) {
        if (!in(c, r)) return;
        ground[c * rows + r] = 1;
        if (isStatic) solid[c * rows + r] = 1;
    }
};

// Reads the width from the single digit before ".png": a name ending in "_3.png" gives 3 if that
// is a board width. Other names, including ones with two digits there, count as 2 cells.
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
    // Ranges are cut to whole cells. A board 2 wide at x 5 that moves sideways with ranges 3 and 2
    // covers 4 to 6 at rest and 1 to 8 along its path.
    const double half = boardCells(n) / 2.0;
    x0 = n.x - half;
    x1 = n.x + half;
    y0 = y1 = n.y;
    if (!n.moving) return;
    const double a = std::trunc(n.range1), b = std::trunc(n.range2);
    // range1 reaches left or up and range2 right or down, whichever way the board sets off. With
    // no direction the span stays that of the board at rest.
    if (n.direction == 0 || n.direction == 1) {
        x0 -= a;
        x1 += b;
    } else if (n.direction == 2 || n.direction == 3) {
        y0 -= b;
        y1 += a;
    }
}

// Moving boards are left out, since no cell is surely covered by them; the rules that care about
// them use boardSpan instead.
Grid buildGrid(const Piece& p) {
    Grid g(p.columns, p.rows);
    for (const Node& n : p.nodes) {
        if (isStaticBlockType(n.type)) g.mark(toCell(n.x), toCell(n.y), true);
        else if (n.type == NODE_CUSTOM_BLOCK) {
            // For this type the two ranges hold the block's width and height in cells.
            const int w = toCell(n.range1), h = toCell(n.range2);
            // A block 3 wide at x 5.5 starts at column 4 and fills 4 to 6. The small addition
            // keeps a start such as 3.9999999 from being floored one cell too low.
            const int c0 = toCell(std::floor(n.x - w / 2.0 + 1e-6)), r0 = toCell(std::floor(n.y - h / 2.0 + 1e-6));
            for (int c = std::max(c0, 0); c < std::min(c0 + w, g.cols); ++c)
                for (int r = std::max(r0, 0); r < std::min(r0 + h, g.rows); ++r) g.mark(c, r, false);
            // The game marks only the centre cell as static.
            if (g.in(toCell(n.x), toCell(n.y))) g.solid[toCell(n.x) * g.rows + toCell(n.y)] = 1;
        } else if (isBoardType(n.type) && !n.moving) {
            // Each column the board touches is marked, even in part: 2 cells at x 5 mark columns 4
            // and 5, at x 5.5 they mark 4, 5 and 6.
            const double half = boardCells(n) / 2.0;
            for (int c = toCell(std::floor(n.x - half + 1e-6)); c < n.x + half - 1e-6 && c <= g.cols; ++c)
                g.mark(c, toCell(n.y), false);
        } else if (n.type == NODE_ENEMY) {
            // A cannon can be stood on but is not static, so it blocks the hero's room without
            // serving as a floor for other enemies.
            const EnemyInfo* e = findEnemy(n.id);
            if (e && e->kind == EnemyKind::Cannon) g.mark(toCell(n.x), toCell(n.y), false);
        }
    }
    return g;
}

// A place where the hero (two cells tall) can stand.
bool standable(const Grid& g, int c, int r) { return g.isGround(c, r - 1) && !g.isGround(c, r) && !g.isGround(c, r + 1); }

// Collects faults; `at` texts name the node as the level tool always has.
struct Faults {
    std::vector<Fault>& out;
    // Node -1 marks a fault of the piece as a whole; x and y then only point to a suitable spot.
    // The value repeats the number that the text mentions, for callers that do not want to parse
    // it.
    void add(FaultKind kind, int node, double x, double y, std::string text, int value = 0) {
        out.push_back(Fault{kind, node, x, y, value, std::move(text)});
    }
    void node(FaultKind kind, int i, const Node& n, const std::string& at, const std::string& what, int value = 0) {
        add(kind, i, n.x, n.y, at + what, value);
    }
};

// A stream writes 3.5 as "3.5", where std::to_string would give "3.500000".
std::string where(int i, const Node& n) {
    std::ostringstream o;
    o << "node " << i << " (type " << n.type << ", id " << n.id << " at " << n.x << "," << n.y << "): ";
    return o.str();
}

void checkFrame(const std::set<std::string>& names, const std::string& frame, const std::string& sheet, int i,
                const Node& n, const std::string& at, Faults& errors) {
    if (!names.count(frame)) errors.node(FaultKind::FrameMissing, i, n, at, "frame \"" + frame + "\" is not in " + sheet);
}

// An unknown id ends the check, since everything after it depends on the catalog entry. Other
// faults do not stop it, so one enemy can collect several.
void checkEnemy(const Grid& g, const Piece& p, int map, int i, const Node& n, const MapFrames& frames,
                Faults& errors) {
    const std::string at = where(i, n);
    const EnemyInfo* e = findEnemy(n.id);
    if (!e) {
        errors.node(FaultKind::UnknownEnemy, i, n, at, "unknown enemy id");
        return;
    }
    if (e->map != map) errors.node(FaultKind::EnemyOtherMap, i, n, at, "enemy of map " + std::to_string(e->map) + "'s series", e->map);
    // The stem ends at the first underscore; without one it is the whole name. The frames below
    // are looked up under the node's own stem, even when it is not the catalog's.
    const std::string stem = n.frame.substr(0, n.frame.find('_'));
    if (stem != e->pic) errors.node(FaultKind::EnemyPicture, i, n, at, "picture \"" + n.frame + "\" should start with \"" + e->pic + "_\"");
    // Frame 0 is asked for even if the catalog gives no animation frames.
    for (int f = 0; f < std::max(1, e->frames); ++f)
        checkFrame(frames.monsters, stem + "_" + std::to_string(f) + ".png", "the monster sheet", i, n, at, errors);
    if (p.boss) return;  // a boss removes every enemy when it comes
    const int c = toCell(n.x), r = toCell(n.y);
    // The picture is centred on the node, so its foot lies half its height lower: with 50-point
    // cells, a picture 100 points high at y 3 has its foot at 2.
    const double foot = n.y - e->picH / 2.0 / kCell;
    switch (e->kind) {
        case EnemyKind::Walker:
        case EnemyKind::Hopper:
            if (g.isSolid(c, r)) errors.node(FaultKind::EnemyInBlock, i, n, at, "stands inside a block");
            else {
                // The block may be any distance below, because these enemies fall until they land.
                int below = r - 1;
                while (below >= 0 && !g.isSolid(c, below)) --below;
                if (below < 0) errors.node(FaultKind::EnemyNoFloor, i, n, at, "has no block to walk on below it");
            }
            break;
        case EnemyKind::Cannon:
        case EnemyKind::Fixed: {
            // The foot may be up to a quarter cell off a cell border. A foot at 2.1 rounds to 2,
            // so the block is looked for in row 1.
            const double rounded = std::round(foot);
            if (std::abs(foot - rounded) > 0.25 || !g.isSolid(c, toCell(rounded) - 1))
                errors.node(FaultKind::EnemyNeedsBlock, i, n, at, "must stand on a block");
            break;
        }
        case EnemyKind::Pipe:
            // The centre cell must be solid and the one above it free of anything standable, which
            // makes it the top of the column the enemy rises from.
            if (!g.isSolid(c, r) || g.isGround(c, r + 1)) errors.node(FaultKind::EnemyPipe, i, n, at, "must sit in the top block of a pipe");
            if (n.range1 < 1) errors.node(FaultKind::EnemyPipeRise, i, n, at, "needs a rise (h) of at least one cell");
            break;
        case EnemyKind::Hanger:
            // The range is judged only once the direction is valid, because the direction decides
            // which one counts: range2 for down, range1 for up.
            if (n.direction != 2 && n.direction != 3) errors.node(FaultKind::HangerDirection, i, n, at, "a hanger moves up or down");
            else if ((n.direction == 3 ? n.range2 : n.range1) < 1) errors.node(FaultKind::HangerRange, i, n, at, "a hanger needs a range");
            break;
        case EnemyKind::Leaper:
            // No floor is asked for, as a leaper starts from a pit.
            if (g.isSolid(c, r)) errors.node(FaultKind::EnemyInBlock, i, n, at, "starts inside a block");
            break;
        case EnemyKind::Flier:
            if (g.isSolid(c, r)) errors.node(FaultKind::EnemyInBlock, i, n, at, "starts inside a block");
            // Only the range on the side the flier sets off to is required.
            if (n.direction == 0 && n.range1 < 1) errors.node(FaultKind::FlierRange, i, n, at, "flies off without a left range");
            if (n.direction == 1 && n.range2 < 1) errors.node(FaultKind::FlierRange, i, n, at, "flies off without a right range");
            // The scan starts one row below the lowest point to include a floor just touched. At y
            // 6 with 2 up and 3 down it covers rows 2 to 8, and the first block found is reported
            // once.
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

// An id that is not among this map's bosses ends the check. A wrong piece or direction is reported
// and the floor is examined all the same.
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
    // A column is open when the floor row is solid and the four rows above it hold nothing
    // standable, fixed boards included. Columns outside the grid have no solid cell, which is what
    // ends the widening loops below.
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
    // Widens from the boss's own column in both directions until a column is not open. Columns 4
    // to 18 make 15, one short of the required width.
    int lo = c, hi = c;
    while (open(lo - 1)) --lo;
    while (open(hi + 1)) ++hi;
    if (hi - lo + 1 < 16) errors.node(FaultKind::BossFloorNarrow, i, n, at, "the boss floor is only " + std::to_string(hi - lo + 1) + " columns wide", hi - lo + 1);
}


// ---- the rules of one piece: a function per rule, tables in checking order ----

// What the rules of a piece share while it is checked.
struct PieceCheck {
    // Holds references to the arguments and locals of checkPiece, so it must not outlive that
    // call.
    const Piece& p;
    int map;
    int index;
    const MapFrames& frames;
    const Grid& g;
    Faults& errors;
    // Starts left of the grid, so a first node at x 0 is in order.
    double lastX = -1;  // the rightmost node so far
    // Counted by the boss rule. A boss node dropped earlier, for instance because it lies outside
    // the grid, is not counted.
    int bosses = 0;
};
// One node under check.
struct NodeCheck {
    int i;
    const Node& n;
    std::string at;  // "node i (...): "
    void fault(PieceCheck& c, FaultKind kind, const std::string& what, int value = 0) const {
        c.errors.node(kind, i, n, at, what, value);
    }
};

// The grid's size: the other rules need a sound grid.
using GridRule = void (*)(const Piece&, Faults&);
void columnsInRange(const Piece& p, Faults& errors) {
    if (p.columns < 1 || p.columns > kMaxColumns) errors.add(FaultKind::GridSize, -1, 0, 0, "grid_count_x must be 1 to 100");
}
void rowsInRange(const Piece& p, Faults& errors) {
    if (p.rows < 1 || p.rows > kMaxRows) errors.add(FaultKind::GridSize, -1, 0, 0, "grid_count_y must be 1 to 30");
}
// Both run even if the first fails, so a piece with two bad sizes gets two faults.
constexpr GridRule kGridRules[] = {columnsInRange, rowsInRange};

// A rule of a node reports under its row's kind; false stops the node's later rules.
struct NodeRule {
    // Passed to the check, so that one function could serve under several kinds.
    FaultKind kind;
    bool (*check)(PieceCheck&, const NodeCheck&, FaultKind);
};

// Compares with the rightmost node so far, not with the one before: for x values 3, 9, 4, 5 both 4
// and 5 are reported. Equal values are in order.
bool inColumnOrder(PieceCheck& c, const NodeCheck& n, FaultKind kind) {
    if (n.n.x < c.lastX) n.fault(c, kind, "out of column order");
    c.lastX = std::max(c.lastX, n.n.x);
    return true;
}
// The upper bounds are exclusive, because cells run from 0 to the count minus 1. A failure stops
// the node here, since its type's rules look up cells at its position.
bool insideGrid(PieceCheck& c, const NodeCheck& n, FaultKind kind) {
    const bool inside = n.n.x >= 0 && n.n.y >= 0 && n.n.x < c.p.columns && n.n.y < c.p.rows;
    if (!inside) n.fault(c, kind, "outside the grid");
    return inside;
}
// Has to stop the node, because rulesOfItsType would otherwise take an unknown type for a board.
bool knownType(PieceCheck& c, const NodeCheck& n, FaultKind kind) {
    if (!isKnownType(n.n.type)) n.fault(c, kind, "unknown node type");
    return isKnownType(n.n.type);
}
// Like the two rules after it, this one lets the node go on, so a single pass shows all its bad
// values together with the faults of its type.
bool directionInRange(PieceCheck& c, const NodeCheck& n, FaultKind kind) {
    if (n.n.direction < 0 || n.n.direction > 4) n.fault(c, kind, "direction must be 0 to 4");
    return true;
}
bool movingIsFlag(PieceCheck& c, const NodeCheck& n, FaultKind kind) {
    if (n.n.moving != 0 && n.n.moving != 1) n.fault(c, kind, "moving flag must be 0 or 1");
    return true;
}
bool rangesNotNegative(PieceCheck& c, const NodeCheck& n, FaultKind kind) {
    if (n.n.range1 < 0 || n.n.range2 < 0) n.fault(c, kind, "negative range");
    return true;
}

// The rules of each node type.
void sceneryFrame(PieceCheck& c, const NodeCheck& n) {
    checkFrame(c.frames.res, n.n.frame, "the scenery sheet", n.i, n.n, n.at, c.errors);
}
// Needs two pictures: its own and the shared "turntable.png".
void prizeBlock(PieceCheck& c, const NodeCheck& n) {
    sceneryFrame(c, n);
    checkFrame(c.frames.res, "turntable.png", "the scenery sheet", n.i, n.n, n.at, c.errors);
    // The accepted ids run from kPrizePropFirst up to, but not including, the first plus the
    // count; 0 is accepted as well.
    const int id = n.n.id;
    if (id != 0 && (id < kPrizePropFirst || id >= kPrizePropFirst + kPrizePropCount))
        n.fault(c, FaultKind::UnknownProp, "a prize block gives a prop 30001 to 30004 (0: any)");
}
void stepFrames(PieceCheck& c, const NodeCheck& n) {
    const int steps = n.n.type == NODE_CRACKING_BLOCK ? 6 : 3;
    const std::string& frame = n.n.frame;
    // The length is tested first because size() - 6 is unsigned and would wrap round on a shorter
    // name.
    if (frame.size() < 6 || frame.compare(frame.size() - 6, 6, "_0.png") != 0) {
        n.fault(c, FaultKind::StepFrames, "a cracking or crumbling block names its first frame \"..._0.png\"");
        return;
    }
    // "crack_0.png" leaves "crack", so a cracking block looks for "crack_0.png" to "crack_5.png"
    // and a crumbling one stops at "_2".
    const std::string base = frame.substr(0, frame.size() - 6);
    for (int s = 0; s < steps; ++s)
        checkFrame(c.frames.res, base + "_" + std::to_string(s) + ".png", "the scenery sheet", n.i, n.n, n.at, c.errors);
}
void customBlock(PieceCheck& c, const NodeCheck& n) {
    const Node& b = n.n;
    const int w = toCell(b.range1), h = toCell(b.range2);
    if (!isCustomSize(w, h)) n.fault(c, FaultKind::CustomSize, "no custom block picture of that size");
    // The tolerance lets a block lie flush with an edge despite rounding: 3 wide at x 1.5 has its
    // left side at 0 and passes.
    if (b.x - w / 2.0 < -1e-6 || b.x + w / 2.0 > c.p.columns + 1e-6 || b.y - h / 2.0 < -1e-6 ||
        b.y + h / 2.0 > c.p.rows + 1e-6)
        n.fault(c, FaultKind::CustomOutside, "custom block reaches outside the grid");
    sceneryFrame(c, n);
}
void propFrame(PieceCheck& c, const NodeCheck& n) {
    checkFrame(c.frames.props, n.n.frame, "the prop sheet", n.i, n.n, n.at, c.errors);
}
// Unlike a plain prop, this one must have an id from the catalog and show exactly that id's frame.
void prop(PieceCheck& c, const NodeCheck& n) {
    propFrame(c, n);
    const PropInfo* info = findProp(n.n.id);
    if (!info) n.fault(c, FaultKind::UnknownProp, "unknown prop id");
    else if (n.n.frame != info->frame)
        n.fault(c, FaultKind::PropPicture, "prop " + std::to_string(n.n.id) + " shows \"" + info->frame + "\"");
}
void enemy(PieceCheck& c, const NodeCheck& n) { checkEnemy(c.g, c.p, c.map, n.i, n.n, c.frames, c.errors); }
// Counts before checking, so a boss with a wrong id still counts towards the one a boss piece must
// hold.
void boss(PieceCheck& c, const NodeCheck& n) {
    ++c.bosses;
    checkBoss(c.g, c.p, c.map, n.i, n.n, c.errors);
}
// A fixed board needs only its picture; the rest concerns the path of a moving one.
void board(PieceCheck& c, const NodeCheck& n) {
    sceneryFrame(c, n);
    if (!n.n.moving) return;
    if (n.n.direction > 3) n.fault(c, FaultKind::BoardNoDirection, "a moving board needs a direction");
    double x0, x1, y0, y1;
    boardSpan(n.n, x0, x1, y0, y1);
    // x1 is an edge and may equal the column count, while y1 is the row the board sits in and so
    // must stay below the row count.
    if (x0 < -1e-6 || x1 > c.p.columns + 1e-6 || y0 < 0 || y1 >= c.p.rows)
        n.fault(c, FaultKind::BoardPathOutside, "board path leaves the piece");
    // A board whose lower corners meet a static block stops for good.
    bool blocked = false;
    // Looks at each cell the board passes, including partly covered columns. Only static blocks
    // stop it, so the test uses the solid cells and not the ground ones. The limits keep the loops
    // short when a range is huge.
    for (int col = toCell(std::floor(x0 + 1e-6)); col < x1 - 1e-6 && col <= c.p.columns && !blocked; ++col)
        for (int r = toCell(y0); r <= std::min(toCell(y1), c.p.rows); ++r)
            if (c.g.isSolid(col, r)) blocked = true;
    if (blocked) n.fault(c, FaultKind::BoardPathBlocked, "board path runs into a block");
}

struct TypeRule {
    int type;
    void (*check)(PieceCheck&, const NodeCheck&);
};
// Every other known type is a board.
constexpr TypeRule kTypeRules[] = {
    {NODE_DECORATION, sceneryFrame},  {NODE_SOLID_BLOCK, sceneryFrame},     {NODE_BREAKABLE_BLOCK, sceneryFrame},
    {NODE_PRIZE_BLOCK, prizeBlock},   {NODE_CRACKING_BLOCK, stepFrames},    {NODE_CRUMBLING_BLOCK, stepFrames},
    {NODE_CUSTOM_BLOCK, customBlock}, {NODE_PLAIN_PROP, propFrame},         {NODE_PROP, prop},
    {NODE_ENEMY, enemy},              {NODE_BOSS, boss},
};
// The board fallback relies on knownType having run earlier in kNodeRules. A new node type needs a
// row in kTypeRules, or it will be checked as a board.
bool rulesOfItsType(PieceCheck& c, const NodeCheck& n, FaultKind) {
    const TypeRule* rule = std::find_if(std::begin(kTypeRules), std::end(kTypeRules),
                                        [&n](const TypeRule& t) { return t.type == n.n.type; });
    (rule == std::end(kTypeRules) ? board : rule->check)(c, n);
    return true;
}

// In checking order; the kinds of a type's rules are their own.
constexpr NodeRule kNodeRules[] = {
    {FaultKind::Order, inColumnOrder},        {FaultKind::Outside, insideGrid},
    {FaultKind::UnknownType, knownType},      {FaultKind::BadValue, directionInRange},
    {FaultKind::BadValue, movingIsFlag},      {FaultKind::BadValue, rangesNotNegative},
    {FaultKind::FrameMissing, rulesOfItsType},
};

// The rules of the piece as a whole, after its nodes.
struct PieceRule {
    FaultKind kind;
    void (*check)(PieceCheck&, FaultKind);
};

// Bosses in an ordinary piece are not this rule's concern; checkBoss reports those one by one.
void oneBossInABossPiece(PieceCheck& c, FaultKind kind) {
    if (c.p.boss && c.bosses != 1)
        c.errors.add(kind, -1, c.p.columns / 2.0, c.p.rows / 2.0,
                     "a boss piece holds exactly one boss, not " + std::to_string(c.bosses), c.bosses);
}
// Both ends of a piece are safe to stand on, so that pieces join.
bool hasFloor(const PieceCheck& c, int col) {
    // Starts at row 1 because the floor lies one row lower. In the top row the missing cell above
    // counts as free. Moving boards are not in the grid and do not count as floor.
    for (int r = 1; r < c.p.rows; ++r)
        if (standable(c.g, col, r)) return true;
    return false;
}
void floorInFirstColumn(PieceCheck& c, FaultKind kind) {
    if (!hasFloor(c, 0)) c.errors.add(kind, -1, 0.5, 1.5, "nothing to stand on in the first column");
}
void floorInLastColumn(PieceCheck& c, FaultKind kind) {
    if (!hasFloor(c, c.p.columns - 1))
        c.errors.add(kind, -1, c.p.columns - 0.5, 1.5, "nothing to stand on in the last column");
}
// No hole wider than a jump (under water the hero swims across wider ones).
void noHoleTooWide(PieceCheck& c, FaultKind kind) {
    const Piece& p = c.p;
    // A column counts as bridged if it has ground at any height, or if a board passes over it
    // anywhere along its path.
    std::vector<char> bridged(p.columns, 0);
    for (int col = 0; col < p.columns; ++col)
        for (int r = 0; r < p.rows; ++r)
            if (c.g.isGround(col, r)) bridged[col] = 1;
    for (const Node& n : p.nodes)
        if (isBoardType(n.type)) {
            double x0, x1, y0, y1;
            boardSpan(n, x0, x1, y0, y1);
            // Partly covered columns count as well: a path from 2.5 to 5 bridges columns 2, 3 and
            // 4.
            for (int col = std::max(0, toCell(std::floor(x0 + 1e-6))); col < x1 - 1e-6 && col < p.columns; ++col)
                bridged[col] = 1;
        }
    const int widest = isUnderWater(c.map) ? 8 : 5;
    for (int col = 0, run = 0; col < p.columns; ++col) {
        run = bridged[col] ? 0 : run + 1;
        // Testing for equality reports a hole once, however wide it is. With a limit of 5 and open
        // columns from 10 on, the run reaches 6 at column 15 and the fault is placed at x 13.
        if (run == widest + 1)
            c.errors.add(kind, -1, col + 0.5 - widest / 2.0, 1.5,
                         "a hole wider than " + std::to_string(widest) + " columns ends at column " +
                             std::to_string(col),
                         widest);
    }
}

// Where the first piece of a map puts the hero.
struct Start {
    bool found = false;
    int column = 0, row = 0;
    bool room = false;  // two free cells for the hero
};
// Searches the first three columns. startPlace looks only at solid cells, so the place it finds
// may still be filled by a board, a cannon or the outer part of a custom block; room tells whether
// it is.
Start heroStart(const PieceCheck& c) {
    Start s;
    s.found = startPlace(c.p, isUnderWater(c.map), 2, s.column, s.row);
    s.room = s.found && !c.g.isGround(s.column, s.row) && !c.g.isGround(s.column, s.row + 1);
    return s;
}
void floorUnderStart(PieceCheck& c, FaultKind kind) {
    if (c.index == 0 && !heroStart(c).found) c.errors.add(kind, -1, 1.5, 1.5, "no floor under the start");
}
// Silent when no place was found, since floorUnderStart has reported that already.
void roomAtStart(PieceCheck& c, FaultKind kind) {
    if (c.index != 0) return;
    const Start s = heroStart(c);
    if (s.found && !s.room) c.errors.add(kind, -1, s.column + 0.5, s.row + 0.5, "no room for the hero at the start");
}
// Under water the game takes the highest place: it must still be the floor.
void startOnTheFloor(PieceCheck& c, FaultKind kind) {
    // Only the first piece of a map places the hero; later ones are skipped here as in the two
    // rules above.
    if (c.index != 0) return;
    const Start s = heroStart(c);
    if (!s.room) return;
    // Repeats the search from the bottom up and compares within the same column. With blocks in
    // rows 0 and 6, the water search gives row 7 and this one row 1, so the start is reported. On
    // dry land both searches are the same and agree.
    int low = 0, lowRow = 0;
    if (startPlace(c.p, false, s.column, low, lowRow) && low == s.column && lowRow != s.row)
        c.errors.add(kind, -1, s.column + 0.5, s.row + 0.5,
                     "the hero would start on a block above the floor (row " + std::to_string(s.row) + ")", s.row);
}

constexpr PieceRule kPieceRules[] = {
    {FaultKind::BossCount, oneBossInABossPiece}, {FaultKind::NoFloorFirst, floorInFirstColumn},
    {FaultKind::NoFloorLast, floorInLastColumn},  {FaultKind::HoleTooWide, noHoleTooWide},
    {FaultKind::NoStartFloor, floorUnderStart},   {FaultKind::NoStartRoom, roomAtStart},
    {FaultKind::StartAbove, startOnTheFloor},
};

}  // namespace

// Takes the leftmost column with a place, and returns the free row above the block, not the
// block's own row. When it returns false the outputs are unchanged.
bool startPlace(const Piece& piece, bool underWater, int maxColumn, int& column, int& row) {
    const Grid g = buildGrid(piece);
    for (int c = 0; c <= maxColumn && c < g.cols; ++c) {
        if (underWater) {
            // From the top down, so the highest block wins. Rows above the grid count as free, so
            // the fixed starting row also suits lower pieces.
            for (int r = 24; r >= 2; --r)
                if (g.isSolid(c, r - 1) && !g.isSolid(c, r)) {
                    column = c;
                    row = r;
                    return true;
                }
        } else {
            // From the bottom up, so the lowest block with a free cell above it wins: a block in
            // row 3 under a free row 4 gives row 4.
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

// The index is the piece's position in its map; the start rules apply only at 0. Faults come back
// in checking order, and an empty list means no rule was broken.
std::vector<Fault> checkPiece(const Piece& p, int map, int index, const MapFrames& frames) {
    std::vector<Fault> found;
    Faults errors{found};
    for (GridRule rule : kGridRules) rule(p, errors);
    // The grid and the rules after this point allocate and loop by these sizes, so they run only
    // on sizes within the limits.
    if (!found.empty()) return found;
    const Grid g = buildGrid(p);
    PieceCheck c{p, map, index, frames, g, errors};
    for (size_t k = 0; k < p.nodes.size(); ++k) {
        const NodeCheck n{static_cast<int>(k), p.nodes[k], where(static_cast<int>(k), p.nodes[k])};
        // A failed rule that returns false ends this node only; the next node starts again from
        // the first rule.
        for (const NodeRule& rule : kNodeRules)
            if (!rule.check(c, n, rule.kind)) break;
    }
    // Comes last because the boss count is complete only after the node pass.
    for (const PieceRule& rule : kPieceRules) rule.check(c, rule.kind);
    return found;
}

// Keeps just the texts, in the same order as the faults.
std::vector<std::string> validatePiece(const Piece& p, int map, int index, const MapFrames& frames) {
    std::vector<std::string> texts;
    for (const Fault& f : checkPiece(p, map, index, frames)) texts.push_back(f.text);
    return texts;
}

// Takes the frame names from the catalog instead of from picture sheets.
MapFrames builtInFrames(int map) {
    MapFrames f;
    f.res = expectedResFrames(map);
    f.monsters = expectedMonsterFrames(map);
    f.props = expectedPropFrames();
    return f;
}

// Makes two passes: the first looks at the pieces given and finds ones that do not belong, the
// second goes through the pieces the catalog expects and finds ones that are missing.
std::vector<std::string> validateSet(const std::map<PieceKey, Piece>& pieces) {
    std::vector<std::string> errors;
    for (const auto& [key, piece] : pieces) {
        const auto [m, i, v] = key;
        if (m < 0 || m >= kMapCount) errors.push_back(mapFileName(m, i, v) + ": no such map");
        else if (i >= pieceCount(m)) errors.push_back(mapFileName(m, i, v) + ": map " + std::to_string(m) + " has only " + std::to_string(pieceCount(m)) + " pieces");
        if (v > 2) errors.push_back(mapFileName(m, i, v) + ": variants are 0 to 2");
    }
    // Bosses and enemies are gathered from variant 0 alone, so an enemy that appears only in
    // variants 1 or 2 is reported as unused.
    for (int m = 0; m < kMapCount; ++m) {
        const std::string mp = "map " + std::to_string(m) + ": ";
        int withVariants = 0;
        std::vector<int> bossOrder;
        std::set<int> used;
        for (int i = 0; i < pieceCount(m); ++i) {
            auto base = pieces.find({m, i, 0});
            if (base == pieces.end()) {
                // Without variant 0 there is nothing to compare the others with, so they are
                // skipped. If the absent piece held a boss, the boss order below will be reported
                // too.
                errors.push_back(mp + mapFileName(m, i, 0) + " is missing");
                continue;
            }
            const Piece& p0 = base->second;
            // Gives the id of the first boss node, or 0 when there is none, so two pieces without
            // bosses compare as equal.
            auto bossOf = [](const Piece& p) {
                for (const Node& n : p.nodes)
                    if (n.type == NODE_BOSS) return n.id;
                return 0;
            };
            if (p0.boss) bossOrder.push_back(bossOf(p0));
            for (const Node& n : p0.nodes)
                if (n.type == NODE_ENEMY) used.insert(n.id);
            const bool v1 = pieces.count({m, i, 1}) > 0, v2 = pieces.count({m, i, 2}) > 0;
            // A piece with just one of the two variants does not count towards the required share.
            if (v1 && v2) ++withVariants;
            for (int v = 1; v <= 2; ++v) {
                auto it = pieces.find({m, i, v});
                // Both the boss flag and the boss id must agree, so the map's boss order stays the
                // same whichever variant is chosen.
                if (it != pieces.end() && (it->second.boss != p0.boss || bossOf(it->second) != bossOf(p0)))
                    errors.push_back(mp + mapFileName(m, i, v) + " has another boss than variant 0");
            }
            if (i == pieceCount(m) - 1 && !p0.boss) errors.push_back(mp + "the last piece must hold the end boss");
        }
        // Compares the whole sequence, so a missing, extra or swapped boss is a fault even if each
        // id belongs to the map.
        if (bossOrder != mapBosses(m)) {
            std::string got;
            for (int b : bossOrder) got += " " + std::to_string(b);
            errors.push_back(mp + "boss pieces hold" + (got.empty() ? " nothing" : got) + ", not the map's bosses in order");
        }
        // At least a third of the pieces need both variants. Multiplying avoids the rounding of an
        // integer division: of 22 pieces, 7 are too few (21 < 22) and 8 are enough.
        if (withVariants * 3 < pieceCount(m))
            errors.push_back(mp + "only " + std::to_string(withVariants) + " pieces have variants 1 and 2");
        for (int id : mapEnemyIds(m))
            if (!used.count(id)) errors.push_back(mp + "enemy " + std::to_string(id) + " appears in no piece");
    }
    return errors;
}

}  // namespace levels
