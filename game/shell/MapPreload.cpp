/*
 * Collects the bosses that the current map's pieces can bring, registers their armatures, then
 * loads the particle files and prepares the textures. The map handler must already stand at the
 * right map, since the piece count and file names come from it. The object remembers the armature
 * files it added and gives them back when it is destroyed, so it has to live as long as the run.
 */
#include "game/shell/MapPreload.h"

#include <algorithm>

#include "engine/files/FileUtils.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/loop/Director.h"
#include "game/bosses/BaseBoss.h"
#include "game/enemies/NpcTable.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/level/NodeType.h"
#include "game/level/QZMapReader.h"

namespace {

// Level files hold up to this many variants of a piece.
constexpr int kVariants = 3;

// Effects that play makes on the fly; a map's block bursts are added by name.
const char* const kEffectFiles[] = {"particles/bubbles.plist", "particles/lightblink.plist",
                                    "particles/raylight.plist", "particles/spark.plist",
                                    "particles/inkbullet_piece.plist"};

// Adds nothing for a file that is absent or can't be read, so callers may ask for variants that
// don't exist.
void addBossIds(const char* file, std::vector<int>& ids) {
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return;
    MapData* piece = QZMapReader::getInstance()->readMapData(file);
    if (!piece) return;
    for (const auto& node : piece->nodes)
        if (node->type == NODE_BOSS && std::find(ids.begin(), ids.end(), node->blockId) == ids.end())
            ids.push_back(node->blockId);
}

}  // namespace

// Removes just the files whose add succeeded, once each.
MapPreload::~MapPreload() {
    for (const std::string& file : armatureFiles_) engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
}

// A custom run has one file per piece, indexed by piece number; otherwise every piece is tried
// with variants 0 to 2, so 4 pieces mean 12 names. Bosses met in the order 5, 7, 5 give 5, 7.
std::vector<int> MapPreload::bossIdsOfMap() {
    std::vector<int> ids;
    const GameMapHandler* map = GameMapHandler::getInstance();
    const CustomRun* run = CustomRun::getInstance();
    for (int piece = 0; piece < map->pieceCount(); ++piece) {
        if (run->isActive()) {
            addBossIds(run->getFiles()[static_cast<size_t>(piece)].c_str(), ids);
            continue;
        }
        for (int variant = 0; variant < kVariants; ++variant)
            addBossIds(QZMapReader::mapFileName(map->getMapIndex(), piece, variant).c_str(), ids);
    }
    return ids;
}

void MapPreload::load() {
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    for (int id : bossIdsOfMap()) {
        const int row = npctable::findRow(id);
        if (row < 0) continue;  // the boss reports it when it arrives
        const std::string file = BaseBoss::armatureFilePath(npctable::getName(row));
        // Different boss ids may lead to the same armature file; it is added once, to match the
        // single removal in the destructor.
        if (std::find(armatureFiles_.begin(), armatureFiles_.end(), file) != armatureFiles_.end()) continue;
        if (armatures->addArmatureFileInfo(file)) armatureFiles_.push_back(file);
    }
    for (const char* file : kEffectFiles) engine::ParticleSystem::preloadFile(file);
    // Map 2 gives particles/m2_break_0_p.plist and particles/m2_break_1_p.plist.
    const int mapIndex = GameMapHandler::getInstance()->getMapIndex();
    for (int kind = 0; kind < 2; ++kind)
        engine::ParticleSystem::preloadFile("particles/m" + std::to_string(mapIndex) + "_break_" + std::to_string(kind) +
                                            "_p.plist");
    // Comes last, so that textures brought in by the steps above are prepared too.
    engine::TextureCache::getInstance()->prepareAll(engine::Director::getInstance()->getRenderer());
}
