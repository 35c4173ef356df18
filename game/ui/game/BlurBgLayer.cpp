/*
 * Keeps one grey, darkened still of the scene for the panels to lie on. The single layer sits in a
 * static slot: getInstance makes it on first use, init takes the still at once, and
 * releaseInstance empties the slot and takes the layer off its parent. After a resize the old
 * picture is dropped at once, and a new one is taken from the layer's parent when the frame is
 * over.
 */
#include "game/ui/game/BlurBgLayer.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"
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
    // The local pointer holds the layer through its own removal. The slot is emptied first, so
    // hasInstance already answers false while the clean-up runs.
    engine::RefPtr<BlurBgLayer> layer = std::move(slot);
    slot = nullptr;
    layer->removeFromParentAndCleanup(true);
}

bool BlurBgLayer::hasInstance() { return static_cast<bool>(instanceSlot()); }

bool BlurBgLayer::init() {
    if (!engine::Layer::init()) return false;
    snap(nullptr);
    return true;
}

void BlurBgLayer::relayoutScreen(const engine::Size&, const engine::Size& to) {
    setContentSize(to);
    removeAllChildren();
    // The queued call holds a reference, so the layer outlives a release in between; if it has no
    // parent by then, no still is taken.
    engine::RefPtr<BlurBgLayer> keep(this);
    engine::Director::getInstance()->runAfterFrame([keep] {
        if (keep->getParent()) keep->snap(keep->getParent());
    });
}

void BlurBgLayer::snap(engine::Node* shown) {
    // Several resizes before a frame queue several snaps: each replaces the last.
    removeAllChildren();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int width = static_cast<int>(win.width);
    const int height = static_cast<int>(win.height);
    // This layer and the panels over it stay out of the picture.
    std::vector<engine::Node*> hidden;
    if (shown)
        for (engine::Node* sibling : shown->getChildren())
            if (sibling->isVisible() && (sibling == this || sibling->getLocalZOrder() >= getLocalZOrder())) {
                // Only siblings visible at this moment are hidden and noted, so one that was
                // hidden before stays hidden when the list is shown again.
                sibling->setVisible(false);
                hidden.push_back(sibling);
            }
    // Headless the target draws nothing, but the sprite keeps the screen's size.
    if (engine::RenderTexture* target = engine::RenderTexture::create(width, height)) {
        std::vector<engine::Node*> leftOut;
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : scene->getChildren())
                if (child->getTag() == kNotInStillTag && child->isVisible()) leftOut.push_back(child);
        for (engine::Node* node : leftOut) node->setVisible(false);
        target->beginWithClear(0, 0, 0, 1);
        if (shown) target->visitNode(shown);
        else target->visitRunningScene();
        target->end();
        for (engine::Node* node : leftOut) node->setVisible(true);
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
    for (engine::Node* node : hidden) node->setVisible(true);
    // Added after the picture at the same depth, so it draws over it; alpha 100 of 255 covers
    // about two fifths.
    if (auto* veil = engine::LayerColor::create(engine::Color4B(20, 20, 20, 100), win.width, win.height)) addChild(veil);
}
