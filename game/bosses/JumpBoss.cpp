/*
 * Moves a boss through a loop of falling, landing, walking and jumping. The switch is onGround_:
 * while it is false baseMove() applies gravity, checkCollisionVer() ends the fall through
 * endJump(), and that times the next startJump(), which clears it again. A change of direction due
 * in the air is kept in directionPending_ until the landing.
 */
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
    // A factor of 4 gives a jump speed of 400; a boss without a table row keeps the speed it has.
    if (tableRow_ >= 0) jumpSpeed_ = npctable::getJumpSpeedFactor(tableRow_) * kSpeedUnit;
    verSpeed_ = 0;
    home_ = getPosition();
}

void JumpBoss::onSchedule(float dt) { jumpFrame(dt); }

void JumpBoss::jumpFrame(float dt) {
    if (bossState_ != kStateActive) return;
    moveAndCollide(dt);
    if (isMovement("jump") || isMovement("fall")) return;
    chooseMoveMovement();
}

void JumpBoss::baseMove(float dt) {
    // Unlike the walkers, an attack or a hit does not stop it.
    setPositionX(getPositionX() + horSpeed_ * dt);
    if (onGround_) return;
    const float before = verSpeed_;
    verSpeed_ += gravity_ * dt;
    setPositionY(getPositionY() + verSpeed_ * dt);
    // Acts only once the top edge is below the map: at height 80, a centre at -41 puts that edge
    // at -1.
    if (getPositionY() + getContentSize().height / 2 < 0) {
        returnHome();
        return;
    }
    // True only in the frame where rising turns to falling, so the movement is not restarted every
    // frame.
    if (before >= 0 && verSpeed_ < 0) playMovement("fall");
}

void JumpBoss::returnHome() {
    setPosition(home_);
    verSpeed_ = 0;
    onGround_ = false;
    playMovement("fall");
}

bool JumpBoss::checkCollisionVer() {
    const float h = getContentSize().height;
    const int column = static_cast<int>(getGridX());
    const int bottomRow = static_cast<int>(getMinGridY());
    const int topRow = static_cast<int>(getMaxGridY());
    bool landed = false;
    if (!onGround_ && isStaticBlock(column, bottomRow)) {
        endJump();
        verSpeed_ = 0;
        // The extra 1 keeps the boss clear of the block it landed on: row 2, cells 100 high and a
        // boss height of 80 give 300 + 40 + 1 = 341.
        setPositionY((bottomRow + 1) * cellHeight() + h / 2 + 1);
        landed = true;
    }
    if (isStaticBlock(column, topRow)) {
        setPositionY(topRow * cellHeight() - h / 2 - 1);
        verSpeed_ = 0;
        return true;
    }
    return landed;
}

void JumpBoss::checkPatrolBorder() {
    if (horSpeed_ == 0) return;
    BaseBoss::checkPatrolBorder();
}

void JumpBoss::dirSchedule() {
    if (onGround_)
        BaseBoss::dirSchedule();
    else
        directionPending_ = true;
}

void JumpBoss::endJump() {
    playMovement("walk");
    // Must be set before dirSchedule() below; otherwise the waiting direction would only be marked
    // as pending again.
    onGround_ = true;
    runAfter(randomSeconds(groundTimeMin_, groundTimeRange_), [this] { startJump(); });
    if (directionPending_) {
        directionPending_ = false;
        dirSchedule();
    }
}

void JumpBoss::startJump() {
    // A jump that falls due during an attack is dropped, and no new one is timed.
    if (isMovement("attack")) return;
    verSpeed_ = jumpSpeed_;
    onGround_ = false;
    playMovement("jump");
}
