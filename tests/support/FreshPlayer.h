#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/device/Language.h"
#include "engine/scene/loop/Director.h"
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

// Leaves the screen a test ran, its play scene's singletons and all.
inline void leaveScreen() {
    releasePlaySingletons();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
}

// Lets go of what startFreshPlayer set up.
inline void endFreshPlayer() {
    releaseGameSingletons();
    engine::UserDefault::resetInstance();
    engine::setCurrentLanguageOverride("");
}
