#include "game/enemies/roster/HedgehogNpc.h"

// The walker's launch and frame, unchanged.
void HedgehogNpc::launchNpc() { GravityNpc::launchNpc(); }
void HedgehogNpc::onSchedule(float dt) { GravityNpc::onSchedule(dt); }
