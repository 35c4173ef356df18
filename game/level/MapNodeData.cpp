#include "game/level/MapNodeData.h"

MapNodeData* MapNodeData::create() { return engine::makeAutoreleased<MapNodeData>(); }
