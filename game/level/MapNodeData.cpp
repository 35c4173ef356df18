/*
 * Creates map nodes held by the autorelease pool, so keepers must retain them.
 */
#include "game/level/MapNodeData.h"

#include "engine/core/RefPtr.h"

MapNodeData* MapNodeData::create() { return engine::makeAutoreleased<MapNodeData>(); }
