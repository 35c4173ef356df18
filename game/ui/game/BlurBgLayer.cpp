/*
 * Renders the running scene once into a texture, greys it and lays a translucent dark layer on
 * top. One instance is shared through a function-local static reference: the first getInstance()
 * takes the picture, and later calls return the same one until releaseInstance() drops it. A fresh
 * picture therefore needs a release first.
 */
#include "game/ui/game/BlurBgLayer.h"

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/framework/QZShaderHelper.h"

namespace {

engine::RefPtr<BlurBgLayer>& instanceSlot() {
    static engine::RefPtr<BlurBgLayer> instance;
    return instance;
}

}  // namespace

BlurBgLayer* BlurBgLayer::getInstance() {
    engine::RefPtr<BlurBgLayer>& slot = instanceSlot();
    if (!slot) slot = engine::makeAutoreleased<BlurBgLayer>();
    return slot.get();
}

void BlurBgLayer::releaseInstance() {
    engine::RefPtr<BlurBgLayer>& slot = instanceSlot();
    if (!slot) return;
    // The slot is emptied before the layer leaves its parent, so hasInstance() is already false
    // during the removal, while this local reference keeps the layer alive until the function
    // ends.
    engine::RefPtr<BlurBgLayer> layer = std::move(slot);
    slot = nullptr;
    layer->removeFromParentAndCleanup(true);
}

bool BlurBgLayer::hasInstance() { return static_cast<bool>(instanceSlot()); }

bool BlurBgLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int width = static_cast<int>(win.width);
    const int height = static_cast<int>(win.height);
    // Headless the target draws nothing, but the sprite keeps the screen's size.
    if (engine::RenderTexture* target = engine::RenderTexture::create(width, height)) {
        // The layer has no parent while init() runs, so it does not appear in its own picture.
        target->beginWithClear(0, 0, 0, 1);
        target->visitRunningScene();
        target->end();
        if (engine::Sprite* picture = engine::Sprite::createWithTexture(target->getTexture())) {
            if (!QZShaderHelper::qzGrayShader(picture)) engine::log("snapshot: the grey shader is missing");
            // The target holds the picture upside down.
            picture->setFlippedY(true);
            picture->setAnchorPoint(engine::Vec2::ZERO);
            picture->setPosition(0, 0);
            addChild(picture, 0, kSnapshotTag);
        }
    } else {
        engine::log("snapshot: no render target of %d x %d", width, height);
    }
    // Added even without a picture, so the play below is still darkened.
    if (auto* veil = engine::LayerColor::create(engine::Color4B(20, 20, 20, 100), win.width, win.height)) addChild(veil);
    return true;
}
