/*
 * Draws a node's children through a mask made by a second node, the stencil, which is held by
 * reference and never added as a child. Enter and exit calls are therefore passed on to it by
 * hand, and visit() draws it first, between beginClipMask and beginClipContent, then the children,
 * until endClip.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/resources/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return makeAutoreleased<ClippingNode>(nullptr); }
ClippingNode* ClippingNode::create(Node* stencil) { return makeAutoreleased<ClippingNode>(stencil); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) return;
    // On stage the old stencil gets its exit calls before the reference is replaced, as that may
    // have been the last one.
    if (stencil_ && running_) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    // The stencil runs its actions (an iris that grows) while the clip is on stage.
    if (stencil_ && running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!visible_) return;
    if (!stencil_ || !renderer->isDrawing()) {
        // No stencil: nothing to clip by. Headless: still walk the tree.
        Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    // The stencil gets this node's combined transform, while Node::visit takes the parent's, as in
    // the branch above.
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    renderer->beginClipMask(alphaThreshold_, inverted_);
    stencil_->visit(renderer, transform, parentDirty);
    renderer->beginClipContent();
    Node::visit(renderer, parentTransform, parentDirty);
    renderer->endClip();
}

}  // namespace engine
