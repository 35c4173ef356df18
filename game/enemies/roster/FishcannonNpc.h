#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Fish cannon: its row in the cannon roster.
using FishcannonNpc = RosterCannon<CannonKind::Fish>;
