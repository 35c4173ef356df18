#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Sea horse cannon: its row in the cannon roster.
using SeahorsecannonNpc = RosterCannon<CannonKind::Seahorse>;
