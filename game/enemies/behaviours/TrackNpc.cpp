/*
 * Turns a patrolling enemy toward the hero while he is near. A repeating action calls checkTrack
 * once a second to decide tracking_; onSchedule then steers by it before each base update, and
 * checkPatrolBorder leaves the direction alone while it is set.
 */
#include "game/enemies/behaviours/TrackNpc.h"

#include <cmath>

#include "engine/scene/actions/Actions.h"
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
    if (tableRow_ < 0) return;
    // The table holds cells, so the distance is converted to the units of positions.
    trackDistance_ = npctable::getTrackDistance(tableRow_) * cellWidth();
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kTrackCheckInterval), engine::CallFunc::create([this] { checkTrack(); }))));
}

void TrackNpc::checkTrack() {
    const float x = getPositionX();
    const float y = getPositionY();
    bool outside = false;
    if (horSpeed_ != 0) {
        outside = x <= origin_.x - firstRange_ || x >= origin_.x + secondRange_;
    } else if (verSpeed_ != 0) {
        // For vertical movers the first range lies above the origin and the second below; for
        // horizontal ones the first lies to the left.
        outside = y >= origin_.y + firstRange_ || y <= origin_.y - secondRange_;
    }
    if (outside) {
        tracking_ = false;
        return;
    }
    Hero* hero = currentHero();
    if (!hero) {
        tracking_ = false;
        return;
    }
    const float gap = std::fabs(x - hero->getPositionX());
    // Only the horizontal gap counts. With a track distance of 240, gaps of 10 and 240 track,
    // while 9 and 241 do not.
    tracking_ = gap >= kMinTrackGap && gap <= trackDistance_;
}

void TrackNpc::onSchedule(float dt) {
    if (tracking_) {
        if (Hero* hero = currentHero()) {
            const float speed = std::fabs(horSpeed_);
            horSpeed_ = getPositionX() >= hero->getPositionX() ? -speed : speed;
        }
    }
    BaseNpc::onSchedule(dt);
}

void TrackNpc::checkPatrolBorder() {
    // A tracking enemy may cross a border; the next checkTrack finds it outside and clears the
    // flag, and the turns below bring it back.
    if (tracking_) return;
    if (horSpeed_ != 0) {
        if (getPositionX() <= origin_.x - firstRange_) horSpeed_ = std::fabs(horSpeed_);
        if (getPositionX() >= origin_.x + secondRange_) horSpeed_ = -std::fabs(horSpeed_);
    } else if (verSpeed_ != 0) {
        if (getPositionY() >= origin_.y + firstRange_) verSpeed_ = -std::fabs(verSpeed_);
        if (getPositionY() <= origin_.y - secondRange_) verSpeed_ = std::fabs(verSpeed_);
    }
}
