/*
 * Throws one shell at each start of the skill loop, toward the side the enemy faces. The shell
 * gets its accelerations, rebound and position first; then the speed from the shell table is split
 * into horizontal and vertical parts, and the moving shell is handed to the world.
 */
#include "game/enemies/behaviours/ThrowBulletNpc.h"

#include <cmath>

#include "game/enemies/behaviours/SkillLoop.h"
#include "game/projectiles/ParabolaShell.h"
#include "game/world/MapWorld.h"

namespace {
constexpr ShellType kShell = SHELL_THROWN;
constexpr float kHorAccel = -100.0f;
constexpr float kVerAccel = -800.0f;
constexpr float kRebound = 0.65f;
constexpr float kRightAngle = 45.0f;
constexpr float kLeftAngle = 135.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

void ThrowBulletNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchThrowSkillNpc();
}

void ThrowBulletNpc::launchThrowSkillNpc() {
    runSkillLoop(this, skillId_, interval_, duration_, [this] { startThrowSkill(); }, [this] { endThrowSkill(); });
}

void ThrowBulletNpc::startThrowSkill() {
    MapWorld* world = MapWorld::current();
    if (!world) return;
    // A horizontal scale of exactly -1 marks an enemy facing right; with other values the throw
    // goes left.
    const bool right = getScaleX() == -1;
    ParabolaShell* shell = ParabolaShell::create(kShell, right ? MOVE_RIGHT : MOVE_LEFT);
    if (!shell) return;
    shell->setHorAccler(kHorAccel);
    shell->setVerAccler(kVerAccel);
    shell->setReboundParam(kRebound);
    shell->setPosition(getPosition());
    const ShellTypeInfo* info = getShellTypeInfo(kShell);
    const float speed = info ? info->speed : 0.0f;
    // The cosine of 135 degrees is negative, so a speed of 100 gives about (-71, 71) to the left
    // and (71, 71) to the right.
    const float angle = (right ? kRightAngle : kLeftAngle) * kDegToRad;
    shell->startMove(speed * std::cos(angle), speed * std::sin(angle));
    world->addNpcShell(shell);
}

void ThrowBulletNpc::endThrowSkill() {}
