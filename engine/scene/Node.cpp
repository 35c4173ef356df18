/*
 * Keeps a tree of drawable nodes in step: links between parents and children, local transforms,
 * inherited colour and opacity, draw order, and the life cycle that starts and stops a subtree.
 * Transform setters only mark a dirty flag, and the matrix is rebuilt on the next read; colour and
 * opacity are instead pushed down the tree at once. Adding or reordering a child leaves the
 * sorting to the next visit, which draws negative z-orders, then the node, then the rest. Actions,
 * timers and listeners live in the Director's services and are paused or resumed as the node
 * leaves or enters a running tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/resources/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/scene/actions/ActionManager.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"

namespace engine {

namespace {
// Breaks ties between equal z-orders. It grows on each insert or reorder, so the latest child
// sorts last among its equals.
uint64_t g_arrival = 0;
uint64_t g_walk = 0;  // one number per visit of a node's children

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
}  // namespace

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing of ours: detach them so none keeps a dangling parent.
    for (Node* child : children_) child->parent_ = nullptr;
    if (Director* d = Director::getInstance()) {
        if (d->getActionManager()) d->getActionManager()->removeAllActionsFromTarget(this);
        // The callback made by scheduleUpdate captures a raw this, so an entry left in the
        // scheduler would call into a destroyed node.
        if (d->getScheduler()) d->getScheduler()->unscheduleAllForTarget(this);
        if (d->getEventDispatcher()) d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformDirty_ = true;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;  // the anchor is a fraction of the size
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    transformDirty_ = true;
}
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformDirty_ = true;
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformDirty_ = true;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformDirty_ = true;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
    // Set apart from transformDirty_ so that moving or scaling a node reuses the stored sine and
    // cosine.
    rotationDirty_ = true;
}

// Colour and opacity ------------------------------------------------------

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    // White stands for no tint: a parent that does not cascade must leave the child at its own
    // colour.
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

// Multiplies channel by channel in int, so the product cannot overflow a byte before the division.
// A real value of 200 under a parent value of 128 gives 25600 / 255, cut down to 100. The walk
// down stops at a node that does not cascade.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_.r = static_cast<unsigned char>(realColor_.r * parentColor.r / 255);
    displayedColor_.g = static_cast<unsigned char>(realColor_.g * parentColor.g / 255);
    displayedColor_.b = static_cast<unsigned char>(realColor_.b * parentColor.b / 255);
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

// Works as the colour does: 128 under a parent at 128 shows as 16384 / 255, which is 64. The real
// opacity is kept, so the displayed one can be worked out again when the parent changes.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    // Switching off passes white down, which puts the children back to their own colour instead of
    // leaving the last tint on them.
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

// Tree -------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// The null test is needed here because the tag is read before the three-argument form can reject
// the child.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is ignored, not moved; remove it from the old parent
    // first.
    if (!child || child == this || child->parent_) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child == this || child->parent_) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

// The list, parent link, z-order, colour and opacity are all set before the enter hooks run, so a
// handler finds the child fully attached. The callers have already checked that the child is not
// null and has no parent.
void Node::insertChild(Node* child, int z) {
    children_.pushBack(child);
    ++childrenVersion_;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++g_arrival;
    child->parent_ = this;
    reorderDirty_ = true;
    markSortPending();
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    // Under a parent that is not running the child waits, and the parent's own onEnter brings it
    // in later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    long index = children_.indexOf(child);
    // A node that is not in the list is left alone, so removing twice does nothing the second
    // time.
    if (index >= 0) detachChild(child, static_cast<size_t>(index), cleanup);
}

// The exit hooks and cleanup run while the child is still linked, so they can reach the parent and
// the scene; only then is the link cut.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    RefPtr<Node> keep(child);  // exit handlers may drop the last other reference
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers stay registered, paused by onExit if the node was
    // running, and go on when the child enters a running tree again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Exit handlers may have changed our children: find the child again.
    long now = children_.indexOf(child);
    if (now >= 0) {
        children_.erase(static_cast<size_t>(now));
        ++childrenVersion_;
    }
    (void)index;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Walks a copy because removeChild edits children_. A child that a handler has already taken
    // out is passed over by the index test there.
    RefVector<Node> old(children_);
    for (Node* child : old) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // This may release the last reference, so the node may be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only. When tags repeat, the first in the current list order wins, and
// sorting can change which one that is.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // With no parent there is nothing to sort; addChild(child) picks this value up later.
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh number moves the child behind its equals even if z stays the same. With A and B at z
    // 0 and arrivals 1 and 2, reordering A to 0 gives it 3, so A is now drawn after B.
    child->orderOfArrival_ = ++g_arrival;
    reorderDirty_ = true;
    markSortPending();
}

void Node::markSortPending() {
    // Every ancestor of a marked node is marked, so the climb can stop at one.
    for (Node* n = this; n && !n->sortPending_; n = n->parent_) n->sortPending_ = true;
}

void Node::sortTree() {
    // Invisible subtrees wait, as a visit leaves them.
    if (!visible_ || !sortPending_) return;
    sortAllChildren();
    // Cleared before the loop so that a child still waiting can set it again. Otherwise a marked
    // child would sit under an unmarked parent, and markSortPending could stop its climb too
    // early.
    sortPending_ = false;
    for (Node* child : children_) {
        child->sortTree();
        if (child->sortPending_) sortPending_ = true;  // an invisible one still waits
    }
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // Sorts plain pointers while children_ still holds the nodes, then swaps in a rebuilt list.
    // Arrival numbers differ, so the order is fully determined.
    std::vector<Node*> sorted(children_.raw());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    RefVector<Node> reordered;
    reordered.reserve(sorted.size());
    for (Node* child : sorted) reordered.pushBack(child);
    children_.swap(reordered);
    // Positions have changed, so a walk in visitChildren must notice and start again.
    ++childrenVersion_;
    reorderDirty_ = false;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    // Gives null when the topmost node is not a Scene, as in a tree that has not been attached to
    // one.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Transforms -------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    // Kept until position, scale, rotation, anchor or size change.
    if (!transformDirty_) return transform_;
    // translate(position) * rotate * scale * translate(-anchor)
    if (rotationDirty_) {
        // The minus sign makes positive degrees turn clockwise with y pointing up: at 90 the
        // cosine is 0 and the sine -1, so the point (1, 0) goes to (0, -1).
        const float rad = -degToRad(rotation_);
        cosRotation_ = std::cos(rad);
        sinRotation_ = std::sin(rad);
        rotationDirty_ = false;
    }
    const float cs = cosRotation_, sn = sinRotation_;
    AffineTransform& t = transform_;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    // Adds what the next two lines subtract, so the content's origin corner lands on position_ and
    // rotation turns about that corner. For a 100 by 50 node with anchor (0.5, 0.5) at (10, 20),
    // unscaled and unrotated, the translation is (10, 20) instead of (-40, -5).
    if (ignoreAnchor_) origin += Vec2(t.a * anchor.x + t.c * anchor.y, t.b * anchor.x + t.d * anchor.y);
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Parents go on the left, so the node's own transform is applied first. The product is not
    // stored; each call climbs to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
// The AR forms measure from the anchor point instead of the content's origin corner.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::fillsScreen(const Size& screen) const {
    return std::fabs(contentSize_.width - screen.width) < 1 && std::fabs(contentSize_.height - screen.height) < 1 &&
           scaleX_ == 1 && scaleY_ == 1 && rotation_ == 0;
}

void Node::relayoutScreen(const Size& from, const Size& to) {
    // Guards the division below, and keeps an empty target size from collapsing positions and
    // scales to zero.
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) return;
    // Going from 800x600 to 1200x600 gives 1.5 and 1, so a node at (400, 300) moves to (600, 300).
    const float sx = to.width / from.width, sy = to.height / from.height;
    // A bare group holds things placed on the screen, as a layer does.
    const bool group = typeid(*this) == typeid(Node) && contentSize_.width == 0 && contentSize_.height == 0 &&
                       scaleX_ == 1 && scaleY_ == 1 && rotation_ == 0;
    setPosition(position_.x * sx, position_.y * sy);
    // Only groups and full-screen nodes pass the change down, since their children are placed in
    // screen terms. Children of other nodes simply follow their parent.
    if (group || fillsScreen(from)) {
        if (!group) setContentSize(to);
        RefVector<Node> kids(children_);
        for (Node* child : kids) child->relayoutScreen(from, to);
        return;
    }
    // Measured once before either scale changes, so widening cannot affect the height test. A
    // strip 800 wide on an 800 wide screen is stretched to span the new width, while a smaller
    // node keeps its scale.
    const Rect box = getBoundingBox();
    if (box.size.width >= from.width - 1) setScaleX(scaleX_ * sx);
    if (box.size.height >= from.height - 1) setScaleY(scaleY_ * sy);
}

// Life cycle -------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter: a child added by a handler is then entered by insertChild,
    // and since it is not in the copy it is not entered a second time here.
    running_ = true;
    RefVector<Node> kids(children_);
    for (Node* child : kids) child->onEnter();
    resume();
}

void Node::onEnterTransitionDidFinish() {
    RefVector<Node> kids(children_);
    for (Node* child : kids) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    RefVector<Node> kids(children_);
    for (Node* child : kids) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by an exit handler is not started under a
    // node that is leaving.
    running_ = false;
    RefVector<Node> kids(children_);
    for (Node* child : kids) child->onExit();
}

// Drops actions and timers for the whole subtree. Event listeners are not touched here; the
// destructor removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    RefVector<Node> kids(children_);
    for (Node* child : kids) child->cleanup();
}

// Affects this node alone. A subtree is paused because onExit reaches the children one by one.
void Node::pause() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
    Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
    Director::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// Actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running is added paused, and the resume in onEnter
    // starts it. The timers below follow the same rule.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions()->removeAction(action); }
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// Timers -----------------------------------------------------------------

void Node::schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(SchedulerFunc callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(SchedulerFunc callback, const std::string& key) { schedule(std::move(callback), 0.0f, key); }

void Node::scheduleOnce(SchedulerFunc callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::scheduleUpdate(int priority) {
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

// Drawing ----------------------------------------------------------------

void Node::setShaderProgram(ShaderProgram* program) { shaderProgram_ = program; }

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!visible_) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    sortAllChildren();
    const uint64_t walk = ++g_walk;
    // A scene draws nothing that a later opaque full-window layer hides.
    size_t hidden = 0;
    // Zero means that nothing is skipped. Sorting has to come first, as the result is an index
    // into the draw order.
    if (!parent_ && dynamic_cast<const Scene*>(this)) hidden = lastChildHidingWindow();
    for (size_t i = 0; i < hidden; ++i) {
        // Carrying this walk's number makes both visitChildren passes skip the child as if it were
        // already drawn.
        children_[i]->walkStamp_ = walk;
        children_[i]->sortTree();  // left undrawn, still kept in order
    }
    // The node draws after its negative children, so only a hiding child at z 0 or above covers
    // it. With children at z -1, 0 and 5 and the last one opaque over the window, hidden is 2 and
    // the node's own draw is skipped too.
    const bool ownDrawHidden = hidden > 0 && children_[hidden]->localZOrder_ >= 0;
    visitChildren(renderer, transform, parentDirty, walk, true);
    if (!ownDrawHidden) draw(renderer, transform);
    visitChildren(renderer, transform, parentDirty, walk, false);
}

bool Node::hidesArea(const AffineTransform& toArea, const Rect& area, int depth) const {
    if (!visible_) return false;
    const AffineTransform t = toArea.concat(getNodeToParentTransform());
    Rect own;
    // Only an unrotated, unskewed rectangle is checked; anything else never hides.
    if (getOpaqueRect(own) && t.b == 0 && t.c == 0) {
        // A negative scale swaps the two edges, hence the min and max below. One rectangle must
        // cover the area by itself; two halves side by side do not count.
        const float x0 = t.a * own.getMinX() + t.tx, x1 = t.a * own.getMaxX() + t.tx;
        const float y0 = t.d * own.getMinY() + t.ty, y1 = t.d * own.getMaxY() + t.ty;
        if (std::min(x0, x1) <= area.getMinX() && std::max(x0, x1) >= area.getMaxX() &&
            std::min(y0, y1) <= area.getMinY() && std::max(y0, y1) >= area.getMaxY())
            return true;
    }
    // A depth of 1 tests this node and its children but not its grandchildren.
    if (depth <= 0) return false;
    for (const Node* child : children_)
        if (child->hidesArea(t, area, depth - 1)) return true;
    return false;
}

size_t Node::lastChildHidingWindow() const {
    const Size win = Director::getInstance()->getWinSize();
    const Rect area(0, 0, win.width, win.height);
    // Two levels: a layer over the screen and the picture it puts there.
    for (size_t k = children_.size(); k-- > 1;)
        if (children_[k]->hidesArea(getNodeToParentTransform(), area, 1)) return k;
    // Index 0 is never tested, as no sibling lies beneath it, which leaves 0 free to mean that
    // none was found. An empty list ends here too.
    return 0;
}

// Runs twice per visit with the same walk number: first for children behind the node, then for the
// rest, where the stamps pass over those already drawn.
void Node::visitChildren(Renderer* renderer, const AffineTransform& transform, bool parentDirty, uint64_t walk,
                         bool behind) {
    // The list is walked in place. A draw may still change the tree: then the
    // walk looks again from the start and skips the children this walk has
    // visited, so none is visited twice and none after it left.
    uint64_t seen = childrenVersion_;
    for (size_t i = 0; i < children_.size();) {
        Node* child = children_[i];
        if (child->walkStamp_ == walk) {
            ++i;
            continue;
        }
        // The list is sorted by z, so the first child at 0 or above ends the pass behind the node.
        if (behind && child->localZOrder_ >= 0) break;
        child->walkStamp_ = walk;
        // Keeps the child alive until its visit returns, even if its own drawing removes it from
        // the tree.
        RefPtr<Node> hold(child);
        child->visit(renderer, transform, parentDirty);
        if (childrenVersion_ != seen) {
            seen = childrenVersion_;
            // Old indices no longer hold. If B adds D while A, B, C are being walked, the new pass
            // skips A and B by their stamps and goes on to C and D.
            i = 0;
        } else {
            ++i;
        }
    }
}

}  // namespace engine
