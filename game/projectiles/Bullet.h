#pragma once
#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/projectiles/ShellType.h"

// A projectile flying in a straight line with one picture. The map panel moves
// it every frame, asks it about hits and removes it once it is removable.
class Bullet : public engine::Node {
public:
    // nullptr for an unknown type.
    [[nodiscard]] static Bullet* create(ShellType type, float angle);

    virtual bool initWithType(ShellType type, float angle);
    // One step of flight.
    virtual void onSchedule(float dt);
    // Does the bullet hit this box? The base tests its position alone.
    virtual bool checkHitRect(const engine::Rect& rect);
    // The point tested against blocks.
    virtual engine::Vec2 getWarhead();
    // Bursts on a hit; a delay above 0 asks for the hit to land that much later.
    virtual float bulletBoom();
    // Vanishes without a burst.
    virtual void bulletDisappear();
    // The box checkHitRect tests (a point for the base class). The map panel
    // offers a shot only the targets near it, so every hit must lie in it.
    virtual engine::Rect getHitBox() const;

    // Left the window sideways (the parent is the scrolling map) or the map's height.
    bool checkOutScreen() const;
    int getGridX() const;
    int getGridY() const;
    bool isCanRemove() const { return removable_; }

    ShellType getShellType() const { return shellType_; }
    float getAngle() const { return angle_; }
    engine::Vec2 getVelocity() const { return engine::Vec2(velocityX_, velocityY_); }
    engine::Sprite* getPicture() const { return picture_.get(); }

protected:
    // Type, angle and velocity at the type's speed; removable cleared.
    void setFlight(ShellType type, float angle, float speed);
    // The picture child from a frame (empty when unknown).
    engine::Sprite* setPicture(const std::string& frameName);
    // The box of that size centred on the position.
    engine::Rect centredBox(const engine::Size& size) const;

    ShellType shellType_ = SHELL_WUKONG;
    float angle_ = 0;
    float velocityX_ = 0;
    float velocityY_ = 0;
    engine::RefPtr<engine::Sprite> picture_;
    bool removable_ = false;
};
