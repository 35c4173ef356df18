/*
 * Moves a row of goods by shifting one container under a fixed centre line, and enlarges whatever
 * is near that line. Drags move the container directly, while releases, taps and keys start a
 * glide. Each glide or slide-in ends in setItemSelected, which fixes the exact position, stops the
 * scale timer and tells the listeners. Stopping the container's actions cancels that ending too,
 * so a touch in mid-glide leaves the old selection in place until the row settles again.
 */
#include "game/ui/front/store/StoreItemView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/actions/Actions.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"

namespace {
constexpr const char* kScaleLoopKey = "store_scale_loop";
}

bool StoreItemView::init() {
    if (!engine::Layer::init()) return false;
    container_ = engine::Node::create();
    container_->setAnchorPoint(engine::Vec2(0, 0.5f));
    addChild(container_);
    setViewSize(getContentSize());

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBeganHandle(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMovedHandle(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEndedHandle(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelledHandle(t, e); };
    touchListener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void StoreItemView::setViewSize(const engine::Size& size) {
    setContentSize(size);
    container_->setPosition(size.width / 2, size.height / 2);
    updateItemScaleState();
}

void StoreItemView::setItemSpace(float space) {
    itemSpace_ = space;
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->setPosition(static_cast<float>(i) * space, 0);
    updateItemScaleState();
}

void StoreItemView::addAStoreItem(StoreItem* item) {
    if (!item) return;
    item->setPosition(static_cast<float>(items_.size()) * itemSpace_, 0);
    container_->addChild(item);
    items_.pushBack(item);
    updateItemScaleState();
}

void StoreItemView::removeAllItems() {
    container_->removeAllChildren();
    items_.clear();
    // The old selection means nothing in the new row.
    selectedIndex_ = 0;
}

StoreItem* StoreItemView::getItemByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

// The container x that puts an item on the centre line. In a view 1000 wide with a space of 200,
// item 2 lies at 400 inside the container, so the container goes to 500 - 400 = 100.
float StoreItemView::centreXFor(int index) const { return getContentSize().width / 2 - itemSpace_ * static_cast<float>(index); }

void StoreItemView::moveInView() {
    sliding_ = true;
    // Drops an unfinished slide or glide together with its closing callback, which would otherwise
    // select an item in the middle of this slide.
    container_->stopAllActions();
    const engine::Size& size = getContentSize();
    container_->setPosition(size.width, size.height / 2);
    updateItemScaleState();
    schedule([this](float dt) { checkScaleLoop(dt); }, kScaleLoopInterval, kScaleLoopKey);
    container_->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideInTime, engine::Vec2(size.width / 2, size.height / 2)),
                                                   engine::CallFunc::create([this] {
                                                       // Cleared before the selection, so that a listener
                                                       // may already call scrollToItem, which refuses while
                                                       // the row is sliding.
                                                       sliding_ = false;
                                                       setItemSelected(0);
                                                   })));
}

// An index out of range goes to the nearest end, and an empty row gives 0. Listeners are called
// even if the same item is selected again, for example after a short drag that snaps back.
void StoreItemView::setItemSelected(int index) {
    const int count = static_cast<int>(items_.size());
    selectedIndex_ = count > 0 ? std::clamp(index, 0, count - 1) : 0;
    headingIndex_ = -1;
    container_->setPositionX(centreXFor(selectedIndex_));
    unschedule(kScaleLoopKey);
    updateItemScaleState();
    // A copy: a listener may register or leave from its handler.
    std::vector<ListenerEntry> listeners = listeners_;
    for (const ListenerEntry& entry : listeners) entry.listener->onSelectedItemChanged();
}

void StoreItemView::addAListener(StoreItemViewListener* listener) {
    if (!listener) return;
    listener->onSelectedItemChanged();
    // The same pointer added twice gives two entries, and each removal takes out one. A listener
    // that is no Ref gets an empty keeper, so it must be removed before it dies.
    listeners_.push_back({listener, engine::RefPtr<engine::Ref>(dynamic_cast<engine::Ref*>(listener))});
}

void StoreItemView::removeAListener(StoreItemViewListener* listener) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [listener](const ListenerEntry& e) { return e.listener == listener; });
    if (it == listeners_.end()) return;
    ListenerEntry gone = std::move(*it);  // released after the list is consistent
    listeners_.erase(it);
}

// Falls in a straight line from 1.5 at the centre to 1 at 0.95 of a space. With a space of 200 the
// limit is 190: a distance of 95 gives 1.25, and a neighbour 200 away is already at 1. A space of
// 0 makes the limit 0, so the division is never reached.
float StoreItemView::centredScale(float distance, float itemSpace) {
    const float t = 0.95f * itemSpace;
    return distance < t ? 1.5f - (0.5f / t) * distance : 1.0f;
}

void StoreItemView::updateItemScaleState() {
    const float centre = getContentSize().width / 2;
    const float containerX = container_->getPositionX();
    for (StoreItem* item : items_)
        item->setScale(centredScale(std::fabs(containerX + item->getPositionX() - centre), itemSpace_));
}

void StoreItemView::checkScaleLoop(float) { updateItemScaleState(); }

bool StoreItemView::onTouchBeganHandle(engine::Touch* touch, engine::Event*) {
    if (sliding_) return false;
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(point)) return false;
    lastTouchX_ = touch->getLocation().x;
    dragged_ = 0;
    headingIndex_ = -1;
    container_->stopAllActions();
    return true;
}

void StoreItemView::onTouchMovedHandle(engine::Touch* touch, engine::Event*) {
    const float x = touch->getLocation().x;
    const float dx = x - lastTouchX_;
    lastTouchX_ = x;
    // Adds up both directions: 8 points right and 8 back make 16, which is a drag although the
    // finger ends where it began.
    dragged_ += std::fabs(dx);
    // Half a space beyond the first and the last item, no further.
    const float maxX = getContentSize().width / 2 + itemSpace_ / 2;
    // Five items 200 apart in a view 1000 wide let the container move between -400 and 600; the
    // last item is centred at -300.
    const float minX = maxX - itemSpace_ * static_cast<float>(items_.size());
    container_->setPositionX(std::clamp(container_->getPositionX() + dx, std::min(minX, maxX), maxX));
    updateItemScaleState();
}

void StoreItemView::onTouchEndedHandle(engine::Touch* touch, engine::Event*) {
    // A tap on a side item brings it to the middle; a drag snaps to the nearest.
    if (dragged_ < kTapSlop && itemSpace_ > 0) {
        const float x = container_->convertToNodeSpace(touch->getLocation()).x;
        // At a space of 200, a tap at x = 430 in the container gives item 2, 30 points off its
        // middle. Taps beyond either end of the row fail the tests below, and the row just
        // settles.
        const int index = static_cast<int>(std::lround(x / itemSpace_));
        if (index >= 0 && index < static_cast<int>(items_.size()) &&
            std::fabs(x - itemSpace_ * static_cast<float>(index)) < itemSpace_ / 2) {
            scrollToItem(index);
            return;
        }
    }
    fixItemPosition();
}

void StoreItemView::scrollToItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size()) || sliding_) return;
    const float distance = std::fabs(container_->getPositionX() - centreXFor(index));
    // A quarter of a second per space, for two spaces at most, so even a far item arrives within
    // half a second.
    const float duration = itemSpace_ > 0 ? std::min(2.0f, distance / itemSpace_) * kGlideTime : 0;
    // Set before the glide starts, so repeated key presses count on from the target and not from
    // the last item selected.
    headingIndex_ = index;
    container_->stopAllActions();
    container_->runAction(engine::Sequence::create(
        engine::MoveTo::create(duration, engine::Vec2(centreXFor(index), getContentSize().height / 2)),
        engine::CallFunc::create([this, index] { setItemSelected(index); })));
    schedule([this](float dt) { checkScaleLoop(dt); }, kScaleLoopInterval, kScaleLoopKey);
}

void StoreItemView::onTouchCancelledHandle(engine::Touch*, engine::Event*) { fixItemPosition(); }

void StoreItemView::fixItemPosition() {
    if (items_.empty()) return;
    const float centre = getContentSize().width / 2;
    const float containerX = container_->getPositionX();
    int nearest = 0;
    float nearestDistance = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const float d = std::fabs(containerX + items_[i]->getPositionX() - centre);
        // The strict test keeps the lower index on a tie. With the container at 220 in a view 1000
        // wide and a space of 200, item 1 is 80 away and item 2 is 120, so item 1 wins and the
        // glide takes 0.4 seconds.
        if (i == 0 || d < nearestDistance) {
            nearest = static_cast<int>(i);
            nearestDistance = d;
        }
    }
    // One second per item space of distance.
    const float duration = itemSpace_ > 0 ? nearestDistance / itemSpace_ : 0;
    container_->stopAllActions();
    container_->runAction(engine::Sequence::create(
        engine::MoveTo::create(duration, engine::Vec2(centreXFor(nearest), getContentSize().height / 2)),
        engine::CallFunc::create([this, nearest] { setItemSelected(nearest); })));
    schedule([this](float dt) { checkScaleLoop(dt); }, kScaleLoopInterval, kScaleLoopKey);
}
