#pragma once
#include <string>

#include "engine/device/Language.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameTeardown.h"

// A first start of the game: no player data but what settingsFile will hold,
// no run, English texts.
inline void startFreshPlayer(const std::string& settingsFile) {
    engine::UserDefault::resetInstance();
    engine::UserDefault::getInstance()->setFilePath(settingsFile);
    releaseGameSingletons();
    engine::setCurrentLanguageOverride("en");
    QZTextManager::getInstance()->loadQZStringData();
}

// Lets go of what startFreshPlayer set up.
inline void endFreshPlayer() {
    releaseGameSingletons();
    engine::UserDefault::resetInstance();
    engine::setCurrentLanguageOverride("");
}
