#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Dragon cannon: its row in the cannon roster.
using DragoncannonNpc = RosterCannon<CannonKind::Dragon>;
