#include "engine/backend/null/NullPlatform.h"

#include "engine/scene/loop/Director.h"

namespace engine {

// The Director outlives every platform: it must never keep a renderer that died with one.
NullPlatform::~NullPlatform() { shutdown(); }

bool NullPlatform::init(const PlatformConfig& config) {
    Director* director = Director::getInstance();
    director->setFrameSize(static_cast<float>(config.width), static_cast<float>(config.height));
    director->setRenderer(&renderer_);
    return true;
}

float NullPlatform::nextFrameDelta() {
    return static_cast<float>(Director::getInstance()->getAnimationInterval());
}

void NullPlatform::present() { Director::getInstance()->drawScene(); }

void NullPlatform::shutdown() {
    // A renderer that someone else has set since init() stays in place.
    if (Director::getInstance()->getRenderer() == &renderer_) Director::getInstance()->setRenderer(nullptr);
}

std::unique_ptr<Platform> createNullPlatform() { return std::make_unique<NullPlatform>(); }

}  // namespace engine
