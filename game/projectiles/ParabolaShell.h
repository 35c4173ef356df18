#pragma once
#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/projectiles/ShellType.h"
#include "game/world/ParabolaMoveEntity.h"

// A shell thrown on a ballistic arc by enemies and bosses; it bounces off
// blocks and hurts only the hero. The map panel removes it once finished.
// Its node keeps the anchor (0, 0); the picture is centred on the position.
class ParabolaShell : public ParabolaMoveEntity {
public:
    // dir is MOVE_RIGHT or MOVE_LEFT, the side it is thrown to; nullptr for an unknown type.
    [[nodiscard]] static ParabolaShell* create(ShellType type, MoveDir dir);

    virtual bool initWithType(ShellType type, MoveDir dir);
    // Hit the hero.
    virtual void shellBoom();
    virtual void shellDisappear();
    virtual ShellType getShellType() const { return shellType_; }

    GridCell moveSchedule(float dt) override;
    void dealOutofScreen() override { shellDisappear(); }

    bool isFinished() const { return finished_; }
    engine::Sprite* getPicture() const { return picture_.get(); }

protected:
    // The picture child from a frame (empty when unknown).
    engine::Sprite* setPicture(const std::string& frameName);
    // Past either side of the window (the parent is the scrolling map).
    bool isOffScreenSideways() const;

    ShellType shellType_ = SHELL_THROWN;
    engine::RefPtr<engine::Sprite> picture_;
    bool finished_ = false;
};
