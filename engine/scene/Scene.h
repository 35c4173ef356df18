#pragma once
#include "engine/scene/Node.h"

namespace engine {

// The root of what is on screen; sized to the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A full-screen container; its anchor does not shift it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
