#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Sea anemone cannon: its row in the cannon roster.
using ActiniacannonNpc = RosterCannon<CannonKind::Actinia>;
