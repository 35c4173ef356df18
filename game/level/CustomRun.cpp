/*
 * Keeps the one custom run of the process and swaps its map index into the player data while it
 * lasts.
 */
#include "game/level/CustomRun.h"

#include "game/data/GameData.h"

CustomRun* CustomRun::getInstance() {
    static CustomRun run;
    return &run;
}

void CustomRun::start(int mapIndex, std::vector<std::string> files, Origin origin) {
    GameData* data = GameData::getInstance();
    // A second start() during a run keeps the index saved by the first.
    if (!active_) savedMapIndex_ = data->getMapIndex();
    active_ = true;
    mapIndex_ = mapIndex >= 0 && mapIndex < GameData::kMapCount ? mapIndex : 0;
    origin_ = origin;
    files_ = std::move(files);
    data->setMapIndex(mapIndex_);
}

void CustomRun::end() {
    if (!active_) return;
    active_ = false;
    files_.clear();
    GameData::getInstance()->setMapIndex(savedMapIndex_);
}
