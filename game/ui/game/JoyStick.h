#pragma once
#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/world/MoveDir.h"

namespace engine {
class Sprite;
}
class Hero;

// The on-screen stick of the left thumb: it gives the hero its horizontal
// direction. Keys on the desktop steer the same state through setDirection.
class JoyStick : public engine::Node {
public:
    static constexpr float kDeadZone = 5;        // points either side of the centre
    static constexpr float kKnobTravel = 0.4f;   // of the background width
    static constexpr uint8_t kRestOpacity = 140;
    static constexpr uint8_t kHeldOpacity = 255;

    static JoyStick* create();
    bool init() override;

    // point is in the parent's (the play layer's) coordinates.
    void updateDirection(const engine::Vec2& point);
    // The direction a touch at point (the parent's coordinates) gives.
    MoveDir directionAt(const engine::Vec2& point) const;
    // Right or left pushes the knob over; MOVE_NONE leaves the knob where it is.
    void setDirection(MoveDir dir);
    void setOrigin();

    void setHero(Hero* hero);
    Hero* getHero() const { return hero_.get(); }
    MoveDir getDirection() const { return direction_; }
    engine::Sprite* getKnob() const { return knob_; }
    const engine::Size& getBgSize() const { return bgSize_; }

private:
    engine::RefPtr<Hero> hero_;
    MoveDir direction_ = MOVE_NONE;
    engine::Sprite* knob_ = nullptr;  // a child
    engine::Size bgSize_;
};
