#include "game/bosses/JumpBoss.h"

#include "game/enemies/NpcTable.h"

namespace {
constexpr float kSpeedUnit = 100;  // the table's jump speed factor x 100
}  // namespace

void JumpBoss::launchBoss() {
    BaseBoss::launchBoss();
    launchJumpBoss();
}

void JumpBoss::launchJumpBoss() {
    if (tableRow >= 0) jumpSpeed = npctable::getJumpSpeedFactor(tableRow) * kSpeedUnit;
    verSpeed = 0;
    home = getPosition();
}

void JumpBoss::onSchedule(float dt) { jumpFrame(dt); }

void JumpBoss::jumpFrame(float dt) {
    if (bossState != kStateActive) return;
    moveAndCollide(dt);
    if (isMovement("jump") || isMovement("fall")) return;
    chooseMoveMovement();
}

void JumpBoss::baseMove(float dt) {
    // Unlike the walkers, an attack or a hit does not stop it.
    setPositionX(getPositionX() + horSpeed * dt);
    if (onGround) return;
    const float before = verSpeed;
    verSpeed += gravity * dt;
    setPositionY(getPositionY() + verSpeed * dt);
    if (getPositionY() + getContentSize().height / 2 < 0) {
        returnHome();
        return;
    }
    if (before >= 0 && verSpeed < 0) playMovement("fall");
}

void JumpBoss::returnHome() {
    setPosition(home);
    verSpeed = 0;
    onGround = false;
    playMovement("fall");
}

bool JumpBoss::checkCollisionVer() {
    const float h = getContentSize().height;
    const int column = static_cast<int>(getGridX());
    const int bottomRow = static_cast<int>(getMinGridY());
    const int topRow = static_cast<int>(getMaxGridY());
    bool landed = false;
    if (!onGround && isStaticBlock(column, bottomRow)) {
        endJump();
        verSpeed = 0;
        setPositionY((bottomRow + 1) * cellHeight() + h / 2 + 1);
        landed = true;
    }
    if (isStaticBlock(column, topRow)) {
        setPositionY(topRow * cellHeight() - h / 2 - 1);
        verSpeed = 0;
        return true;
    }
    return landed;
}

void JumpBoss::checkPatrolBorder() {
    if (horSpeed == 0) return;
    BaseBoss::checkPatrolBorder();
}

void JumpBoss::dirSchedule() {
    if (onGround)
        BaseBoss::dirSchedule();
    else
        directionPending = true;
}

void JumpBoss::endJump() {
    playMovement("walk");
    onGround = true;
    runAfter(randomSeconds(groundTimeMin, groundTimeRange), [this] { startJump(); });
    if (directionPending) {
        directionPending = false;
        dirSchedule();
    }
}

void JumpBoss::startJump() {
    // A jump that falls due during an attack is dropped, and no new one is timed.
    if (isMovement("attack")) return;
    verSpeed = jumpSpeed;
    onGround = false;
    playMovement("jump");
}
