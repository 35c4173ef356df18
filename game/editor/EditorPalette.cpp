/*
 * Builds the palette of one map once, in the constructor, as template nodes that each carry a
 * frame name, an id and a z. Placing an item copies its template and sets only the position, in
 * units of cells, so the palette itself stays as built. Most positions are the middle of what is
 * placed, which is why sizes are halved. Apart from that, the names of the frames in a map's
 * sheets are read from its plists, with a built-in list to fall back on.
 */
#include "game/editor/EditorPalette.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Value.h"
#include "engine/files/FileUtils.h"
#include "game/enemies/NpcTable.h"
#include "game/level/LevelCatalog.h"

namespace {

constexpr int kBlockZ = 1;
constexpr int kActorZ = 2;
constexpr int kDecorationZ = -1;

levels::Node node(int type, const std::string& frame, int id, int z) {
    levels::Node n;
    n.type = type;
    n.frame = frame;
    n.id = id;
    n.z = z;
    return n;
}

// An id without a row in the table gives an empty name, so the callers then ask for the picture
// "_head.png".
std::string bossName(int id) {
    const int row = npctable::findRow(id);
    return row >= 0 ? npctable::getName(row) : "";
}

// Adds the plist's own frames, then those of the pages its metadata lists. Pages are read at depth
// 1 and return before looking for further pages, so a plist that lists itself cannot recurse
// without end. Entries that are missing or of another type are passed over.
void addFrames(const std::string& plist, std::set<std::string>& names, int depth) {
    const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(plist);
    auto frames = root.find("frames");
    if (frames != root.end() && frames->second.getType() == engine::Value::Type::MAP)
        for (const auto& [name, value] : frames->second.asValueMap()) names.insert(name);
    if (depth > 0) return;
    auto meta = root.find("metadata");
    if (meta == root.end() || meta->second.getType() != engine::Value::Type::MAP) return;
    auto pages = meta->second.asValueMap().find("pages");
    if (pages == meta->second.asValueMap().end() || pages->second.getType() != engine::Value::Type::VECTOR) return;
    // Page names are taken relative to the plist's folder: "res/map_prop.plist" gives "res/".
    // Without a slash, npos + 1 wraps to 0 and the folder is empty.
    const std::string dir = plist.substr(0, plist.rfind('/') + 1);
    for (const engine::Value& page : pages->second.asValueVector()) addFrames(dir + page.asString(), names, depth + 1);
}

}  // namespace

// The lists below use the clamped map_, not the argument, so a map of -1 builds the palette of map
// 0.
EditorPalette::EditorPalette(int map) : map_(std::clamp(map, 0, kMapCount - 1)) {
    using G = Group;
    auto add = [this](G g, const std::string& picture, const levels::Node& n, const std::string& label) {
        items_.push_back(Item{g, picture, n, label});
    };
    const auto f = [this](const std::string& stem) { return levels::frameName(map_, stem); };
    for (int k = 0; k < 4; ++k) add(G::BLOCK, f("solid_" + std::to_string(k)), node(NODE_SOLID_BLOCK, f("solid_" + std::to_string(k)), 0, kBlockZ), "1");
    for (int k = 0; k < 2; ++k) add(G::BLOCK, f("break_" + std::to_string(k)), node(NODE_BREAKABLE_BLOCK, f("break_" + std::to_string(k)), 0, kBlockZ), "2");
    add(G::BLOCK, f("crack_0"), node(NODE_CRACKING_BLOCK, f("crack_0"), 0, kBlockZ), "3");
    add(G::BLOCK, f("crumble_0"), node(NODE_CRUMBLING_BLOCK, f("crumble_0"), 0, kBlockZ), "4");
    add(G::BLOCK, f("prize"), node(NODE_PRIZE_BLOCK, f("prize"), 0, kBlockZ), "?");
    for (const char* size : {"2x1", "3x1", "4x1", "2x2", "3x2", "4x2", "1x2", "1x3"}) {
        levels::Node n = node(NODE_CUSTOM_BLOCK, f(std::string("custom_") + size), 0, kBlockZ);
        // Reads one digit on each side of the x: "3x2" gives range1 = 3 across and range2 = 2 up.
        // A size of 10 or more would not fit this form.
        n.range1 = size[0] - '0';
        n.range2 = size[2] - '0';
        add(G::CUSTOM, n.frame, n, size);
    }
    // Counts through the board types, so their values must stay consecutive. The width goes into
    // the frame name alone, and place() reads it back from there.
    for (int type = NODE_BOARD; type <= NODE_SINKING_BOARD; ++type)
        for (int cells : {2, 3}) {
            const std::string frame = f("board_" + std::to_string(type) + "_" + std::to_string(cells));
            add(G::BOARD, frame, node(type, frame, 0, kBlockZ), std::to_string(type));
        }
    for (const levels::DecorationInfo& d : levels::mapDecorations(map_))
        add(G::DECORATION, d.frame, node(NODE_DECORATION, d.frame, 0, kDecorationZ), "");
    for (const levels::PropInfo& p : levels::props())
        add(G::PROP, p.frame, node(NODE_PROP, p.frame, p.id, kActorZ), "");
    for (const levels::EnemyInfo& e : levels::enemies()) {
        if (e.map != map_) continue;
        levels::Node n = node(NODE_ENEMY, std::string(e.pic) + "_0.png", e.id, kActorZ);
        n.direction = 0;
        if (e.kind == levels::EnemyKind::Walker || e.kind == levels::EnemyKind::Flier) n.range1 = n.range2 = 3;
        if (e.kind == levels::EnemyKind::Hanger) {
            n.direction = 3;
            n.range2 = 3;
        }
        if (e.kind == levels::EnemyKind::Pipe) {
            n.range1 = 2;
            // Puts pipes between decorations at -1 and blocks at 1, where other enemies have 2.
            n.z = 0;
        }
        add(G::ENEMY, n.frame, n, std::to_string(e.id));
    }
    for (int id : levels::mapBosses(map_)) {
        // A boss node has no frame of its own; its picture is made from the id, here and again in
        // pictureOf().
        levels::Node n = node(NODE_BOSS, "", id, kActorZ);
        n.direction = 0;
        add(G::BOSS, bossName(id) + "_head.png", n, std::to_string(id));
    }
}

levels::Node EditorPalette::place(const Item& item, int c, int r) {
    levels::Node n = item.node;
    n.x = c + 0.5;
    n.y = r + 0.5;
    if (n.type == NODE_CUSTOM_BLOCK) {
        // The position is the block's centre: a 3x2 block in cell (4, 1) gets x = 5.5 and y = 2,
        // and so covers columns 4 to 6 and rows 1 to 2.
        n.x = c + n.range1 / 2.0;
        n.y = r + n.range2 / 2.0;
    } else if (isBoardType(n.type)) {
        // The match includes ".png" so that a board type of 3 inside the name is not taken for the
        // width.
        const bool wide = n.frame.find("_3.png") != std::string::npos;
        n.x = c + (wide ? 1.5 : 1.0);
        n.y = r + 0.72;
    } else if (n.type == NODE_ENEMY) {
        const levels::EnemyInfo* e = levels::findEnemy(n.id);
        if (e && (e->kind == levels::EnemyKind::Cannon || e->kind == levels::EnemyKind::Fixed))
            n.y = r + e->picH / 100.0;  // its foot on the cell's floor
    }
    return n;
}

std::string EditorPalette::pictureOf(const levels::Node& n) {
    if (n.type == NODE_BOSS) return bossName(n.id) + "_head.png";
    return n.frame;
}

levels::MapFrames EditorPalette::sheetFrames(int map) {
    levels::MapFrames f;
    const std::string m = std::to_string(map);
    addFrames("res/map_res_" + m + ".plist", f.res, 0);
    addFrames("res/map_monster_" + m + ".plist", f.monsters, 0);
    addFrames("res/map_prop.plist", f.props, 0);
    // One sheet with frames is enough to count as loaded, and the other sets then stay as read,
    // even if empty. The built-in list comes in only when all three are empty.
    f.fromSheets = !f.res.empty() || !f.monsters.empty() || !f.props.empty();
    if (!f.fromSheets) return levels::builtInFrames(map);
    return f;
}
