#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Frog cannon: its row in the cannon roster.
using FrogcannonNpc = RosterCannon<CannonKind::Frog>;
