/*
 * After the base frame, faces the picture by horSpeed_; zero counts as left.
 */
#include "game/enemies/roster/RedmasterNpc.h"

void RedmasterNpc::onSchedule(float dt) {
    BaseNpc::onSchedule(dt);
    setScaleX(horSpeed_ > 0 ? 1.0f : -1.0f);
}
