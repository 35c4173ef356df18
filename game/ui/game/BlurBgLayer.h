#pragma once
#include "engine/scene/Scene.h"

// A grey, darkened still of the screen as it was when the layer was made; it
// lies over the play layer and under the panels. One at a time.
class BlurBgLayer : public engine::Layer {
public:
    static constexpr int kSnapshotTag = 100;
    // A layer of the running scene with this tag stays out of the still: it
    // goes on drawing itself over it (a replay's own controls and clock).
    static constexpr int kNotInStillTag = 1205881;

    // The current snapshot, taken now if there is none.
    static BlurBgLayer* getInstance();
    // Off its parent and forgotten; nothing when there is none.
    static void releaseInstance();
    static bool hasInstance();

    bool init() override;
    // Taken again at the new size once the screen beneath is laid out anew.
    void relayoutScreen(const engine::Size& from, const engine::Size& to) override;

private:
    // The still of `shown` (the running scene when null) without this layer
    // and whatever lies over it.
    void snap(engine::Node* shown);
};
