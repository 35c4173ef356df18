#include "game/world/EntityArt.h"

#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/framework/QZAnimationManager.h"

namespace entityart {

engine::Sprite* pictureOf(const std::string& frameName) {
    // A missing frame shows the placeholder box, logged once by the frame cache.
    return engine::Sprite::createWithSpriteFrameNameOrPlaceholder(frameName);
}

bool showFrame(engine::Sprite* sprite, const std::string& frameName) {
    return sprite && sprite->setSpriteFrame(frameName);
}

namespace {

bool matches(const engine::Animation* animation, int frames, float delay) {
    return animation->getFrames().size() == static_cast<size_t>(frames) && animation->getDelayPerUnit() == delay;
}

// The same numbered frames, outside the cache.
engine::Animation* uncached(const std::string& name, int frames, float delay) {
    auto* frameCache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> list;
    for (int i = 0; i < frames; ++i) {
        engine::SpriteFrame* frame = frameCache->getSpriteFrameByName(name + "_" + std::to_string(i) + ".png");
        if (!frame) return nullptr;
        list.push_back(frame);
    }
    return engine::Animation::createWithSpriteFrames(list, delay, 1);
}

}  // namespace

engine::Animation* animationOf(const std::string& name, int frames, float delay) {
    if (name.empty() || frames <= 0) return nullptr;
    engine::Animation* cached = QZAnimationManager::getInstance()->getAnimationByName(name.c_str(), frames, delay);
    if (!cached || matches(cached, frames, delay)) return cached;
    // Some pictures serve two animations of one name (an enemy's move loop and
    // its bite or hop, at other counts or speeds): the cache keeps the first,
    // the other gets its own frames and timing.
    return uncached(name, frames, delay);
}

engine::ActionInterval* animateOnce(const std::string& name, int frames, float delay) {
    engine::Animation* animation = animationOf(name, frames, delay);
    return animation ? engine::Animate::create(animation) : nullptr;
}

engine::Action* animateForever(const std::string& name, int frames, float delay) {
    engine::ActionInterval* once = animateOnce(name, frames, delay);
    return once ? engine::RepeatForever::create(once) : nullptr;
}

}  // namespace entityart
