#pragma once
// Every action in one include.
#include "engine/scene/actions/Action.h"
#include "engine/scene/actions/ActionEase.h"
#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
#include "engine/scene/actions/Animation.h"
