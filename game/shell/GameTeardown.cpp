#include "game/shell/GameTeardown.h"

#include "engine/core/Ref.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/actions/Animation.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/editor/EditorSession.h"
#include "game/enemies/SkillDataManager.h"
#include "game/framework/ControlBindings.h"
#include "game/framework/QZAnimationManager.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/level/QZMapReader.h"
#include "game/replay/ReplayStore.h"
#include "game/shell/GameScene.h"
#include "game/shell/ReplayPlayer.h"
#include "game/ui/game/BlurBgLayer.h"

void releasePlaySingletons() {
    // The scene graph: whatever runs, then the scenes kept for coming back.
    engine::Director::getInstance()->reset();
    BlurBgLayer::releaseInstance();
    GameScene::releaseInstance();
    GameMapHandler::releaseInstance();
}

void releaseGameSingletons() {
    releasePlaySingletons();
    EditorSession::releaseInstance();
    engine::AutoreleasePool::getInstance().clear();
    // A replay being watched and a player's own run give the player's data back.
    ReplayPlayer::getInstance()->stop();
    if (CustomRun::getInstance()->isActive()) CustomRun::getInstance()->end();
    // The map reader, then the player's data the map was read for.
    QZMapReader::releaseInstance();
    InGameData::releaseInstance();
    GameData::releaseInstance();
    // Tables and caches, the game's before the engine's they fill.
    SkillDataManager::releaseInstance();
    QZTextManager::releaseInstance();
    QZSoundEngine::releaseInstance();
    ControlBindings::releaseInstance();
    QZAnimationManager::releaseInstance();
    QZTextureManager::releaseInstance();
    engine::AnimationCache::getInstance()->removeAll();
    engine::ArmatureDataManager::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::getInstance().clear();
    // What the player's data saved is on disk before the caller lets go of its folder.
    engine::UserDefault::getInstance()->waitForWrites();
    ReplayStore::waitForKeeps();
}
