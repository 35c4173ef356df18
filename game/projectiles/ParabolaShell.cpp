/*
 * Runs a thrown shell: the inherited step moves it, and this class adds the picture, its facing
 * and the conditions that end the flight. Every ending sets finished_, whether by a hit, by
 * leaving the window or by running out of motion. From then on moveSchedule returns an empty cell
 * and moves nothing.
 */
#include "game/projectiles/ParabolaShell.h"


#include "engine/scene/loop/Director.h"
#include "game/level/GameMapHandler.h"
#include "game/world/EntityArt.h"

ParabolaShell* ParabolaShell::create(ShellType type, MoveDir dir) {
    return engine::makeAutoreleasedWith<ParabolaShell>([&](ParabolaShell* shell) { return shell->initWithType(type, dir); });
}

engine::Sprite* ParabolaShell::setPicture(const std::string& frameName) {
    if (picture_) picture_->removeFromParent();
    picture_ = entityart::pictureOf(frameName);
    addChild(picture_.get());
    return picture_.get();
}

// No speed is set here. A step that leaves horSpeed_ at 0 finishes the shell, so the throw has to
// supply a sideways speed before the shell is stepped.
bool ParabolaShell::initWithType(ShellType type, MoveDir dir) {
    const ShellTypeInfo* info = getShellTypeInfo(type);
    if (!info || !ParabolaMoveEntity::init()) return false;
    shellType_ = type;
    finished_ = false;
    setPicture(std::string(info->baseName) + "_0.png");
    if (info->frames > 0) {
        if (engine::Action* loop = entityart::animateForever(info->baseName, info->frames, 0.1f))
            picture_->runAction(loop);
    }
    picture_->setScale(info->scale);
    if (dir == MOVE_RIGHT || dir == MOVE_LEFT) {
        // A thin upright box.
        setContentSize(engine::Size(1, 0.75f * picture_->getContentSize().height));
        if (dir == MOVE_LEFT) picture_->setRotation(180);
    }
    return true;
}

void ParabolaShell::shellBoom() { finished_ = true; }

void ParabolaShell::shellDisappear() { finished_ = true; }

// This tests nextX_ and not the node's position. With the parent at -300, a nextX_ of 250 is at
// -50 in the window and therefore out.
bool ParabolaShell::isOffScreenSideways() const {
    const float x = (getParent() ? getParent()->getPositionX() : 0.0f) + nextX_;
    return x < 0 || x > GameMapHandler::getInstance()->getViewSize().width;
}

GridCell ParabolaShell::moveSchedule(float dt) {
    if (finished_) return GridCell();
    const GridCell hit = ParabolaMoveEntity::moveSchedule(dt);
    // Bounces died away, or drag used up the throw.
    if (verDir_ == MOVE_NONE || horSpeed_ == 0) shellDisappear();
    if (isOffScreenSideways()) shellDisappear();
    // The sign is read after the step, so the picture turns round as soon as a bounce has reversed
    // the flight.
    if (horSpeed_ > 0)
        picture_->setRotation(0);
    else if (horSpeed_ < 0)
        picture_->setRotation(180);
    // The cell is returned even when this step finished the shell, so the caller still learns what
    // was hit.
    return hit;
}
