#pragma once
#include "game/enemies/roster/CannonRoster.h"

// Flower cannon: its row in the cannon roster.
using FlowercannonNpc = RosterCannon<CannonKind::Flower>;
