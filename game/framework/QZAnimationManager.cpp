#include "game/framework/QZAnimationManager.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/actions/Animation.h"

namespace {

std::unique_ptr<QZAnimationManager>& instance() {
    static std::unique_ptr<QZAnimationManager> manager;
    return manager;
}

}  // namespace

QZAnimationManager* QZAnimationManager::getInstance() {
    auto& manager = instance();
    if (!manager) manager.reset(new QZAnimationManager());
    return manager.get();
}

void QZAnimationManager::releaseInstance() { instance().reset(); }

engine::Animation* QZAnimationManager::getAnimationByName(const char* name, int frames, float delay) {
    if (!name || !*name) return nullptr;
    auto* cache = engine::AnimationCache::getInstance();
    // The first request of a name decides its frames and timing.
    if (engine::Animation* cached = cache->getAnimation(name)) return cached;
    if (frames <= 0) return nullptr;

    auto* frameCache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> list;
    list.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        engine::SpriteFrame* frame = frameCache->getSpriteFrameByName(std::string(name) + "_" + std::to_string(i) + ".png");
        // A missing frame (its sheet not loaded yet) is not cached, so a later
        // request, once the sheet is in, still gets the whole animation.
        if (!frame) return nullptr;
        list.push_back(frame);
    }
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(list, delay, 1);
    if (animation) cache->addAnimation(animation, name);
    return animation;
}
