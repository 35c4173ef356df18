// Armature files drive bone counts, keyframes and movement timing: no file may
// make the loader or a playing armature read out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/resources/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Armature.h"
#include "fuzz/FuzzSupport.h"

namespace {
// Reports that a frame is in progress so that draw code can run with no window; only the frame
// calls are overridden here.
class DrawingRenderer : public engine::Renderer {
public:
    void beginFrame() override {}
    void endFrame() override {}
    bool isDrawing() const override { return true; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    // The manager reads only from a path; the seeds' picture sits beside it.
    static const std::string file = [] {
        fuzz::writeTinyPng(fuzz::scratchDir() + "body.png", 16, 16);
        return fuzz::scratchDir() + "fuzz.ExportJson";
    }();
    // The path is made once per process, but its content is replaced for each input.
    fuzz::writeFile(file, data, size);
    engine::ArmatureDataManager* manager = engine::ArmatureDataManager::getInstance();
    if (manager->addArmatureFileInfo(file)) {
        std::vector<std::string> names;
        std::vector<engine::RefPtr<engine::ArmatureData>> parsed;
        std::vector<std::string> images;
        std::string error;
        // The load above returns no list of what it found, so the same bytes are parsed again for
        // the names and bones used below.
        engine::ArmatureDataManager::parse(std::string(reinterpret_cast<const char*>(data), size), "", parsed, images, error);
        for (const auto& a : parsed) {
            engine::RefPtr<engine::Armature> armature(engine::Armature::create(a->name));
            if (!armature) continue;
            engine::ArmatureAnimation* animation = armature->getAnimation();
            // The movement count comes from the input, so the cap of 8 bounds the time one input
            // can take.
            for (int m = 0; m < animation->getMovementCount() && m < 8; ++m) {
                animation->playWithIndex(m);
                for (int i = 0; i < 20; ++i) armature->update(1.0f / 60.0f);
                // After 20 small steps (a third of a second), one step of 3 seconds makes the
                // animation cross many frames at once.
                armature->update(3.0f);
                for (const engine::BoneData& bone : a->bones) (void)armature->getBoneDisplay(bone.name);
                DrawingRenderer renderer;
                armature->draw(&renderer, engine::AffineTransform());
            }
            // Runs even when the movement count is 0, so index 0 may name no movement.
            animation->playWithIndex(0, 5, 1);
            armature->update(1.0f / 30.0f);
        }
        manager->removeArmatureFileInfo(file);
    }
    // These singletons outlive the call: emptying them, also after a failed load, keeps one input
    // from affecting the next.
    engine::ArmatureDataManager::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
