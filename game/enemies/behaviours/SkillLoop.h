#pragma once
#include <cstdint>
#include <functional>

class BaseNpc;

// The skill loop shared by shooters, throwers, dashers and the invincible
// skill: wait interval, start, wait duration, end, again, for ever, as an
// action on the enemy (so its death ends it). Without a record for the skill
// id nothing runs and false is returned; otherwise interval and duration get
// the record's values.
bool runSkillLoop(BaseNpc* npc, int skillId, int32_t& interval, int32_t& duration, std::function<void()> start,
                  std::function<void()> end);
