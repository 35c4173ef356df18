#pragma once
#include "engine/scene/Node.h"

namespace engine {

// The root of what is on screen; sized to the visible area. When the visible
// area changes while it runs, the Director lays it out again (relayoutScreen).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // The visible size, in points, the scene is laid out for.
    const Size& getLayoutSize() const { return layoutSize_; }
    // Lays the scene out for `to` (relayoutScreen(from, to)) unless it already is.
    void layOutFor(const Size& to);

private:
    Size layoutSize_;
};

// A full-screen container; its anchor does not shift it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
