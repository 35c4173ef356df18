/*
 * Builds frame animations, keeps them by name and plays them on sprites. An Animate shares the
 * Animation it was made from, and each update turns the action's progress into a loop and a frame
 * index. It has to be started before it is updated or stopped, because starting forgets the last
 * position shown and notes the frame that stop() may put back.
 */
#include "engine/scene/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    if (frames.empty()) return nullptr;
    for (SpriteFrame* frame : frames)
        if (!frame) return nullptr;
    return makeAutoreleasedWith<Animation>([&](Animation* animation) {
        for (SpriteFrame* frame : frames) animation->frames_.pushBack(frame);
        // A negative or NaN delay becomes 0, which makes the whole duration 0.
        animation->delayPerUnit_ = delayPerUnit > 0 ? delayPerUnit : 0;
        animation->loops_ = loops;
        return true;
    });
}

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache cache;
    return &cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // A name already in use gets the new animation; a null animation leaves the old entry alone.
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAll() { animations_.clear(); }

Animate* Animate::create(Animation* animation) {
    if (!animation || animation->getFrames().empty()) return nullptr;
    return makeAutoreleasedWith<Animate>([&](Animate* animate) {
        animate->animation_ = animation;
        // The length is fixed here: 4 frames of 0.1 s in 2 loops take 0.8 s, and 0 loops count as
        // one. update() reads the loops afresh, so a later setLoops() changes the pace, not the
        // length.
        animate->initWithDuration(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops())));
        return true;
    });
}

Animate* Animate::clone() const { return Animate::create(animation_.get()); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(animation_->getFrames().begin(), animation_->getFrames().end());
    std::reverse(frames.begin(), frames.end());
    Animation* reversed = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No key is negative one, so the first update sets a frame even at position 0.
    lastIndex_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::stop() {
    if (animation_->getRestoreOriginalFrame() && originalFrame_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(originalFrame_.get());
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const size_t count = animation_->getFrames().size();
    const unsigned loops = std::max(1u, animation_->getLoops());
    // Position within the current loop; the last frame holds at t = 1.
    double scaled = static_cast<double>(t) * loops;
    double inLoop = scaled - std::floor(scaled);
    if (t >= 1.0f) inLoop = 1.0;
    // The small addend absorbs rounding: with 10 frames and one loop, 0.7f gives about 6.9999999,
    // which would otherwise show frame 6 instead of 7.
    int index = static_cast<int>(inLoop * static_cast<double>(count) + 1e-6);
    index = std::clamp(index, 0, static_cast<int>(count) - 1);
    int loopIndex = static_cast<int>(std::min(scaled, static_cast<double>(loops) - 1e-9));
    // Numbers the frames across loops: with 4 frames and 2 loops, t = 0.625 is loop 1, frame 1, so
    // key 5.
    int key = loopIndex * static_cast<int>(count) + index;
    if (key == lastIndex_) return;
    lastIndex_ = key;
    sprite->setSpriteFrame(animation_->getFrames()[static_cast<size_t>(index)]);
}

}  // namespace engine
