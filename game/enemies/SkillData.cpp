#include "game/enemies/SkillData.h"

SkillData* SkillData::create() { return engine::makeAutoreleased<SkillData>(); }
