#pragma once
#include "engine/scene/Node.h"

class MapNodeData;

// A decoration: a picture and nothing else; nothing collides with it.
class MapAdorment : public engine::Node {
public:
    void setMapNodeData(MapNodeData* node);
    float getGridX() const { return gridX_; }
    float getGridY() const { return gridY_; }

private:
    float gridX_ = 0;
    float gridY_ = 0;
};
