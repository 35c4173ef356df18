// Particle files set counts, rates and sizes: no values may make the emitter
// allocate without bound, spin forever or draw garbage.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/Renderer.h"
#include "engine/scene/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Draws nowhere but checks what it is given.
class CheckingRenderer : public engine::Renderer {
public:
    void beginFrame() override {}
    void endFrame() override {}
    bool isDrawing() const override { return true; }
    void drawQuads(engine::Texture2D*, engine::ShaderProgram*, const engine::BlendFunc&, const engine::Quad* quads,
                   size_t count) override {
        for (size_t i = 0; i < count; ++i) sum += quads[i].tl.x + quads[i].br.v + quads[i].bl.color.a;
    }
    float sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const engine::ValueMap dict = engine::FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data), size);
    engine::ParticleSystem::Config config;
    std::string error;
    if (engine::ParticleSystem::parseConfig(dict, config, error)) {
        config.texture.clear();  // the built-in dot: no file reads per input
        engine::RefPtr<engine::ParticleSystem> system(engine::ParticleSystem::createWithConfig(config));
        if (system) {
            CheckingRenderer renderer;
            system->setPosition(engine::Vec2(100, 50));
            // A second of frames, then a long stall as after a pause.
            for (int i = 0; i < 60; ++i) system->update(1.0f / 60.0f);
            system->draw(&renderer, engine::AffineTransform());
            system->update(5.0f);
            system->draw(&renderer, engine::AffineTransform());
    fuzz::keep(renderer.sum + static_cast<float>(system->getParticleCount()));
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
