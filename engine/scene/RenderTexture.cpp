/*
 * Draws nodes into an offscreen texture and shows the result through a child sprite. begin()
 * pushes the texture as the renderer's target, visits and clears then land in it, and end() pops
 * it; begun_ ties these together, so a visit outside the pair does nothing. Reading back goes
 * through newImage(), which saveToFile() builds on, and saveRunningScene() runs the whole sequence
 * on a temporary target.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/resources/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) { return makeAutoreleased<RenderTexture>(width, height); }

bool RenderTexture::init(int width, int height) {
    texture_ = Texture2D::createRenderTarget(width, height);
    if (!texture_) {
        log("RenderTexture: bad size %d x %d", width, height);
        return false;
    }
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) return false;
    // The target's first row is its bottom row.
    sprite_->setFlippedY(true);
    // Drawing with alpha onto a transparent target leaves colours already multiplied by their
    // alpha; multiplying again would darken soft edges.
    sprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    setContentSize(texture_->getContentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The sprite is anchored at its centre, so half the size makes it fill the node: (100, 50) for
    // 200 x 100.
    sprite_->setPosition(width / 2.0f, height / 2.0f);
    addChild(sprite_.get());
    return true;
}

void RenderTexture::begin() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    // A second begin() before end() is ignored rather than nested, so one push always meets one
    // pop.
    if (!renderer || begun_) return;
    renderer->pushRenderTarget(texture_.get());
    begun_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (begun_) Director::getInstance()->getRenderer()->clear(Color4F(r, g, b, a));
}

void RenderTexture::visitNode(Node* node) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !node || !begun_) return;
    node->visit(renderer, AffineTransform::identity(), true);
}

void RenderTexture::visitRunningScene() {
    Scene* scene = Director::getInstance()->getRunningScene();
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !scene || !begun_) return;
    // A renderer that draws nothing has nothing to walk for: the frame sorts the tree.
    if (!renderer->isDrawing()) return;
    // Map the visible area onto the target, whatever its size.
    Size win = Director::getInstance()->getWinSize();
    AffineTransform t;
    // Each axis scales by itself: a 960 x 640 window on a 480 x 480 target gives 0.5 and 0.75, so
    // another aspect ratio stretches the picture.
    t.a = texture_->getPixelsWide() / win.width;
    t.d = texture_->getPixelsHigh() / win.height;
    scene->visit(renderer, t, true);
}

void RenderTexture::end() {
    if (!begun_) return;
    begun_ = false;
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Inside an open begin() the target stays open afterwards; otherwise it is opened just for
    // this clear.
    bool wasBegun = begun_;
    if (!wasBegun) begin();
    if (begun_) Director::getInstance()->getRenderer()->clear(Color4F(r, g, b, a));
    if (!wasBegun) end();
}

Image RenderTexture::newImage() {
    Image image;
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->readRenderTarget(texture_.get(), image);
    return image;
}

bool RenderTexture::saveRunningScene(int width, int height, const std::string& path) {
    RefPtr<RenderTexture> target(create(width, height));
    if (!target) return false;
    target->beginWithClear(0, 0, 0, 1);
    target->visitRunningScene();
    target->end();
    return target->saveToFile(path);
}

bool RenderTexture::saveToFile(const std::string& path) {
    Image image = newImage();
    // Without a renderer newImage() returns its image untouched, which ends up here as a failure.
    if (image.empty()) {
        log("RenderTexture: nothing drawn to save as \"%s\"", path.c_str());
        return false;
    }
    return image.saveToFile(path);
}

}  // namespace engine
