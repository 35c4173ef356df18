/*
 * Creates the autoreleased, zeroed skill record that SkillDataManager then fills in.
 */
#include "game/enemies/SkillData.h"

#include "engine/core/RefPtr.h"

SkillData* SkillData::create() { return engine::makeAutoreleased<SkillData>(); }
