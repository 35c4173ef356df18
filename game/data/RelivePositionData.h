#pragma once
#include "engine/core/Ref.h"

// A cell where the hero can be brought back to life.
class RelivePositionData : public engine::Ref {
public:
    static RelivePositionData* create();  // autoreleased
    virtual bool init() { return true; }

    int gridX = 0;  // column
    int gridY = 0;  // row
};
