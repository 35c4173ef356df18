// The browser's entry point: the page loads the assets and the font, then
// main() mounts the saves and the game starts on the browser's frame loop.
// A page built for the tests (site/test_site.py) takes a screen, a map and a
// seed from its address as --screenshot does (?scene=menu&map=0&seed=1); the
// browser test compares them. Those runs keep their saves in memory only. The
// shipped page ignores them: an address never unlocks or starts a map.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/web/WebPlatform.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSession.h"
#include "game/editor/PieceLink.h"
#include "game/framework/QZTextManager.h"
#include "game/platform/PlatformHandler.h"
#include "game/platform/WebPlatformHost.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/shell/MenuScene.h"
#include "game/shell/SceneShots.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/MapLoadLayer.h"
#include "game/ui/front/ScreenshotScenes.h"
#include "game/ui/front/TurnPhoneScene.h"
#include "game/ui/game/GameMainLayer.h"

namespace {

// Null until start() runs and again after a failed init; frame() and cloudstep_probe() take that
// as "not started".
std::unique_ptr<engine::Platform> gPlatform;
// Made only when the page asks for no scene. It is a global because start() returns while the game
// goes on, and it is given a raw pointer to gPlatform, which must outlive it.
std::unique_ptr<AppDelegate> gApp;

// A parameter of the page's address ("" when absent).
// In engine/backend/web/WebLibrary.js.
extern "C" {
char* cs_url_param(const char* namePtr);
char* cs_browser_language();
void cs_page_ready(const char* messagePtr);
int cs_test_build();
int cs_prefers_keys();
char* cs_page_address();
int cs_clipboard_set(const char* textPtr);
int cs_font_ready(const char* langPtr);
}

std::string take(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

std::string param(const char* name) { return take(cs_url_param(name)); }

// The test parameters: "" on the shipped page, whatever its address says.
std::string testParam(const char* name) {
    std::string value = param(name);
    if (!value.empty() && !cs_test_build()) {
        engine::log("the page takes no '%s' from its address", name);
        return "";
    }
    return value;
}

// One turn of the browser's loop: input, game step, picture, then saves. An early return skips
// just this turn, as the loop stays registered.
void frame() {
    engine::Director* director = engine::Director::getInstance();
    if (!gPlatform || director->isEnding()) return;
    if (!gPlatform->processEvents()) return;
    director->stepFrame(gPlatform->nextFrameDelta());
    gPlatform->present();
    // Comes after the step, so that saves written in this frame can be picked up in the same turn.
    engine::WebStorage::syncIfChanged();
}

engine::Scene* shotScene(const std::string& name) {
    // The prefix is six characters long, so the number starts at offset 6: "store:3" gives 3, and
    // a bare "store:" gives 0.
    if (name.rfind("store:", 0) == 0) return makeStoreSceneForShot(std::atoi(name.c_str() + 6));
    return makeSceneForShot(name);
}

std::string gShot;

// A test's screen, once its map's files are here (a play screen is built at once).
void startShot() {
    engine::Scene* shot = shotScene(gShot);
    if (!shot) {
        cs_page_ready(("Unknown scene: " + gShot).c_str());
        return;
    }
    engine::Director::getInstance()->runWithScene(shot);
    cs_page_ready(nullptr);
    emscripten_set_main_loop(frame, 0, 0);
}

void waitForShotMap() {
    if (!MapLoadLayer::isReady(GameData::getInstance()->getMapIndex())) return;
    emscripten_cancel_main_loop();
    startShot();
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
    // A desktop browser's player starts at the keyboard, as on the desktop; a phone's at the touch screen.
    FocusGroup::setKeyMode(cs_prefers_keys() != 0);
    const std::string scene = testParam("scene"), map = testParam("map");
    if (!scene.empty()) {
        if (!map.empty()) GameData::getInstance()->setMapIndex(std::atoi(map.c_str()));
        gShot = scene;
        emscripten_set_main_loop(waitForShotMap, 0, 0);
        return;
    } else {
        gApp = std::make_unique<AppDelegate>(gPlatform.get());
        if (!gApp->applicationDidFinishLaunching()) {
            cs_page_ready("The first screen could not be built.");
            return;
        }
        const std::string address = take(cs_page_address());
        PieceLink::setPageAddress(address);
        if (!map.empty()) {
            GameData::getInstance()->setMapIndex(std::atoi(map.c_str()));
            GameLogic::getInstance()->gotoSceneById(SCENE_GAME);
        } else if (PieceLink::looksLikeLink(address)) {
            // A shared piece opens in the editor, read as a file is; nothing is kept unasked.
            EditorSession::getInstance()->pendingOpen = address.substr(address.find(PieceLink::kMarker));
            GameLogic::getInstance()->gotoSceneById(SCENE_EDITOR);
        }
    }
    // Over every screen while a phone is held upright.
    director->setOverlay(TurnPhoneScene::create());
    cs_page_ready(nullptr);
    emscripten_set_main_loop(frame, 0, 0);
}

// The first screen's texts are measured once: the font face that writes
// their language must be here first (the page asks for it).
void waitForFont() {
    if (!cs_font_ready(QZTextManager::getInstance()->getLanguageCode().c_str())) return;
    emscripten_cancel_main_loop();
    start();
}

void startOnceTheFontIsHere() { emscripten_set_main_loop(waitForFont, 0, 0); }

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
        else if (dynamic_cast<EditorScene*>(running)) scene = "editor";
        else scene = "other";
    }
    GameScene* game = GameScene::peekInstance();
    const bool inGame = game && game == running;
    engine::Vec2 mapPos = inGame ? game->getMapPosition() : engine::Vec2::ZERO;
    engine::Vec2 hero = inGame ? game->getHeroPosition() : engine::Vec2::ZERO;
    const bool paused = inGame && game->getMainLayer() && game->getMainLayer()->isLayerPaused();
    // The jump button's opacity: 0 once faded for a keyboard player.
    const int controls = inGame && game->getMainLayer() && game->getMainLayer()->getJumpButton()
                             ? game->getMainLayer()->getJumpButton()->getOpacity()
                             : -1;
    GameData* data = GameData::getInstance();
    std::string skins, equipment, maps;
    for (int i = 0; i < GameData::kMapCount; ++i) maps += data->isMapLocked(i) ? '0' : '1';
    for (int i = 0; i < GameData::kSkinCount; ++i) skins += data->isSkinLocked(i) ? '0' : '1';
    for (int i = 0; i < GameData::kEquipmentCount; ++i) equipment += data->isEquipmentLocked(i) ? '0' : '1';
    // The desktop's exit question, which the browser must never show.
    const bool exitView = running && running->getChildByName(DesktopPlatformHost::kExitViewName);
    const std::string lang = engine::getCurrentLanguageCode();
    // The piece in the editor: columns, rows and nodes, and whether it came from a link.
    std::string editing;
    if (running && dynamic_cast<EditorScene*>(running)) {
        const EditorSession* s = EditorSession::getInstance();
        const levels::Piece& piece = s->document.getPiece();
        editing = std::to_string(piece.columns) + "x" + std::to_string(piece.rows) + ":" + std::to_string(piece.nodes.size()) +
                  (s->fromLink ? ":link" : "");
    }
    char buf[800];
    std::snprintf(buf, sizeof buf,
                  "{\"started\":true,\"frames\":%u,\"scene\":\"%s\",\"map\":[%.2f,%.2f],\"hero\":[%.2f,%.2f],\"paused\":%s,\"gold\":%d,"
                  "\"skins\":\"%s\",\"equipment\":\"%s\",\"maps\":\"%s\",\"lives\":%d,\"controls\":%d,\"mapLoad\":\"%s\",\"props\":[%d,%d,%d],\"win\":[%.1f,%.1f],\"exitView\":%s,\"lang\":\"%s\",\"time\":%.3f,\"upright\":%s,\"editing\":\"%s\"}",
                  director->getTotalFrames(), scene, mapPos.x, mapPos.y, hero.x, hero.y, paused ? "true" : "false",
                  data->getPlayerGold(), skins.c_str(), equipment.c_str(), maps.c_str(),
                  inGame ? InGameData::getInstance()->lives : -1, controls, MapLoadLayer::shownState(), data->getPropCountByIndex(0),
                  data->getPropCountByIndex(1), data->getPropCountByIndex(2), director->getWinSize().width,
                  director->getWinSize().height, exitView ? "true" : "false", lang.c_str(), engine::Clock::now(),
                  director->isOverlayShown() ? "true" : "false", editing.c_str());
    out = buf;
    return out.c_str();
}

int main() {
    const std::string seed = testParam("seed");
    engine::Random::seed(seed.empty() ? static_cast<uint64_t>(std::time(nullptr)) : std::strtoull(seed.c_str(), nullptr, 10));
    engine::FileUtils::getInstance()->setAssetRoot("/assets/");
    engine::FileUtils::getInstance()->setWritablePath("/save/");
    // ?lang= wins, as --lang does; the browser's language only until the player chooses one.
    engine::setCurrentLanguageOverride(param("lang"));
    engine::setSystemLanguage(take(cs_browser_language()));
    PlatformHandler::setHost(std::make_unique<WebPlatformHost>());
    // Reading the browser's clipboard asks the player each time: the game keeps what it copied.
    engine::Clipboard::setSource({[](const std::string& text) { return cs_clipboard_set(text.c_str()) != 0; }, nullptr});
    if (!seed.empty() || !testParam("scene").empty() || !testParam("map").empty()) {
        // A test's run: its saves live in memory and go with the page.
        engine::FileUtils::getInstance()->setWritablePath("/scratch/");
        std::filesystem::create_directories("/scratch");
        startOnceTheFontIsHere();
        return 0;
    }
    // Play starts once the saves of an earlier visit (and the language chosen there) are back.
    engine::WebStorage::mount("/save/", startOnceTheFontIsHere);
    return 0;
}
