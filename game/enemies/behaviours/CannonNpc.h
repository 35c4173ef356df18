#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "game/enemies/BaseNpc.h"
#include "game/projectiles/ShellType.h"

// A fixed, solid obstacle: it never moves or animates by itself, pushes the
// hero out of its box and, once launched as a cannon, owns its grid cell as a
// static block until it is destroyed.
class CannonNpc : public virtual BaseNpc {
public:
    // The shot of a cannon class.
    struct Shot {
        int frames;            // of the shooting animation
        float frameTime;
        float delay;           // from the start of the animation to the shot
        ShellType type;
        float heightOffset;    // of the shot from the centre, in box heights
        int zLevel;            // added to the cannon's z when relativeZ, else the z itself
        bool relativeZ;
    };

    ~CannonNpc() override;

    void onSchedule(float) override {}
    int checkCollisionHero(float dx, float dy) override;
    void playMoveAnim() override {}
    virtual void launchCannonNpc();

    bool ownsGridCell() const { return ownsCell_; }

protected:
    // After the shooter's launch: faces right when placed so, grows the box to
    // heightFactor of its height and takes its grid cell.
    void standAsCannon(float heightFactor);
    // The shooting animation on the picture, then the rest frame; the shot after
    // the shot delay, through fire.
    void playShotAnim(const Shot& shot, std::function<void()> fire);
    // A bullet of the shot's type, aimed the way the cannon faces.
    void fireShot(const Shot& shot);

private:
    bool ownsCell_ = false;
    int cellX_ = 0;
    int cellY_ = 0;
};
