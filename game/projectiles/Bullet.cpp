/*
 * Flies a projectile in a straight line and marks when it is done. Initialisation turns the type's
 * speed and the angle into a velocity, and onSchedule adds that velocity times dt to the position.
 * A hit or a disappearance only sets removable_; the node stays in the tree until its owner takes
 * it out. Positions are in the parent's coordinates, so the test against the window adds the
 * parent's scroll.
 */
#include "game/projectiles/Bullet.h"

#include <cmath>
#include <numbers>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/loop/Director.h"
#include "game/level/GameMapHandler.h"
#include "game/world/EntityArt.h"

Bullet* Bullet::create(ShellType type, float angle) {
    return engine::makeAutoreleasedWith<Bullet>([&](Bullet* bullet) { return bullet->initWithType(type, angle); });
}

// The angle is in degrees: speed 100 gives about (100, 0) at 0, (0, 100) at 90 and (-100, 0) at
// 180. This also clears removable_, so a call in mid-flight would revive a bullet that has already
// hit unless the caller restores the flag.
void Bullet::setFlight(ShellType type, float angle, float speed) {
    shellType_ = type;
    this->angle_ = angle;
    removable_ = false;
    const double a = static_cast<double>(angle) * std::numbers::pi / 180.0;
    velocityX_ = static_cast<float>(speed * std::cos(a));
    velocityY_ = static_cast<float>(speed * std::sin(a));
}

engine::Sprite* Bullet::setPicture(const std::string& frameName) {
    // Take the old picture out first, or it would stay a child and be drawn along with the new
    // one.
    if (picture_) picture_->removeFromParent();
    picture_ = entityart::pictureOf(frameName);
    addChild(picture_.get());
    return picture_.get();
}

// A position of (100, 50) and a size of 20 by 10 give a box from (90, 45) to (110, 55).
engine::Rect Bullet::centredBox(const engine::Size& size) const {
    return engine::Rect(getPositionX() - size.width / 2, getPositionY() - size.height / 2, size.width, size.height);
}

bool Bullet::initWithType(ShellType type, float angle) {
    const ShellTypeInfo* info = getShellTypeInfo(type);
    if (!info || !Node::init()) return false;
    setFlight(type, angle, info->speed);
    // Only exactly 180 mirrors the node; other angles keep the picture's normal facing.
    if (angle == 180.0f) setScaleX(-1);
    setPicture(std::string(info->baseName) + "_0.png");
    // This is the unscaled frame size, because the scale set below applies to the picture child
    // alone.
    setContentSize(picture_->getContentSize());
    if (info->frames > 0) {
        if (engine::Action* loop = entityart::animateForever(info->baseName, info->frames, info->frameTime))
            picture_->runAction(loop);
    }
    picture_->setScale(info->scale);
    return true;
}

void Bullet::onSchedule(float dt) { setPosition(getPositionX() + velocityX_ * dt, getPositionY() + velocityY_ * dt); }

bool Bullet::checkHitRect(const engine::Rect& rect) { return rect.containsPoint(getPosition()); }

engine::Rect Bullet::getHitBox() const { return engine::Rect(getPosition(), engine::Size(0, 0)); }

engine::Vec2 Bullet::getWarhead() { return getPosition(); }

// The burst becomes a child of the parent, so it outlives the bullet, and it removes itself when
// it ends. A type without a particle file, or a bullet without a parent, is still marked
// removable. Returning 0 means the hit lands without delay.
float Bullet::bulletBoom() {
    removable_ = true;
    const ShellTypeInfo* info = getShellTypeInfo(shellType_);
    if (info && info->burstParticle && getParent()) {
        if (engine::ParticleSystem* burst = engine::ParticleSystem::create(info->burstParticle)) {
            burst->setAutoRemoveOnFinish(true);
            burst->setPosition(getPosition());
            getParent()->addChild(burst, getLocalZOrder());
        }
    }
    return 0;
}

void Bullet::bulletDisappear() { removable_ = true; }

// With the parent scrolled to -300, a bullet at x 350 is at 50 in the window and stays, while one
// at 250 is at -50 and is out. The vertical limit is the map's rows times the row height, with no
// scroll added. Positions exactly on an edge still count as inside.
bool Bullet::checkOutScreen() const {
    const float scroll = getParent() ? getParent()->getPositionX() : 0.0f;
    const float width = GameMapHandler::getInstance()->getViewSize().width;
    const GameMapHandler* map = GameMapHandler::getInstance();
    const float mapHeight = map->getMaxGridCountY() * map->getGridHeight();
    const float x = scroll + getPositionX();
    return x < 0 || x > width || getPositionY() < 0 || getPositionY() > mapHeight;
}

// The cast drops the fraction: with cells 40 wide, x 95 is in column 2.
int Bullet::getGridX() const { return static_cast<int>(getPositionX() / GameMapHandler::getInstance()->getGridWidth()); }

int Bullet::getGridY() const { return static_cast<int>(getPositionY() / GameMapHandler::getInstance()->getGridHeight()); }
