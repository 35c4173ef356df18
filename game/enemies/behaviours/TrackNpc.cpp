#include "game/enemies/behaviours/TrackNpc.h"

#include <cmath>

#include "engine/runtime/Actions.h"
#include "game/enemies/NpcTable.h"
#include "game/hero/Hero.h"

namespace {
constexpr float kTrackCheckInterval = 1.0f;
}  // namespace

void TrackNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchTrackNpc();
}

void TrackNpc::launchTrackNpc() {
    if (tableRow < 0) return;
    trackDistance = npctable::getTrackDistance(tableRow) * cellWidth();
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kTrackCheckInterval), engine::CallFunc::create([this] { checkTrack(); }))));
}

void TrackNpc::checkTrack() {
    const float x = getPositionX();
    const float y = getPositionY();
    bool outside = false;
    if (horSpeed != 0) {
        outside = x <= origin.x - firstRange || x >= origin.x + secondRange;
    } else if (verSpeed != 0) {
        outside = y >= origin.y + firstRange || y <= origin.y - secondRange;
    }
    if (outside) {
        tracking = false;
        return;
    }
    Hero* hero = currentHero();
    if (!hero) {
        tracking = false;
        return;
    }
    const float gap = std::fabs(x - hero->getPositionX());
    tracking = gap >= kMinTrackGap && gap <= trackDistance;
}

void TrackNpc::onSchedule(float dt) {
    if (tracking) {
        if (Hero* hero = currentHero()) {
            const float speed = std::fabs(horSpeed);
            horSpeed = getPositionX() >= hero->getPositionX() ? -speed : speed;
        }
    }
    BaseNpc::onSchedule(dt);
}

void TrackNpc::checkPatrolBorder() {
    if (tracking) return;
    if (horSpeed != 0) {
        if (getPositionX() <= origin.x - firstRange) horSpeed = std::fabs(horSpeed);
        if (getPositionX() >= origin.x + secondRange) horSpeed = -std::fabs(horSpeed);
    } else if (verSpeed != 0) {
        if (getPositionY() >= origin.y + firstRange) verSpeed = -std::fabs(verSpeed);
        if (getPositionY() <= origin.y - secondRange) verSpeed = std::fabs(verSpeed);
    }
}
