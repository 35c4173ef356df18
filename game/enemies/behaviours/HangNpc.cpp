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
    if (thread) thread->removeFromParent();
    thread = engine::DrawNode::create();
    addChild(thread.get());
}

void HangNpc::onSchedule(float dt) {
    BaseNpc::onSchedule(dt);
    scheduleHang();
}

void HangNpc::scheduleHang() {
    if (npcState != kStateActive || !thread) return;
    thread->clear();
    const float p = origin.x - getPositionX();
    const float q = origin.y - getPositionY() + getContentSize().height / 2;
    const engine::Vec2 points[4] = {{0, 0}, {0, 0}, {p, q}, {p, q}};
    thread->drawPolygon(points, 4, kThreadColor, kThreadBorder, kThreadColor);
}

void HangNpc::die(int kind) {
    if (thread) {
        thread->removeFromParent();
        thread = nullptr;
    }
    BaseNpc::die(kind);
}
