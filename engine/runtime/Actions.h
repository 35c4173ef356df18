#pragma once
// Every action in one include.
#include "engine/runtime/Action.h"
#include "engine/runtime/ActionEase.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Animation.h"
