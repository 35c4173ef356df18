#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Cactus cannon: its row in the cannon roster.
using CacticannonNpc = RosterCannon<CannonKind::Cacti>;
