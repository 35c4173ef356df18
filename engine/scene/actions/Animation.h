#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/actions/ActionInterval.h"

namespace engine {

// A frame animation: sprite frames shown one after another, each for
// delayPerUnit seconds, `loops` times.
class Animation : public Ref {
public:
    // nullptr when frames is empty or holds a null frame.
    [[nodiscard]] static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    const RefVector<SpriteFrame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Put the sprite's frame back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    // One pass over all frames.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

private:
    RefVector<SpriteFrame> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Named animations for the process.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll();

private:
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

// Plays an Animation on a Sprite; the frame changes only when its index does.
class Animate : public ActionInterval {
public:
    [[nodiscard]] static Animate* create(Animation* animation);
    Animation* getAnimation() const { return animation_.get(); }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    int lastIndex_ = -1;
};

}  // namespace engine
