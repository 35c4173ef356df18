/*
 * Runs the base launch, then a skill loop whose two callbacks raise and clear one flag, while
 * contact with the hero is a plain overlap test of the bounding boxes.
 */
#include "game/enemies/behaviours/InvincibleSkillNpc.h"

#include "game/enemies/behaviours/SkillLoop.h"
#include "game/hero/Hero.h"

void InvincibleSkillNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchInvincibleSkillNpc();
}

void InvincibleSkillNpc::launchInvincibleSkillNpc() {
    // The times are passed by reference, so both fields hold the record's values afterwards and
    // stay 0 without a record.
    runSkillLoop(this, skillId_, interval_, duration_, [this] { startInvincibleSkill(); },
                 [this] { endInvincibleSkill(); });
}

void InvincibleSkillNpc::startInvincibleSkill() { invincible_ = true; }
void InvincibleSkillNpc::endInvincibleSkill() { invincible_ = false; }

int InvincibleSkillNpc::checkCollisionHero(float, float) {
    Hero* hero = currentHero();
    if (!hero) return kContactNone;
    return hero->getBoundingRect().intersectsRect(getBoundingRect()) ? kContactHurt : kContactNone;
}
