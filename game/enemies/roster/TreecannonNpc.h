#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Tree cannon: its row in the cannon roster.
using TreecannonNpc = RosterCannon<CannonKind::Tree>;
