/*
 * Shows one page of a horizontal row at a time by sliding a container behind a clip: page i sits
 * at i widths and the container at minus current_ widths, so the current page lands at x 0. A
 * touch moves the container directly, and letting go hands over to scrollToPage(), whose glide
 * update() advances each frame. Glides and jumps both end in settle(), which fixes the final
 * offset and reports a changed page. Because current_ changes when a glide starts and reported_
 * only when it ends, listeners hear of a page once it is at rest.
 */
#include "engine/scene/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/input/TouchListening.h"
#include "engine/scene/loop/Director.h"

namespace engine {

namespace {
constexpr float kTurnFraction = 0.25f;  // of the width, to turn a page
constexpr float kFlickSpeed = 600;      // points per second that turn a page anyway
constexpr float kDotRadius = 5;
}  // namespace

PageView* PageView::create() {
    return makeAutoreleasedWith<PageView>([&](PageView* view) { return view->init(); });
}

bool PageView::init() {
    stencil_ = DrawNode::create();
    clip_ = ClippingNode::create(stencil_.get());
    container_ = Node::create();
    indicator_ = DrawNode::create();
    if (!stencil_ || !clip_ || !container_ || !indicator_) return false;
    clip_->addChild(container_.get());
    addChild(clip_.get(), 0);
    addChild(indicator_.get(), 1);
    indicator_->setVisible(false);
    return true;
}

PageView::~PageView() = default;

void PageView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The stencil does not exist until init() has run, and layoutPages() needs the container and
    // indicator made there too.
    if (!stencil_) return;  // during construction
    stencil_->clear();
    stencil_->drawSolidRect(Vec2::ZERO, Vec2(size.width, size.height), Color4F(1, 1, 1, 1));
    layoutPages();
}

void PageView::addPage(Node* page) { insertPage(page, static_cast<int>(pages_.size())); }

void PageView::insertPage(Node* page, int index) {
    // A page already in the row is ignored, so no node is added to the container twice.
    if (!page || pages_.contains(page)) return;
    index = std::clamp(index, 0, static_cast<int>(pages_.size()));
    pages_.insert(static_cast<size_t>(index), page);
    container_->addChild(page);
    layoutPages();
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    container_->removeChild(pages_.at(static_cast<size_t>(index)));
    pages_.erase(static_cast<size_t>(index));
    // Removing the last of three pages while current_ is 2 leaves 1; removing the only page leaves
    // 0, not -1.
    if (current_ >= static_cast<int>(pages_.size())) current_ = std::max(0, static_cast<int>(pages_.size()) - 1);
    layoutPages();
}

void PageView::removeAllPages() {
    for (Node* page : pages_) container_->removeChild(page);
    pages_.clear();
    current_ = reported_ = 0;
    layoutPages();
}

void PageView::layoutPages() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node* page = pages_[i];
        page->setAnchorPoint(Vec2::ZERO);
        page->setPosition(static_cast<float>(i) * contentSize_.width, 0);
    }
    // A glide or drag owns the container's x while it runs, so adding or removing a page then must
    // not make it jump.
    if (!scrolling_ && !dragging_) container_->setPositionX(offsetOf(current_));
    refreshIndicator();
}

void PageView::refreshIndicator() {
    indicator_->clear();
    indicator_->setVisible(indicatorEnabled_);
    if (!indicatorEnabled_ || pages_.empty()) return;
    // The row spans the gaps, not the dots: three pages at a spacing of 16 give a width of 32,
    // with dots at -16, 0 and +16 around the centre.
    float width = dotSpace_ * static_cast<float>(pages_.size() - 1);
    for (size_t i = 0; i < pages_.size(); ++i) {
        Color3B c = static_cast<int>(i) == current_ ? selectedColor_ : dotColor_;
        indicator_->drawDot(Vec2(indicatorPosition_.x - width / 2 + dotSpace_ * static_cast<float>(i), indicatorPosition_.y),
                            kDotRadius, Color4F(c));
    }
}

void PageView::setIndicatorEnabled(bool enabled) {
    indicatorEnabled_ = enabled;
    refreshIndicator();
}
void PageView::setIndicatorPosition(const Vec2& position) {
    indicatorPosition_ = position;
    refreshIndicator();
}
void PageView::setIndicatorSelectedIndexColor(const Color3B& color) {
    selectedColor_ = color;
    refreshIndicator();
}
void PageView::setIndicatorIndexNodesColor(const Color3B& color) {
    dotColor_ = color;
    refreshIndicator();
}
void PageView::setIndicatorSpaceBetweenIndexNodes(float space) {
    dotSpace_ = space;
    refreshIndicator();
}

void PageView::scrollToPage(int index) {
    if (pages_.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    // The target counts as current at once, so the dots change at the start of the glide while the
    // callback waits for settle().
    current_ = index;
    scrollFrom_ = container_->getPositionX();
    scrollTo_ = offsetOf(index);
    scrollElapsed_ = 0;
    scrolling_ = true;
    refreshIndicator();
    // With no distance to cover, the view settles now instead of spending the scroll time standing
    // still.
    if (scrollFrom_ == scrollTo_) settle(index);
}

void PageView::setCurrentPageIndex(int index) {
    if (pages_.empty()) return;
    current_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    settle(current_);
}

void PageView::settle(int index) {
    scrolling_ = false;
    container_->setPositionX(offsetOf(index));
    refreshIndicator();
    if (index != reported_) {
        // Recorded before the callback runs, so a callback that settles on the same page again
        // does not trigger itself.
        reported_ = index;
        if (callback_) {
            // The callback may drop the last other reference to this view or replace callback_, so
            // both the view and a copy of the function are held through the call.
            RefPtr<PageView> keep(this);
            Callback cb = callback_;
            cb(this, EventType::TURNING);
        }
    }
}

void PageView::update(float dt) {
    if (!scrolling_) return;
    scrollElapsed_ += dt;
    // Capped at 1 so that a long frame cannot overshoot. Halfway, at 0.15 s of 0.3, t is 0.5 and
    // eased is 0.75: fast at first, then slowing.
    float t = std::min(1.0f, scrollElapsed_ / kScrollTime);
    float eased = 1 - (1 - t) * (1 - t);  // ease out
    container_->setPositionX(scrollFrom_ + (scrollTo_ - scrollFrom_) * eased);
    if (t >= 1) settle(current_);
}

void PageView::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    if (!listener_)
        listener_ = listenToTouches(this, &PageView::onTouchBegan, &PageView::onTouchMoved, &PageView::onTouchEnded,
                                    &PageView::onTouchCancelled);
}

void PageView::onExit() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    // With the listener gone no touch end will arrive, and a drag left on would refuse every later
    // touch.
    dragging_ = false;
    unscheduleUpdate();
    Node::onExit();
}

bool PageView::onTouchBegan(Touch* touch) {
    // One finger drags at a time; a second touch is refused until the first ends.
    if (dragging_ || pages_.empty() || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(Vec2::ZERO, contentSize_).containsPoint(local)) return false;
    dragging_ = true;
    // Touching a gliding row catches it where it is, so dragStartOffset_ may lie between two
    // pages.
    scrolling_ = false;
    dragStartX_ = local.x;
    dragStartOffset_ = container_->getPositionX();
    dragStartTime_ = static_cast<float>(Clock::now());
    return true;
}

void PageView::onTouchMoved(Touch* touch) {
    if (!dragging_) return;
    // Measured in the view's space, which stays still, rather than the container's, which moves
    // with the drag.
    float dx = convertToNodeSpace(touch->getLocation()).x - dragStartX_;
    float offset = dragStartOffset_ + dx;
    // The most negative offset allowed, with the last page in view. With three pages of 300 it is
    // -600, and a drag to -660 shows -630.
    float minOffset = offsetOf(static_cast<int>(pages_.size()) - 1);
    // Past the first or last page the pages follow at half speed.
    if (offset > 0) offset /= 2;
    else if (offset < minOffset) offset = minOffset + (offset - minOffset) / 2;
    container_->setPositionX(offset);
}

void PageView::onTouchEnded(Touch* touch) {
    if (!dragging_) return;
    onTouchMoved(touch);
    dragging_ = false;
    float dx = convertToNodeSpace(touch->getLocation()).x - dragStartX_;
    // The floor keeps the speed finite when the touch begins and ends at the same clock reading.
    float seconds = std::max(1e-3f, static_cast<float>(Clock::now()) - dragStartTime_);
    // The page nearest to where the drag began, which differs from current_ if a glide was caught
    // midway: offset -200 at width 320 rounds to page 1.
    int origin = static_cast<int>(std::lround(-dragStartOffset_ / std::max(1.0f, contentSize_.width)));
    int target = origin;
    // Moving left brings the next page. At width 320, a dx of -90 passes the quarter (80); -70
    // does not, but within 0.1 s it is -700 points per second and turns as a flick.
    if (dx < -contentSize_.width * kTurnFraction || dx / seconds < -kFlickSpeed) target = origin + 1;
    else if (dx > contentSize_.width * kTurnFraction || dx / seconds > kFlickSpeed) target = origin - 1;
    // The target may be -1 or one past the end here; scrollToPage() clamps it, which springs the
    // row back.
    scrollToPage(target);
}

void PageView::onTouchCancelled(Touch*) {
    if (!dragging_) return;
    dragging_ = false;
    // A drag does not change current_, so this returns to the page shown before, or finishes the
    // glide that the touch interrupted.
    scrollToPage(current_);
}

}  // namespace engine
