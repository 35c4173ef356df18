/*
 * After the walker's frame, faces the picture by horSpeed_; zero counts as left.
 */
#include "game/enemies/roster/RedarmerNpc.h"

void RedarmerNpc::onSchedule(float dt) {
    GravityNpc::onSchedule(dt);
    setScaleX(horSpeed_ > 0 ? 1.0f : -1.0f);
}
