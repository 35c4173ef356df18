/*
 * Builds images that survive missing art, shrinks captions to fit, and makes movement and pulses
 * that advance in steps. The pixel helpers read the Director's horizontal scale on each call, so
 * their results hold for the scale of that moment.
 */
#include "game/ui/front/FrontUi.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/ActionEase.h"
#include "engine/scene/actions/ActionInterval.h"
#include "engine/scene/loop/Director.h"

namespace frontui {

engine::Node* createNineSlice(const std::string& image, const engine::Size& size) {
    engine::Node* node = engine::Scale9Sprite::create(image);
    if (!node) {
        engine::log("front ui: image %s is missing", image.c_str());
        node = engine::Node::create();
    }
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setContentSize(size);
    return node;
}

engine::Sprite* createFrameSprite(const std::string& frame) {
    // A missing frame shows the placeholder box, logged once by the frame cache.
    return engine::Sprite::createWithSpriteFrameNameOrPlaceholder(frame);
}

void fitWidth(engine::Node* label, float maxWidth) {
    if (!label || maxWidth <= 0) return;
    const float width = label->getContentSize().width;
    // Only shrinks: a 300 wide label with 240 allowed gets scale 0.8, while a narrower one keeps
    // the scale it has.
    if (width > maxWidth) label->setScale(maxWidth / width);
}

void fitCaptions(engine::Node* button, float maxWidth) {
    if (!button) return;
    for (engine::Node* child : button->getChildren())
        if (dynamic_cast<engine::Label*>(child)) fitWidth(child, maxWidth);
}

namespace {

float windowPixelsPerPoint() {
    const float scale = engine::Director::getInstance()->getScaleX();
    // Keeps the divisions below from dividing by zero before a scale is set.
    return scale > 0 ? scale : 1.0f;
}

}  // namespace

// At scale 2, 10.3 becomes 20.6 pixels, rounds to 21 and returns 10.5.
float onWindowPixel(float x) {
    const float scale = windowPixelsPerPoint();
    return std::round(x * scale) / scale;
}

// Takes one step for each window pixel covered: a dx of -10 at scale 1.5 makes 15 steps.
engine::ActionInterval* pixelDrift(float seconds, float dx) {
    const float pixels = std::round(std::fabs(dx) * windowPixelsPerPoint());
    return engine::EaseSteps::create(engine::MoveBy::create(seconds, engine::Vec2(onWindowPixel(dx), 0)),
                                     static_cast<int>(pixels));
}

engine::ActionInterval* steppedPulse(engine::ActionInterval* action) {
    if (!action) return nullptr;
    // The step count grows with the duration, so long and short pulses step at the same rate.
    return engine::EaseSteps::create(action, static_cast<int>(std::lround(action->getDuration() * kPulseStepsPerSecond)));
}

}  // namespace frontui
