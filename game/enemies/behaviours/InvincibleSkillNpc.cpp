#include "game/enemies/behaviours/InvincibleSkillNpc.h"

#include "game/enemies/behaviours/SkillLoop.h"
#include "game/hero/Hero.h"

void InvincibleSkillNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchInvincibleSkillNpc();
}

void InvincibleSkillNpc::launchInvincibleSkillNpc() {
    runSkillLoop(this, skillId, interval, duration, [this] { startInvincibleSkill(); },
                 [this] { endInvincibleSkill(); });
}

void InvincibleSkillNpc::startInvincibleSkill() { invincible = true; }
void InvincibleSkillNpc::endInvincibleSkill() { invincible = false; }

int InvincibleSkillNpc::checkCollisionHero(float, float) {
    Hero* hero = currentHero();
    if (!hero) return kContactNone;
    return hero->getBoundingRect().intersectsRect(getBoundingRect()) ? kContactHurt : kContactNone;
}
