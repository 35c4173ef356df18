#pragma once
#include "game/world/AABBEntity.h"

class MapNodeData;

// A solid picture of any size. The hero is resolved against its whole box; the
// grid knows only its centre cell, marked static while the block lives.
class CustomBlock : public AABBEntity {
public:
    ~CustomBlock() override;
    void setMapNodeData(MapNodeData* node);

private:
    int cellX_ = -1;
    int cellY_ = -1;
};
