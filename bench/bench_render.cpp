// Frames of N sprites from one sheet with mixed transforms at 1024 x 768.
// Read the 5000-sprite figure against the empty frame and 500 sprites of the
// same run; "draw_calls" is per frame. On Mesa's llvmpipe the figure is bound
// by fill rate, hence the two frame sizes.
// BM_FewMove: a menu-like frame (a full-screen sky, 300 sprites) where only a
// few sprites move; "retained" 1 redraws the changed regions alone, 0 the
// whole frame: read the two against each other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"

namespace {

std::unique_ptr<engine::SdlPlatform> gPlatform;
// Frames by cell size: 16 or 32 pixels.
std::map<int, std::vector<engine::RefPtr<engine::SpriteFrame>>> gFrames;

// A page of 64 frames (8 x 8 cells): soft discs in many colours.
void makeSheet(int cell) {
    const int page = cell * 8;
    std::vector<unsigned char> px(size_t(page) * page * 4);
    for (int y = 0; y < page; ++y)
        for (int x = 0; x < page; ++x) {
            int i = (y / cell) * 8 + x / cell;
            float half = float(cell) / 2;
            float dx = float(x % cell) + 0.5f - half, dy = float(y % cell) + 0.5f - half;
            float d = std::sqrt(dx * dx + dy * dy);
            unsigned char* p = &px[(size_t(y) * page + size_t(x)) * 4];
            p[0] = static_cast<unsigned char>(80 + (i * 37) % 176);
            p[1] = static_cast<unsigned char>(80 + (i * 91) % 176);
            p[2] = static_cast<unsigned char>(80 + (i * 53) % 176);
            p[3] = d < half - 2 ? 255 : (d < half ? static_cast<unsigned char>((half - d) * 127) : 0);
        }
    engine::Texture2D* texture = engine::Texture2D::createWithRGBA(px.data(), page, page);
    for (int i = 0; i < 64; ++i) {
        engine::Rect r(float((i % 8) * cell), float((i / 8) * cell), float(cell), float(cell));
        gFrames[cell].push_back(engine::SpriteFrame::createWithTexture(texture, r, false, engine::Vec2::ZERO, r.size));
    }
}

void BM_RenderFrame(benchmark::State& state) {
    if (!gPlatform) {
        state.SkipWithError("no OpenGL ES 3.0 context");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    director->runWithScene(scene.get());
    engine::Random::seed(7);
    std::vector<engine::Sprite*> sprites;
    const auto& frames = gFrames[static_cast<int>(state.range(1))];
    for (int i = 0; i < state.range(0); ++i) {
        engine::Sprite* s = engine::Sprite::createWithSpriteFrame(frames[size_t(i) % frames.size()].get());
        s->setPosition(float(engine::Random::nextInt(0, 1024)), float(engine::Random::nextInt(0, 768)));
        s->setScale(0.5f + float(i % 5) * 0.25f, 0.5f + float(i % 3) * 0.4f);
        s->setRotation(float(i % 360));
        s->setFlippedX(i % 2 == 0);
        s->setOpacity(static_cast<uint8_t>(155 + i % 100));
        scene->addChild(s);
        sprites.push_back(s);
    }
    engine::GlRenderer* renderer = gPlatform->getRenderer();
    unsigned long frame = 0;
    for (auto _ : state) {
        // Everything moves every frame, as in play.
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(float((i + frame) % 360));
        // Whole frames, the empty one included, as a window that was just exposed draws them.
        renderer->invalidateScreen();
        gPlatform->present();
        renderer->finish();
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer->getDrawCalls();
    director->reset();
}
// Args: sprites, frame size in pixels (scaled 0.5 to 1.5 on screen).
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"sprites", "px"})
    ->Args({0, 16})
    ->Args({500, 16})
    ->Args({5000, 16})
    ->Args({5000, 32})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FewMove(benchmark::State& state) {
    if (!gPlatform) {
        state.SkipWithError("no OpenGL ES 3.0 context");
        return;
    }
    engine::GlRenderer* renderer = gPlatform->getRenderer();
    const bool wasRetained = renderer->isRetained(), wasPreserved = renderer->isPreserved();
    // The benchmark reads no pixels back: a frame is drawn on the last one as a preserving swap keeps it.
    renderer->setRetained(state.range(1) != 0, true);
    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    director->runWithScene(scene.get());
    scene->addChild(engine::LayerGradient::create(engine::Color4B(24, 135, 255, 255), engine::Color4B(114, 255, 214, 255)));
    engine::Random::seed(7);
    std::vector<engine::Sprite*> sprites;
    const auto& frames = gFrames[32];
    for (int i = 0; i < 300; ++i) {
        engine::Sprite* s = engine::Sprite::createWithSpriteFrame(frames[size_t(i) % frames.size()].get());
        s->setPosition(float(engine::Random::nextInt(0, 1024)), float(engine::Random::nextInt(0, 768)));
        s->setScale(1.5f + float(i % 4));
        scene->addChild(s);
        sprites.push_back(s);
    }
    const auto moving = static_cast<size_t>(state.range(0));
    unsigned long frame = 0;
    long long redrawn = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < moving; ++i) sprites[i * 37 % sprites.size()]->setPositionX(float((frame * 3 + i * 150) % 1024));
        gPlatform->present();
        renderer->finish();
        redrawn += renderer->frameChanged() ? renderer->getRedrawnPixels() : 0;
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["redrawn_share"] = double(redrawn) / double(std::max<benchmark::IterationCount>(state.iterations(), 1)) / (1024.0 * 768.0);
    director->reset();
    renderer->setRetained(wasRetained, wasPreserved);
}
// Args: sprites that move each frame, retained.
BENCHMARK(BM_FewMove)
    ->ArgNames({"moving", "retained"})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gPlatform = std::make_unique<engine::SdlPlatform>();
    engine::PlatformConfig config;
    config.vsync = false;  // measure the renderer, not the display
    engine::Director::getInstance()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setAnimationInterval(0);
    if (!gPlatform->init(config)) {
        std::fprintf(stderr, "bench_render: no OpenGL ES 3.0 context; nothing measured\n");
        gPlatform.reset();
    } else {
        makeSheet(16);
        makeSheet(32);
        std::printf("renderer: %s\n", gPlatform->getRenderer()->describe().c_str());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gFrames.clear();
    engine::Director::getInstance()->reset();
    if (gPlatform) gPlatform->shutdown();
    gPlatform.reset();
    return 0;
}
