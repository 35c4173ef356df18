// The browser's entry point: the page loads the assets and the font, then
// main() mounts the saves and the game starts on the browser's frame loop.
// The page's address may ask for a screen as --screenshot does
// (?scene=menu&map=0&seed=1&lang=en); the browser test compares them.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/backend/web/WebPlatform.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/Language.h"
#include "engine/scene/Scene.h"
#include "game/data/GameData.h"
#include "game/platform/PlatformHandler.h"
#include "game/platform/WebPlatformHost.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/shell/MenuScene.h"
#include "game/shell/SceneShots.h"
#include "game/ui/front/ScreenshotScenes.h"
#include "game/ui/front/TurnPhoneScene.h"
#include "game/ui/game/GameMainLayer.h"

namespace {

std::unique_ptr<engine::Platform> gPlatform;
std::unique_ptr<AppDelegate> gApp;

// A parameter of the page's address ("" when absent).
// In engine/backend/web/WebLibrary.js.
extern "C" {
char* cs_url_param(const char* namePtr);
char* cs_browser_language();
void cs_page_ready(const char* messagePtr);
}

std::string take(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

std::string param(const char* name) { return take(cs_url_param(name)); }

void frame() {
    engine::Director* director = engine::Director::getInstance();
    if (!gPlatform || director->isEnding()) return;
    if (!gPlatform->processEvents()) return;
    director->stepFrame(gPlatform->nextFrameDelta());
    gPlatform->present();
    engine::WebStorage::syncIfChanged();
}

engine::Scene* shotScene(const std::string& name) {
    if (name.rfind("store:", 0) == 0) return makeStoreSceneForShot(std::atoi(name.c_str() + 6));
    return makeSceneForShot(name);
}

void start() {
    gPlatform = engine::createWebPlatform();
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight, engine::ResolutionPolicy::FIXED_HEIGHT);
    if (!gPlatform->init(AppDelegate::viewConfig())) {
        cs_page_ready("This browser gave the game no WebGL 2 context.");
        gPlatform.reset();
        return;
    }
    const std::string scene = param("scene"), map = param("map");
    if (!scene.empty()) {
        if (!map.empty()) GameData::getInstance()->setMapIndex(std::atoi(map.c_str()));
        engine::Scene* shot = shotScene(scene);
        if (!shot) {
            cs_page_ready(("Unknown scene: " + scene).c_str());
            return;
        }
        director->runWithScene(shot);
    } else {
        gApp = std::make_unique<AppDelegate>(gPlatform.get());
        if (!gApp->applicationDidFinishLaunching()) {
            cs_page_ready("The first screen could not be built.");
            return;
        }
        if (!map.empty()) {
            GameData::getInstance()->setMapIndex(std::atoi(map.c_str()));
            GameLogic::getInstance()->gotoSceneById(SCENE_GAME);
        }
    }
    // Over every screen while a phone is held upright.
    director->setOverlay(TurnPhoneScene::create());
    cs_page_ready(nullptr);
    emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace

// What the browser test reads of the game: JSON, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cloudstep_probe() {
    static std::string out;
    // Before play starts the saves may not be back yet: the player data is not touched then.
    if (!gPlatform) return "{\"started\":false}";
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    const char* scene = "none";
    if (running) {
        if (dynamic_cast<GameScene*>(running)) scene = "game";
        else if (dynamic_cast<MenuScene*>(running)) scene = "menu";
        else if (dynamic_cast<ChapterScene*>(running)) scene = "chapter";
        else scene = "other";
    }
    GameScene* game = GameScene::peekInstance();
    const bool inGame = game && game == running;
    engine::Vec2 mapPos = inGame ? game->getMapPosition() : engine::Vec2::ZERO;
    engine::Vec2 hero = inGame ? game->getHeroPosition() : engine::Vec2::ZERO;
    const bool paused = inGame && game->getMainLayer() && game->getMainLayer()->isLayerPaused();
    GameData* data = GameData::getInstance();
    std::string skins, equipment;
    for (int i = 0; i < GameData::kSkinCount; ++i) skins += data->isSkinLocked(i) ? '0' : '1';
    for (int i = 0; i < GameData::kEquipmentCount; ++i) equipment += data->isEquipmentLocked(i) ? '0' : '1';
    // The desktop's exit question, which the browser must never show.
    const bool exitView = running && running->getChildByName(DesktopPlatformHost::kExitViewName);
    const std::string lang = engine::getCurrentLanguageCode();
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  "{\"started\":true,\"frames\":%u,\"scene\":\"%s\",\"map\":[%.2f,%.2f],\"hero\":[%.2f,%.2f],\"paused\":%s,\"gold\":%d,"
                  "\"skins\":\"%s\",\"equipment\":\"%s\",\"props\":[%d,%d,%d],\"win\":[%.1f,%.1f],\"exitView\":%s,\"lang\":\"%s\",\"time\":%.3f,\"upright\":%s}",
                  director->getTotalFrames(), scene, mapPos.x, mapPos.y, hero.x, hero.y, paused ? "true" : "false",
                  data->getPlayerGold(), skins.c_str(), equipment.c_str(), data->getPropCountByIndex(0),
                  data->getPropCountByIndex(1), data->getPropCountByIndex(2), director->getWinSize().width,
                  director->getWinSize().height, exitView ? "true" : "false", lang.c_str(), engine::Clock::now(),
                  director->isOverlayShown() ? "true" : "false");
    out = buf;
    return out.c_str();
}

int main() {
    const std::string seed = param("seed");
    engine::Random::seed(seed.empty() ? static_cast<uint64_t>(std::time(nullptr)) : std::strtoull(seed.c_str(), nullptr, 10));
    engine::FileUtils::getInstance()->setAssetRoot("/assets/");
    engine::FileUtils::getInstance()->setWritablePath("/save/");
    // ?lang= wins, as --lang does; the browser's language only until the player chooses one.
    engine::setCurrentLanguageOverride(param("lang"));
    engine::setSystemLanguage(take(cs_browser_language()));
    PlatformHandler::setHost(std::make_unique<WebPlatformHost>());
    // Play starts once the saves of an earlier visit are back.
    engine::WebStorage::mount("/save/", start);
    return 0;
}
