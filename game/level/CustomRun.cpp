#include "game/level/CustomRun.h"

#include "game/data/GameData.h"

CustomRun* CustomRun::getInstance() {
    static CustomRun run;
    return &run;
}

void CustomRun::start(int mapIndex, std::vector<std::string> files, Origin origin) {
    GameData* data = GameData::getInstance();
    if (!active_) savedMapIndex_ = data->getMapIndex();
    if (origin == Origin::EDITOR && !sandboxed_) {
        // Trying a piece is play for the editor, not for the purse: the run
        // starts with what the player has, and what it wins, spends or
        // unlocks goes with it, as a replay's does.
        GameData::beginSandbox(data->getPlayerGold(), data->getCurrentSkin(), data->getCurrentEquipment(),
                               {data->getPropCountByIndex(0), data->getPropCountByIndex(1), data->getPropCountByIndex(2)});
        sandboxed_ = true;
        data = GameData::getInstance();
    } else if (origin != Origin::EDITOR && sandboxed_) {
        GameData::endSandbox();
        sandboxed_ = false;
        data = GameData::getInstance();
    }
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
    if (sandboxed_) GameData::endSandbox();
    sandboxed_ = false;
    GameData::getInstance()->setMapIndex(savedMapIndex_);
}
