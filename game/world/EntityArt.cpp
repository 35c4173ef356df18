#include "game/world/EntityArt.h"

#include <vector>

#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace entityart {

engine::Sprite* pictureOf(const std::string& frameName) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    return engine::Sprite::create();
}

bool showFrame(engine::Sprite* sprite, const std::string& frameName) {
    return sprite && sprite->setSpriteFrame(frameName);
}

engine::ActionInterval* animateOnce(const std::string& name, int frames, float delay) {
    if (name.empty() || frames <= 0) return nullptr;
    std::vector<engine::RefPtr<engine::SpriteFrame>> pictures;
    for (int i = 0; i < frames; ++i) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name + "_" + std::to_string(i) + ".png");
        if (!frame) return nullptr;
        pictures.emplace_back(frame);
    }
    // Frame i shows from i x delay on; the whole run lasts frames x delay.
    std::vector<engine::FiniteTimeAction*> steps;
    for (const auto& frame : pictures) {
        engine::RefPtr<engine::SpriteFrame> held = frame;
        steps.push_back(engine::CallFuncN::create([held](engine::Node* node) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setSpriteFrame(held.get());
        }));
        steps.push_back(engine::DelayTime::create(delay));
    }
    return engine::Sequence::create(steps);
}

engine::Action* animateForever(const std::string& name, int frames, float delay) {
    engine::ActionInterval* once = animateOnce(name, frames, delay);
    return once ? engine::RepeatForever::create(once) : nullptr;
}

}  // namespace entityart
