#include "game/enemies/roster/DragonturtleNpc.h"

// The walker's launch and frame, unchanged.
void DragonturtleNpc::launchNpc() { GravityNpc::launchNpc(); }
void DragonturtleNpc::onSchedule(float dt) { GravityNpc::onSchedule(dt); }
