/*
 * Makes autoreleased cell records; a caller that keeps one must retain it.
 */
#include "game/data/RelivePositionData.h"

#include "engine/core/RefPtr.h"

RelivePositionData* RelivePositionData::create() { return engine::makeAutoreleased<RelivePositionData>(); }
