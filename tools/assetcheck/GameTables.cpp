/*
 * Turns the game's compiled-in tables and the rows declared in Animations.h into requirements on a
 * NameList. Nothing is looked up on disk here: each name is spelled out and stored with an origin
 * text that tells which row asked for it. addGameTables needs the finished set of enemy ids placed
 * by the levels, because it leaves those rows out. addEnemyFrames spells out one enemy's frames
 * for whatever picture name the caller has.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "game/bosses/BaseBoss.h"
#include "game/bosses/BossKinds.h"
#include "game/data/GameData.h"
#include "game/data/HelpPages.h"
#include "game/data/StoreCatalog.h"
#include "game/enemies/NpcTable.h"
#include "game/framework/QZTools.h"
#include "game/level/GameMapHandler.h"
#include "game/level/QZMapReader.h"
#include "game/projectiles/ShellType.h"
#include "tools/assetcheck/Animations.h"
#include "tools/assetcheck/AssetCheck.h"

namespace assetcheck {
namespace {

const std::vector<std::string> kHeroMovements = {"normal", "wait", "walk", "jump", "fall",
                                                 "swim", "attack", "hurted", "death"};
const std::vector<std::string> kBossMovements = {"normal", "walk", "backoff", "hurted", "death", "attack"};
const std::vector<std::string> kJumpMovements = {"jump", "fall"};

// Frame numbers start at 0: frame("bat", 2) gives "bat_2.png".
std::string frame(const std::string& stem, int index) { return stem + "_" + std::to_string(index) + ".png"; }

// Replaces the first "%d" only, and returns a pattern without one unchanged: "pic_%d.png" with 3
// gives "pic_3.png".
std::string fill(const std::string& pattern, int n) {
    std::string out = pattern;
    const size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(n));
    return out;
}

std::string armatureFile(const std::string& name) { return BaseBoss::armatureFilePath(name); }

void addEnemyRows(NameList& names, const std::set<int>& placed) {
    for (int row = 0; row < npctable::kEnemyRowCount; ++row) {
        const int id = npctable::getId(row);
        if (placed.count(id)) continue;  // the level files name its picture
        // The table keeps no picture name for enemies; its name column is the
        // best guess for an enemy that no level places yet.
        const std::string picName = QZTools::qzGetMainString(npctable::getName(row));
        // The thousands of the id choose the map's sheet: 12005 / 1000 is 12, less 11 is 1, so the
        // frames are expected in "res/map_monster_1.plist".
        const int map = id / 1000 - 11;
        const std::vector<std::string> sheets = {"res/map_monster_" + std::to_string(map) + ".plist"};
        addEnemyFrames(names, id, picName, sheets,
                       "enemy table id " + std::to_string(id) + " (name column \"" + npctable::getName(row) +
                           "\"; no level file places it)");
    }
}

void addBossRows(NameList& names) {
    // Boss rows follow the enemy rows in the same table, so this loop starts where addEnemyRows
    // stops.
    for (int row = npctable::kEnemyRowCount; row < npctable::kRowCount; ++row) {
        const int id = npctable::getId(row);
        const std::string name = npctable::getName(row);
        const std::string origin = "boss table id " + std::to_string(id);
        // A copy for each row, since a jumping boss has two movements added, eight in place of
        // six, and the shared list must not grow with them.
        std::vector<std::string> movements = kBossMovements;
        if (bosskinds::isJumpingBoss(id))
            movements.insert(movements.end(), kJumpMovements.begin(), kJumpMovements.end());
        names.addArmature(armatureFile(name), movements, origin + (bosskinds::isJumpingBoss(id) ? " (jumping)" : ""));
        names.addFrame(name + "_head.png", origin + " blood bar portrait");
    }
}

void addHeroSkins(NameList& names) {
    std::vector<std::string> movements;
    // Each movement is needed in two forms, such as "walk" and "walk_small", so every skin must
    // offer 18.
    for (const std::string& m : kHeroMovements) {
        movements.push_back(m);
        movements.push_back(m + "_small");
    }
    for (int skin = 0; skin < GameData::kSkinCount; ++skin) {
        const std::string name = "hero_" + std::to_string(skin);
        names.addArmature(armatureFile(name), movements, "hero skin " + std::to_string(skin));
    }
}

void addShellTypes(NameList& names) {
    for (int type = 0; type < SHELL_TYPE_COUNT; ++type) {
        const ShellTypeInfo* info = getShellTypeInfo(type);
        // Types without a row or a base name have no pictures to ask for.
        if (!info || !info->baseName) continue;
        const std::string origin = "ShellType " + std::to_string(type);
        // A count of 0 still asks for "_0.png", while a count of 3 asks for "_0" to "_2".
        const int frames = std::max(1, info->frames);
        for (int k = 0; k < frames; ++k) names.addFrame(frame(info->baseName, k), origin);
        // Added as a file, so that check goes on to the texture the particle file names.
        if (info->burstParticle) names.addFile(info->burstParticle, origin + " burst");
    }
}

// The empty base lets a picture be either a frame of any sheet or a path from the asset root.
void addFrontPictures(NameList& names) {
    for (int category = 0; category < StoreCatalog::CATEGORY_COUNT; ++category)
        for (int index = 0; index < StoreCatalog::getItemCount(category); ++index)
            names.addFrameOrFile(StoreCatalog::getPicture(category, index), "",
                                 "store item " + std::to_string(category) + "/" + std::to_string(index));
    for (int page = 0; page < HelpPages::kPageCount; ++page)
        names.addFrameOrFile(HelpPages::getPicture(page), "", "help page " + std::to_string(page));
}

// These are plain file requirements, so only their presence is tested here; whether the map reader
// accepts a level is asked by the Level kind.
void addMapPieces(NameList& names) {
    for (int map = 0; map < GameMapHandler::kMapCount; ++map)
        for (int piece = 0; piece < GameMapHandler::getPieceCount(map); ++piece)
            names.addFile(QZMapReader::mapFileName(map, piece, 0),
                          "map streamer: map " + std::to_string(map) + " piece " + std::to_string(piece) +
                              " (variant 0 always read)");
}

}  // namespace

void addEnemyFrames(NameList& names, int id, const std::string& picName, const std::vector<std::string>& sheets,
                    const std::string& origin) {
    const int row = npctable::findRow(id);
    // An unknown id gives a negative row, and the EnemyRow entry is then reported as missing. A
    // boss id passes that check, but the frame counts below are read for enemy rows only, so just
    // its first picture is asked for.
    if (row < 0 || row >= npctable::kEnemyRowCount) {
        names.addEnemyRow(id, origin);
        // The picture is still made from "<picName>_0.png".
        names.addSheetFrame(frame(picName, 0), sheets, origin + ": picture");
        return;
    }
    const int moveFrames = npctable::getFrameCount(row);
    // Frame 0 is wanted even when the move count is 0 or 1, and the loop starts at 1 so as not to
    // ask twice. A count of 4 gives "_0" as the picture and "_1" to "_3" as the animation.
    names.addSheetFrame(frame(picName, 0), sheets, origin + ": picture");
    for (int k = 1; k < moveFrames; ++k)
        names.addSheetFrame(frame(picName, k), sheets,
                            origin + ": move animation, " + std::to_string(moveFrames) + " frames");
    // Numbered from 0 under a stem of its own; an enemy with a count of 0 adds nothing.
    const int defence = npctable::getDefenceFrameCount(row);
    for (int k = 0; k < defence; ++k)
        names.addSheetFrame(frame(picName + "_defense", k), sheets,
                            origin + ": defence animation, " + std::to_string(defence) + " frames");
    // The scan goes on after a match, because one id may have several rows with different
    // suffixes.
    for (const EnemyAnimation& extra : enemyAnimations()) {
        if (extra.id != id) continue;
        for (int k = 0; k < extra.frames; ++k)
            names.addSheetFrame(frame(picName + extra.suffix, k), sheets,
                                origin + ": " + extra.user + ", " + std::to_string(extra.frames) + " frames");
    }
}

void addNamedAnimations(NameList& names) {
    for (const NamedAnimation& anim : namedAnimations())
        for (int k = 0; k < anim.frames; ++k)
            names.addFrame(frame(anim.name, k), std::string("animation \"") + anim.name + "\" (" +
                                                    std::to_string(anim.frames) + " frames): " + anim.user);
    // first is where the numbering starts, not an offset to skip: first 1 with count 3 gives 1, 2
    // and 3.
    for (const NumberedName& numbered : numberedNames())
        for (int k = numbered.first; k < numbered.first + numbered.count; ++k) {
            const std::string name = fill(numbered.pattern, k);
            const std::string origin = std::string(numbered.user) + " (\"" + numbered.pattern + "\")";
            if (numbered.frame)
                names.addFrame(name, origin);
            else
                names.addFile(name, origin);
        }
    for (const FixedName& fixed : fixedNames()) {
        if (fixed.frame)
            names.addFrame(fixed.name, fixed.user);
        else
            names.addFile(fixed.name, fixed.user);
    }
}

// When two tables ask for the same name, the earlier call supplies the first origin, which is the
// one the short report prints.
void addGameTables(NameList& names, const std::set<int>& placedEnemyIds) {
    addEnemyRows(names, placedEnemyIds);
    addBossRows(names);
    addHeroSkins(names);
    addShellTypes(names);
    addFrontPictures(names);
    addMapPieces(names);
}

}  // namespace assetcheck
