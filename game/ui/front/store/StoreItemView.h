#pragma once
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"
#include "game/ui/front/store/StoreItem.h"
#include "game/ui/front/store/StoreItemViewListener.h"

namespace engine {
class Event;
class Touch;
}

// The store's row of goods: dragged sideways with a finger, snapping to the
// item nearest the centre, which is drawn enlarged.
class StoreItemView : public engine::Layer {
public:
    static constexpr float kSlideInTime = 0.5f;
    static constexpr float kScaleLoopInterval = 0.05f;

    static StoreItemView* create() { return engine::makeAutoreleased<StoreItemView>(); }
    bool init() override;

    void setViewSize(const engine::Size& size);
    void setItemSpace(float space);
    float getItemSpace() const { return itemSpace_; }
    void addAStoreItem(StoreItem* item);
    void removeAllItems();
    size_t getItemCount() const { return items_.size(); }

    // Slides the row in from the right edge, then selects item 0. Touches are
    // refused meanwhile.
    void moveInView();
    bool isSliding() const { return sliding_; }
    void setItemSelected(int index);
    int getSelectedIndex() const { return selectedIndex_; }
    // The item the row is gliding to, or the selected one when it rests.
    int getHeadingIndex() const { return headingIndex_ >= 0 ? headingIndex_ : selectedIndex_; }
    // nullptr for an index outside the row.
    StoreItem* getItemByIndex(int index) const;
    engine::Node* getContainer() const { return container_; }

    // Calls the listener once at once, then keeps it (with a reference).
    void addAListener(StoreItemViewListener* listener);
    void removeAListener(StoreItemViewListener* listener);

    void updateItemScaleState();
    void checkScaleLoop(float dt);
    // The centred-item scale at horizontal distance d from the view's centre.
    static float centredScale(float distance, float itemSpace);

    bool onTouchBeganHandle(engine::Touch* touch, engine::Event* event);
    void onTouchMovedHandle(engine::Touch* touch, engine::Event* event);
    void onTouchEndedHandle(engine::Touch* touch, engine::Event* event);
    void onTouchCancelledHandle(engine::Touch* touch, engine::Event* event);
    void fixItemPosition();
    // Glides the row to an item and selects it there (a tap on a side item,
    // the arrow keys); an index outside the row does nothing.
    void scrollToItem(int index);
    // Under this many points of drag a touch is a tap.
    static constexpr float kTapSlop = 12;
    static constexpr float kGlideTime = 0.25f;  // per item space, for taps and keys

private:
    struct ListenerEntry {
        StoreItemViewListener* listener = nullptr;
        engine::RefPtr<engine::Ref> keeper;
    };
    float centreXFor(int index) const;

    std::vector<ListenerEntry> listeners_;
    engine::Node* container_ = nullptr;  // a child of the view
    engine::RefVector<StoreItem> items_;
    int selectedIndex_ = 0;
    float itemSpace_ = 0;
    float lastTouchX_ = 0;
    float dragged_ = 0;
    int headingIndex_ = -1;  // points moved by the touch so far
    bool sliding_ = false;
    engine::RefPtr<engine::EventListener> touchListener_;
};
