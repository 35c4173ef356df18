#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Version.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Platform.h"
#include "engine/scene/Scene.h"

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
    if (cl.headless) return runHeadless(cl);
    std::fprintf(stderr, "cloudstep: the window is not built yet; try --headless --frames N\n");
    return 1;
}
