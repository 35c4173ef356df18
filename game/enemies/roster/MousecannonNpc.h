#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Mouse cannon: its row in the cannon roster.
using MousecannonNpc = RosterCannon<CannonKind::Mouse>;
