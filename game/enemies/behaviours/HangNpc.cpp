/*
 * Keeps a thread drawn between a hanging enemy and its origin_, redrawn each active tick after the
 * base class has run its own update, and removed before the base class handles death.
 */
#include "game/enemies/behaviours/HangNpc.h"

#include "engine/scene/DrawNode.h"

namespace {
constexpr float kThreadBorder = 1.0f;
const engine::Color4F kThreadColor(1, 1, 1, 1);
}  // namespace

void HangNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchHangNpc();
}

void HangNpc::launchHangNpc() {
    // A repeated launch replaces the old thread instead of adding a second.
    if (thread_) thread_->removeFromParent();
    thread_ = engine::DrawNode::create();
    addChild(thread_.get());
}

void HangNpc::onSchedule(float dt) {
    BaseNpc::onSchedule(dt);
    scheduleHang();
}

void HangNpc::scheduleHang() {
    if (npcState_ != kStateActive || !thread_) return;
    thread_->clear();
    const float p = origin_.x - getPositionX();
    const float q = origin_.y - getPositionY() + getContentSize().height / 2;
    // Coordinates are relative to the enemy; the doubled end points flatten the polygon into a
    // line.
    const engine::Vec2 points[4] = {{0, 0}, {0, 0}, {p, q}, {p, q}};
    thread_->drawPolygon(points, 4, kThreadColor, kThreadBorder, kThreadColor);
}

void HangNpc::die(int kind) {
    if (thread_) {
        thread_->removeFromParent();
        thread_ = nullptr;
    }
    BaseNpc::die(kind);
}
