/*
 * Adds a stone throw to the hopping of JumpBoss. startShoot and endShoot alternate through
 * runThen, and attacking_ suspends the whole frame step between them, so the bear hangs still for
 * the 0.1 s of the attack.
 */
#include "game/bosses/BlackbearBoss.h"

#include <cmath>

#include "game/projectiles/ParabolaShell.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kAttackTime = 0.1f;
constexpr ShellType kStone = SHELL_STONE;  // 18
constexpr float kHorAccler = -100;
constexpr float kVerAccler = -800;
constexpr float kRebound = 0.75f;
constexpr float kThrowSpeed = 600;
constexpr float kThrowLeftAngle = 135;
constexpr float kThrowRightAngle = 45;
}  // namespace

void BlackbearBoss::launchBoss() {
    JumpBoss::launchBoss();
    runAfter(randomSeconds(attackTimeMin_, attackTimeRange_), [this] { startShoot(); });
}

void BlackbearBoss::onSchedule(float dt) {
    if (attacking_) return;
    JumpBoss::onSchedule(dt);
}

void BlackbearBoss::startShoot() {
    attacking_ = true;
    playMovement("attack");
    const float next = randomSeconds(attackTimeMin_, attackTimeRange_);
    // The next throw is armed before this one is released, so the chain goes on even if endShoot
    // gets no shell.
    runThen(kAttackTime, [this] { endShoot(); }, next, [this] { startShoot(); });
}

void BlackbearBoss::endShoot() {
    playMovement("walk");
    attacking_ = false;
    const bool left = getScaleX() == -1;
    ParabolaShell* shell = ParabolaShell::create(kStone, left ? MOVE_RIGHT : MOVE_LEFT);
    if (!shell) return;
    shell->setHorAccler(kHorAccler);
    shell->setVerAccler(kVerAccler);
    shell->setReboundParam(kRebound);
    shell->setPosition(getPosition());
    // The throw follows the facing: at scale -1 the 135 degrees give a speed of about (-424, 424),
    // otherwise 45 degrees give (424, 424).
    const float a = engine::degToRad(left ? kThrowLeftAngle : kThrowRightAngle);
    shell->startMove(kThrowSpeed * std::cos(a), kThrowSpeed * std::sin(a));
    if (MapWorld* world = MapWorld::current()) world->addNpcShell(shell);
}
