#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetPreviewScene.h"
#include "app/CommandLine.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Version.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/Language.h"
#include "engine/runtime/Platform.h"
#include "engine/scene/Scene.h"
#include "game/platform/DesktopPlatformHost.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneShots.h"
#include "game/ui/front/ScreenshotScenes.h"
#include "game/platform/PlatformHandler.h"
#ifdef CLOUDSTEP_HAVE_SDL
#include "engine/backend/sdl/EngineTestScene.h"
#include "engine/backend/sdl/SdlPlatform.h"
#endif

namespace {

int runHeadless(const CommandLine& cl) {
    std::unique_ptr<engine::Platform> platform = engine::createNullPlatform();
    engine::PlatformConfig config;
    if (!platform->init(config)) {
        std::fprintf(stderr, "cloudstep: the headless driver failed to start\n");
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(engine::Scene::create());
    unsigned long frames = engine::runFrameLoop(*platform, cl.frames < 0 ? 60 : static_cast<unsigned long>(cl.frames));
    std::printf("ran %lu frames (%.3f s of game time)\n", frames, engine::Clock::now());
    director->reset();
    platform->shutdown();
    return 0;
}

#ifdef CLOUDSTEP_HAVE_SDL
// The screens --screenshot can show; nullptr for an unknown name.
engine::Scene* makeScreen(const std::string& name, int map) {
    if (name == "engine") return engine::createEngineTestScene();
    if (name == "assets") return createAssetPreviewScene();
    if (name == "game") return makeGameSceneForShot(map, "");
    if (name == "pause" || name == "relive" || name == "gameover") return makeGameSceneForShot(map, name);
    if (name == "store") return makeStoreSceneForShot(0);
    if (name.rfind("store:", 0) == 0) return makeStoreSceneForShot(std::atoi(name.c_str() + 6));
    if (name == "settings") return makeSettingSceneForShot();
    if (name == "help") return makeHelpSceneForShot(0);
    if (name == "prompt") return makePromptSceneForShot();
    return nullptr;
}

// Renders one named screen after it has settled and writes it as a PNG.
int takeScreenshot(const CommandLine& cl) {
    std::unique_ptr<engine::Platform> platform = engine::createSdlPlatform();
    engine::PlatformConfig config;
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    if (!platform->init(config)) {
        std::fprintf(stderr, "cloudstep: no OpenGL ES context for the screenshot\n");
        return 1;
    }
    engine::Scene* scene = makeScreen(cl.scene, cl.map < 0 ? 0 : cl.map);
    if (!scene) {
        std::fprintf(stderr, "cloudstep: unknown scene '%s'\n", cl.scene.c_str());
        platform->shutdown();
        return 2;
    }
    director->runWithScene(scene);
    // Long enough for the play screen's world to run and a panel to slide in.
    engine::runFrameLoop(*platform, 150);
    bool ok = platform->saveScreenshot(cl.screenshot);
    director->reset();
    platform->shutdown();
    if (!ok) {
        std::fprintf(stderr, "cloudstep: could not write %s\n", cl.screenshot.c_str());
        return 1;
    }
    std::printf("wrote %s\n", cl.screenshot.c_str());
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "cloudstep: %s\n%s", error.c_str(), CommandLine::usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("cloudstep %s\n", CLOUDSTEP_VERSION);
        return 0;
    }
    engine::Random::seed(cl.seed ? *cl.seed : 1);
    if (!cl.assetDir.empty()) engine::FileUtils::getInstance()->setAssetRoot(cl.assetDir);
    if (!cl.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(cl.dataDir);
    if (!cl.lang.empty()) engine::setCurrentLanguageOverride(cl.lang);
    DesktopPlatformHost::Options hostOptions;
    hostOptions.showSplash = cl.splash;
    PlatformHandler::setHost(std::make_unique<DesktopPlatformHost>(hostOptions));
    if (cl.headless) return runHeadless(cl);
#ifdef CLOUDSTEP_HAVE_SDL
    if (!cl.screenshot.empty()) return takeScreenshot(cl);
    std::unique_ptr<engine::Platform> platform = engine::createSdlPlatform();
    engine::PlatformConfig config;
    config.fullscreen = cl.fullscreen;
    engine::Director::getInstance()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    if (!platform->init(config)) {
        std::fprintf(stderr, "cloudstep: cannot open a window; try --headless\n");
        return 1;
    }
    if (cl.map >= 0) {
        engine::Scene* scene = createGameSceneForMap(cl.map);
        if (!scene) {
            std::fprintf(stderr, "cloudstep: map %d cannot start\n", cl.map);
            platform->shutdown();
            return 1;
        }
        engine::Director::getInstance()->runWithScene(scene);
        engine::runFrameLoop(*platform, 0);
    } else {
        engine::runEngineTestScene(*platform);
    }
    // The play scene and its singletons go before the platform's services.
    engine::Director::getInstance()->reset();
    GameScene::releaseInstance();
    platform->shutdown();
    return 0;
#else
    std::fprintf(stderr, "cloudstep: built without a window; try --headless --frames N\n");
    return 1;
#endif
}
