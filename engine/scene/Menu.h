#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/scene/Scene.h"

namespace engine {

class EventListener;
class Touch;

using MenuCallback = std::function<void(Ref* sender)>;

// Something a Menu can tap: it is selected while a finger is on it and
// activated (its callback called with itself) when the finger lifts on it.
class MenuItem : public Node {
public:
    static MenuItem* create(MenuCallback callback = nullptr);
    bool initWithCallback(MenuCallback callback);

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // An item that acts as the finger comes down (a game's jump button, as a
    // key acts on key-down), not when it lifts; it stays selected while held.
    void setActsOnPress(bool on) { actsOnPress_ = on; }
    bool actsOnPress() const { return actsOnPress_; }
    // Whether a world point falls on the item (its content rectangle).
    bool containsWorldPoint(const Vec2& world) const;

protected:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool actsOnPress_ = false;
};

// Shows a normal image, a selected one while pressed and a disabled one (the
// normal one when there is none) while disabled. Sized as the normal image.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, MenuCallback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }
    bool initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_image_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replace(RefPtr<Node>& slot, Node* image);
    void updateImages();
    RefPtr<Node> normal_, selected_image_, disabled_;
};

// A node (usually a Label) as a button; it turns grey while disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, MenuCallback callback = nullptr);
    bool initWithLabel(Node* label, MenuCallback callback);
    Node* getLabel() const { return label_.get(); }
    void setEnabled(bool enabled) override;

private:
    RefPtr<Node> label_;
    Color3B enabledColor_;
};

// Cycles through its sub-items on each activation, then calls back; shows
// the selected sub-item only. Other children (a caption) stay visible.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(MenuCallback callback, const std::vector<MenuItem*>& items);
    bool initWithItems(MenuCallback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const RefVector<MenuItem>& getSubItems() const { return items_; }
    // Out-of-range indices are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const { return items_.empty() ? nullptr : items_.at(index_); }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    RefVector<MenuItem> items_;
    unsigned index_ = 0;
};

// A full-screen layer of menu items that takes touches: a tap is a touch that
// begins on an enabled, visible item and ends on the same item. A touch that
// begins on an item is swallowed. Items that act on press act at once, one per
// finger, beside a tap in progress. Like a Layer its anchor does not shift it;
// it starts at the centre of the screen.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Lines the items up around the menu's origin, centred.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void onEnter() override;
    void onExit() override;

    // Touch handling (public for the listener and tests).
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    MenuItem* itemForTouch(Touch* touch) const;

private:
    bool enabled_ = true;
    RefPtr<MenuItem> tracked_;  // the item the touch began on
    int trackedTouch_ = -1;
    std::map<int, RefPtr<MenuItem>> held_;  // items acting on press, by the finger on them
    RefPtr<EventListener> listener_;
};

}  // namespace engine
