#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Skull cannon: its row in the cannon roster.
using SkullcannonNpc = RosterCannon<CannonKind::Skull>;
