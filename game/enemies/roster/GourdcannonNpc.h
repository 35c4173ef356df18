#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Gourd cannon: its row in the cannon roster.
using GourdcannonNpc = RosterCannon<CannonKind::Gourd>;
