#pragma once
#include <string>

#include "engine/scene/Node.h"

class MapNodeData;

// A decoration: a picture and nothing else; nothing collides with it.
class MapAdorment : public engine::Node {
public:
    void setMapNodeData(MapNodeData* node);
    // A signpost of the map in the player's language (its name written on the
    // blank board), or nullptr where the picture is shown as it is.
    static engine::Node* signpostPicture(const std::string& frameName, int map);
    float getGridX() const { return gridX_; }
    float getGridY() const { return gridY_; }

private:
    float gridX_ = 0;
    float gridY_ = 0;
};
