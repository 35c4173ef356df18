#pragma once
#include "game/enemies/BaseNpc.h"

// Follows the hero while it is within the track distance and the enemy is
// inside its patrol range; checked once a second.
class TrackNpc : public virtual BaseNpc {
public:
    // Closer than this the enemy stops turning toward the hero.
    static constexpr float kMinTrackGap = 10.0f;

    void launchNpc() override;
    void onSchedule(float dt) override;
    void checkPatrolBorder() override;
    virtual void launchTrackNpc();

    void checkTrack();
    bool isTracking() const { return tracking_; }
    float getTrackDistance() const { return trackDistance_; }

protected:
    bool tracking_ = false;
    float trackDistance_ = 0;
};
