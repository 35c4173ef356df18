#include "game/data/RelivePositionData.h"

RelivePositionData* RelivePositionData::create() { return engine::makeAutoreleased<RelivePositionData>(); }
