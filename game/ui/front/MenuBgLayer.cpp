/*
 * Builds the menu's sky and keeps its clouds moving. init places each cloud near a base point and
 * sends it off the left edge; the callback at the end of that drift is adjustCloud, which starts a
 * crossing ending in the same callback, so the motion renews itself. A missing picture is logged
 * and left out, and the rest still shows.
 */
#include "game/ui/front/MenuBgLayer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"
#include "game/ui/front/BeatAction.h"
#include "game/ui/front/FrontUi.h"

namespace {

constexpr engine::Color4B kSkyTop(24, 135, 255, 255);
constexpr engine::Color4B kSkyBottom(114, 255, 214, 255);
// Base points of the clouds, as fractions of the window.
constexpr float kCloudBase[MenuBgLayer::kCloudCount][2] = {{0.35f, 0.6f}, {0.35f, 0.8f}, {0.65f, 0.6f}, {0.65f, 0.8f}};
constexpr float kFirstCrossing = 20.0f;  // seconds, plus up to as much again at random
constexpr float kCrossing = 40.0f;

}  // namespace

bool MenuBgLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    if (auto* sky = engine::LayerGradient::create(kSkyTop, kSkyBottom)) addChild(sky);
    if (auto* rainbow = engine::Sprite::create(kRainbow)) {
        rainbow->setPosition(W / 2, H / 2);
        addChild(rainbow);
    } else {
        engine::log("MenuBgLayer: %s is missing", kRainbow);
    }

    for (int k = 0; k < kCloudCount; ++k) {
        const std::string file = "imgs/cloud_" + std::to_string(k + 1) + ".png";
        engine::Sprite* cloud = engine::Sprite::create(file);
        if (!cloud) {
            engine::log("MenuBgLayer: %s is missing", file.c_str());
            continue;
        }
        // Anchored at the top left, so x is the cloud's left edge; the drift lengths below rely on
        // that.
        cloud->setAnchorPoint(engine::Vec2(0, 1));
        // Moves the base point by up to a fifth of the width either way: in a window 1000 wide, a
        // random 0.25 gives 200 - 100 = 100.
        const int jx = static_cast<int>(0.2f * W - 0.4f * W * engine::Random::next01());
        const int jy = static_cast<int>(0.1f * H - 0.2f * H * engine::Random::next01());
        cloud->setPosition(frontui::onWindowPixel(W * kCloudBase[k][0] + static_cast<float>(jx)),
                           frontui::onWindowPixel(H * kCloudBase[k][1] + static_cast<float>(jy)));
        addChild(cloud);
        clouds_.pushBack(cloud);
        const float width = cloud->getContentSize().width;
        const float seconds = kFirstCrossing + kFirstCrossing * engine::Random::next01();
        // The drift ends with the right edge at 0: a cloud 200 wide at x 350 moves by -550 to x
        // -200, just out of view.
        cloud->runAction(BeatAction::create(engine::Sequence::create(
            frontui::pixelDrift(seconds, -(width + cloud->getPositionX())),
            engine::CallFuncN::create([this](engine::Node* node) { adjustCloud(node); }))));
    }
    return true;
}

void MenuBgLayer::adjustCloud(engine::Node* cloud) {
    if (!cloud) return;
    const float W = engine::Director::getInstance()->getWinSize().width;
    const float width = cloud->getContentSize().width;
    cloud->stopAllActions();
    // In a window 1000 wide, a cloud of 200 restarts at 1200 and drifts by -1400 to -200, so
    // neither the jump nor the restart is seen.
    cloud->setPositionX(frontui::onWindowPixel(W + width));
    // Gives 40 to 80 seconds, twice the first drift's range, as the way is now the whole window.
    const float seconds = kCrossing + kCrossing * engine::Random::next01();
    cloud->runAction(BeatAction::create(engine::Sequence::create(
        frontui::pixelDrift(seconds, -(2 * width + W)),
        engine::CallFuncN::create([this](engine::Node* node) { adjustCloud(node); }))));
}
