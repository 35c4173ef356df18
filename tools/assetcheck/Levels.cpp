/*
 * Reads the level files in the assets' maps folder and requests what their nodes need.
 * addLevelNames collects and sorts the matching files, records each as a level, loads it through
 * QZMapReader and hands every node to addNode. addNode picks sheets by map number and requests
 * names by node type. Along the way it fills the set of placed enemy ids, which the enemy table
 * walk later uses to skip those ids.
 */
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "game/bosses/BaseBoss.h"
#include "game/enemies/NpcTable.h"
#include "game/framework/QZTools.h"
#include "game/level/MapData.h"
#include "game/level/NodeType.h"
#include "game/level/QZMapReader.h"
#include "tools/assetcheck/AssetCheck.h"

namespace assetcheck {
namespace {

namespace fs = std::filesystem;

// Used only to make origin texts readable; the five board types share one label because addNode
// treats them alike.
const char* typeName(int type) {
    switch (type) {
        case NODE_DECORATION: return "decoration";
        case NODE_SOLID_BLOCK: return "solid block";
        case NODE_BREAKABLE_BLOCK: return "breakable block";
        case NODE_CRACKING_BLOCK: return "cracking block";
        case NODE_CRUMBLING_BLOCK: return "crumbling block";
        case NODE_BOARD: case NODE_FALLING_BOARD: case NODE_VANISHING_BOARD: case NODE_FADING_BOARD: case NODE_SINKING_BOARD: return "foot board";
        case NODE_PRIZE_BLOCK: return "prize block";
        case NODE_PLAIN_PROP: case NODE_PROP: return "prop";
        case NODE_ENEMY: return "enemy";
        case NODE_BOSS: return "boss";
        case NODE_CUSTOM_BLOCK: return "custom block";
        default: return "unknown type";
    }
}

// The frame name less its last `cut` characters ("" when shorter).
std::string stem(const std::string& frame, size_t cut) {
    return frame.size() > cut ? frame.substr(0, frame.size() - cut) : std::string();
}

// The map number chooses the scenery and monster sheets, while props come from one sheet shared by
// all maps. For map 2 a decoration must be in "res/map_res_2.plist" and an enemy in
// "res/map_monster_2.plist".
void addNode(const MapNodeData& node, int map, const std::string& origin, NameList& names, std::set<int>& placed) {
    const std::string index = std::to_string(map);
    const std::vector<std::string> scenery = {"res/map_res_" + index + ".plist"};
    const std::vector<std::string> monsters = {"res/map_monster_" + index + ".plist"};
    const std::vector<std::string> props = {"res/map_prop.plist"};
    const std::string& frame = node.frameName;
    switch (node.type) {
        case NODE_DECORATION: case NODE_SOLID_BLOCK: case NODE_BOARD: case NODE_FALLING_BOARD: case NODE_VANISHING_BOARD: case NODE_FADING_BOARD: case NODE_SINKING_BOARD: case NODE_CUSTOM_BLOCK:
            names.addSheetFrame(frame, scenery, origin);
            break;
        case NODE_BREAKABLE_BLOCK:
            names.addSheetFrame(frame, scenery, origin);
            // Cutting 4 characters drops ".png" but keeps the index, so "crate_0.png" leads to
            // "particles/crate_0_p.plist".
            names.addFile("particles/" + stem(frame, 4) + "_p.plist", origin + " break particles");
            break;
        case NODE_CRACKING_BLOCK: case NODE_CRUMBLING_BLOCK: {
            // The block shows "<base>_<k>.png", base = the frame less "_0.png".
            const int frames = node.type == NODE_CRACKING_BLOCK ? 6 : 3;
            // Six characters are the length of "_0.png", so "ice_0.png" gives "ice" and a cracking
            // block then requests ice_0.png to ice_5.png. The fixed cut relies on a one-digit
            // index in the level's frame name.
            const std::string base = stem(frame, 6);
            for (int k = 0; k < frames; ++k)
                names.addSheetFrame(base + "_" + std::to_string(k) + ".png", scenery,
                                    origin + " (" + std::to_string(frames) + " stages)");
            break;
        }
        case NODE_PRIZE_BLOCK:
            names.addSheetFrame(frame, scenery, origin);
            names.addSheetFrame("turntable.png", scenery, origin + " turntable");
            break;
        case NODE_PLAIN_PROP: case NODE_PROP:
            names.addSheetFrame(frame, props, origin);
            break;
        case NODE_ENEMY:
            // Recording the id keeps addEnemyRows from requesting this enemy again under a name
            // guessed from the table.
            placed.insert(node.blockId);
            // The node's own frame is requested as written, beside the frames built from its stem.
            // Where both give the same name, NameList keeps one entry with both origins.
            names.addSheetFrame(frame, monsters, origin);
            addEnemyFrames(names, node.blockId, QZTools::qzGetMainString(frame.c_str()), monsters,
                           origin + " id " + std::to_string(node.blockId));
            break;
        case NODE_BOSS: {
            const int row = npctable::findRow(node.blockId);
            // Catches a negative row as well as an enemy's row, so getName below is reached only
            // with a row from the boss part. Only the armature file is requested here; addBossRows
            // asks for the movements and portrait.
            if (row < npctable::kEnemyRowCount) {
                names.addEnemyRow(node.blockId, origin + " boss id");
                break;
            }
            const std::string name = npctable::getName(row);
            names.addFile(BaseBoss::armatureFilePath(name), origin + " boss id " + std::to_string(node.blockId));
            break;
        }
        default:
            break;  // the level checker's business; the game creates nothing for it
    }
}

}  // namespace

// Adds to names and placedEnemyIds without clearing them. If the maps folder cannot be listed, the
// error code ends the loop and no level is recorded, without an exception.
void addLevelNames(const fs::path& assets, NameList& names, std::set<int>& placedEnemyIds) {
    static const std::regex kLevelName(R"(map_(\d+)_(\d+)_(\d+)\.qzmap)");
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(assets / "maps", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && std::regex_match(it->path().filename().string(), kLevelName))
            files.push_back(it->path());
    // Directory order is unspecified; sorting keeps entries and their origins in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    QZMapReader* reader = QZMapReader::getInstance();
    for (const fs::path& file : files) {
        const std::string shown = "maps/" + file.filename().string();
        // Recorded before reading, so a file that yields no data still has its level entry.
        names.addLevel(shown, "level file");
        std::smatch match;
        // match keeps iterators into this string, so it has to be a named variable that outlives
        // the use of match[1].
        const std::string fileName = file.filename().string();
        std::regex_match(fileName, match, kLevelName);
        const std::string mapDigits = match[1].str();
        // The length test keeps std::stoi within int range, where a long digit run would throw.
        // "map_12_0_0.qzmap" gives 12; four or more digits give -1.
        const int map = mapDigits.size() <= 3 ? std::stoi(mapDigits) : -1;
        engine::RefPtr<MapData> data(reader->readMapData(file.string().c_str()));
        if (data) {
            int n = 0;
            for (const engine::RefPtr<MapNodeData>& node : data->nodes) {
                const std::string origin = shown + " node " + std::to_string(n++) + " (" + typeName(node->type) + ")";
                addNode(*node, map, origin, names, placedEnemyIds);
            }
        }
        // The pointer is dropped before the pool is cleared, and both happen per file, so one
        // level's objects need not stay in memory until the last level is read.
        data = nullptr;
        engine::AutoreleasePool::getInstance().clear();
    }
}

}  // namespace assetcheck
