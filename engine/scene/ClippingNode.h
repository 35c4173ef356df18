#pragma once
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows its children only where its stencil node draws (or only outside it when
// inverted). The stencil is drawn into the stencil buffer, never on screen; it
// shares the clipping node's space. With an alpha threshold below 1, texels of
// the stencil with alpha at or below it do not count.
class ClippingNode : public Node {
public:
    // What it shows is cut to its stencil: it never hides the window.
    bool hidesArea(const AffineTransform&, const Rect&, int) const override { return false; }
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    using Node::init;
    bool init(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
