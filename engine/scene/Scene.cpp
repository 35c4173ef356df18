/*
 * Sizes scenes and layers to the Director's visible area and lets a scene adapt when that area
 * changes. layoutSize_ remembers the size last laid out for, which layOutFor() uses as the
 * starting point of the next relayout.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/loop/Director.h"

namespace engine {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    Director::getInstance()->applyPendingFrameSize();  // laid out for the window as it is now
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    layoutSize_ = getContentSize();
    return true;
}

void Scene::layOutFor(const Size& to) {
    // Empty sizes are refused, so a later relayout never starts from one given here.
    if (to.width <= 0 || to.height <= 0 || (layoutSize_.width == to.width && layoutSize_.height == to.height)) return;
    const Size from = layoutSize_;
    layoutSize_ = to;
    // Without a usable earlier size there is nothing to convert from, so only the scene's own size
    // is set.
    if (from.width > 0 && from.height > 0) relayoutScreen(from, to);
    else setContentSize(to);
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
