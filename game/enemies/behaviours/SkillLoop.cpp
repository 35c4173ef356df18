/*
 * Builds a skill's endless cycle from its table record and runs it as one action on the enemy.
 * With interval 3 and duration 2, start comes at 3 s, end at 5 s and the next start at 8 s.
 */
#include "game/enemies/behaviours/SkillLoop.h"

#include <algorithm>

#include "engine/scene/actions/Actions.h"
#include "game/enemies/BaseNpc.h"
#include "game/enemies/SkillDataManager.h"

bool runSkillLoop(BaseNpc* npc, int skillId, int32_t& interval, int32_t& duration, std::function<void()> start,
                  std::function<void()> end) {
    SkillData* skill = SkillDataManager::getInstance()->getSkillDataById(skillId);
    if (!skill || !npc) return false;
    // The caller gets the record's values as they are, even negative ones; only the waits are
    // clamped.
    interval = skill->getInterval();
    duration = skill->getDuring();
    // A hand-edited table may hold negative times; they wait nothing.
    const float wait = static_cast<float>(std::max(0, interval));
    const float last = static_cast<float>(std::max(0, duration));
    npc->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(wait), engine::CallFunc::create(std::move(start)), engine::DelayTime::create(last),
        engine::CallFunc::create(std::move(end)))));
    return true;
}
