#include "game/enemies/roster/RedmasterNpc.h"

void RedmasterNpc::onSchedule(float dt) {
    BaseNpc::onSchedule(dt);
    setScaleX(horSpeed > 0 ? 1.0f : -1.0f);
}
