#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/scene/loop/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class Scene;
class Renderer;
class ShaderProgram;
class Touch;

// The scene-graph node. Children are ordered by local z-order, ties by order of
// arrival. Colour and opacity cascade to the children by default.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // Geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const { return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height); }
    // When ignored (Scene, Layer), the anchor does not shift the node's origin.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);  // clockwise, as on screen
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Colour and opacity
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // Tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup stops the removed node's actions and timers (and its subtree's).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    const RefVector<Node>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();  // sorts by (z, arrival) if needed
    // What a visit would sort, without drawing: the visible subtree's pending
    // orders (a renderer that draws nothing still leaves the tree in order).
    void sortTree();
    Scene* getScene() const;

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

    // Transforms: parent space is the parent's node space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // Content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // The screen went from `from` to `to` points (a window resized, a phone
    // turned). The default suits a screen laid out in fractions of its size, as
    // this game's are: a node keeps its place in proportion to the screen, one
    // as wide (or high) as the screen is stretched with it, and one that fills
    // the screen (or is a bare group, of no size) takes the new size and passes
    // the change on to its children.
    // A node laid out otherwise overrides it.
    virtual void relayoutScreen(const Size& from, const Size& to);
    // Whether the node is as large as a screen of `screen` points.
    bool fillsScreen(const Size& screen) const;

    // Life cycle: called when the node (or an ancestor) enters and leaves a
    // running scene. Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Pauses this node's timers, actions and event listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers on the node (target = this). Keys name the timer.
    void schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(SchedulerFunc callback, float interval, const std::string& key);
    void schedule(SchedulerFunc callback, const std::string& key);  // every frame
    void scheduleOnce(SchedulerFunc callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // update(dt) every frame while running.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // Drawing
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty);
    virtual void draw(Renderer* renderer, const AffineTransform& transform) { (void)renderer; (void)transform; }
    // The rectangle (node space) the node's own draw fills with opaque pixels;
    // false when it draws nothing opaque. What it covers need not be drawn.
    virtual bool getOpaqueRect(Rect& rect) const {
        (void)rect;
        return false;
    }
    // The node, or a visible descendant up to `depth` levels down, covers all
    // of `area` with opaque pixels; toArea maps the parent's space to the area's.
    virtual bool hidesArea(const AffineTransform& toArea, const Rect& area, int depth) const;
    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return shaderProgram_.get(); }
    // Order of the last draw; event dispatch reads it (higher = drawn later = on top).
    uint32_t getDrawOrder() const { return drawOrder_; }
    void setDrawOrder(uint32_t order) { drawOrder_ = order; }

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    void childrenDisplayedColorChanged();

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;

    Color3B realColor_, displayedColor_;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    bool cascadeColor_ = true, cascadeOpacity_ = true;

    Node* parent_ = nullptr;  // not owned
    RefVector<Node> children_;
    bool reorderDirty_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
    bool running_ = false;
    uint32_t drawOrder_ = 0;
    RefPtr<ShaderProgram> shaderProgram_;

private:
    void visitChildren(Renderer* renderer, const AffineTransform& transform, bool parentDirty, uint64_t walk,
                       bool behind);
    // Index of the last child that hides the whole window (0 when none does).
    size_t lastChildHidingWindow() const;

    // Sets sortPending_ here and up the parents: some child list below needs sorting.
    void markSortPending();

    uint64_t childrenVersion_ = 0;  // grows with every change of children_
    bool sortPending_ = false;      // this node or a descendant has reorderDirty_
    uint64_t walkStamp_ = 0;        // the parent's walk that last visited this node
    // The node-to-parent transform and the sine and cosine of the rotation,
    // computed when first asked for after a change.
    mutable AffineTransform transform_;
    mutable float cosRotation_ = 1, sinRotation_ = 0;
    mutable bool transformDirty_ = true;
    mutable bool rotationDirty_ = true;
};

}  // namespace engine
