/*
 * Turns touches into button presses. A Menu listens while it is on stage, finds the topmost usable
 * item under a touch, and drives it through selected(), unselected() and activate(), the last of
 * which runs the item's callback. Ordinary items are tracked one at a time and act on release,
 * while items that act on press are held per touch, several at once. The item classes differ in
 * what they show for each state: swapped images, a recoloured label, or one of a list of
 * sub-items.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/input/TouchListening.h"
#include "engine/scene/loop/Director.h"

namespace engine {

namespace {

// Visible only when every ancestor is.
bool visibleOnScreen(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace

// MenuItem -------------------------------------------------------------------

MenuItem* MenuItem::create(MenuCallback callback) {
    return makeAutoreleasedWith<MenuItem>([&](MenuItem* m) { return m->initWithCallback(std::move(callback)); });
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item
    // Calls a copy, so the function being run stays intact even if the callback leads to callback_
    // being replaced.
    MenuCallback callback = callback_;
    callback(this);
}

// The point is brought into the item's own space, so the test follows the item's position, scale
// and rotation and needs only its plain content size.
bool MenuItem::containsWorldPoint(const Vec2& world) const {
    Vec2 local = convertToNodeSpace(world);
    return Rect(Vec2::ZERO, contentSize_).containsPoint(local);
}

// MenuItemSprite -------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    return makeAutoreleasedWith<MenuItemSprite>([&](MenuItemSprite* m) {
        return m->initWithImages(normal, selected, disabled, std::move(callback));
    });
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    // The normal image is the one that must exist: it gives the item its size and stands in when
    // either of the other two is null.
    if (!normal) return false;
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Puts a new image, or null for none, into one of the three slots. The slot keeps its reference
// while the old image is removed from the children. The visibility is worked out again at the end,
// since a new image may arrive visible while another state is showing.
void MenuItemSprite::replace(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image);
    // Only the normal image sets the size, so the touch area stays the same when a larger or
    // smaller selected image is showing.
    if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replace(selected_image_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replace(disabled_, image); }

// Shows exactly one image for the current state. A disabled item uses its disabled image or else
// the normal one, even if it is still selected; the selected image needs the item to be both
// enabled and selected.
void MenuItemSprite::updateImages() {
    Node* shown = normal_.get();
    if (!enabled_ && disabled_) shown = disabled_.get();
    else if (enabled_ && selected_ && selected_image_) shown = selected_image_.get();
    for (Node* image : {normal_.get(), selected_image_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    // The base class goes first, here and in the two methods below, because updateImages() reads
    // the state it leaves behind.
    MenuItem::selected();
    updateImages();
}
void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}
void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

// MenuItemLabel ----------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, MenuCallback callback) {
    return makeAutoreleasedWith<MenuItemLabel>([&](MenuItemLabel* m) {
        return m->initWithLabel(label, std::move(callback));
    });
}

bool MenuItemLabel::initWithLabel(Node* label, MenuCallback callback) {
    if (!label) return false;
    initWithCallback(std::move(callback));
    label_ = label;
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2::ZERO);
    addChild(label);
    setContentSize(label->getContentSize());
    enabledColor_ = label->getColor();
    return true;
}

void MenuItemLabel::setEnabled(bool enabled) {
    // More than a shortcut: a second disabling in a row would otherwise store the grey as the
    // enabled colour, and the label would stay grey for good.
    if (enabled == enabled_) return;
    // Taken at the moment of disabling, so a colour given to the label after creation comes back
    // too.
    if (!enabled) enabledColor_ = label_->getColor();
    label_->setColor(enabled ? enabledColor_ : Color3B(126, 126, 126));
    MenuItem::setEnabled(enabled);
}

// MenuItemToggle ---------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithCallback(MenuCallback callback, const std::vector<MenuItem*>& items) {
    return makeAutoreleasedWith<MenuItemToggle>([&](MenuItemToggle* m) {
        return m->initWithItems(std::move(callback), items);
    });
}

bool MenuItemToggle::initWithItems(MenuCallback callback, const std::vector<MenuItem*>& items) {
    initWithCallback(std::move(callback));
    for (MenuItem* item : items) addSubItem(item);
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    items_.pushBack(item);
    // The first item is shown at once, so a toggle filled through addSubItem() needs no separate
    // selection.
    if (items_.size() == 1) setSelectedIndex(0);
}

// Only the selected sub-item is a child of the toggle; the others wait in items_. The old one is
// taken out before index_ changes, because getSelectedItem() depends on it. The new one takes over
// the toggle's enabled state and gives it its size. An index out of range changes nothing, which
// also covers an empty toggle.
void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) return;
    if (MenuItem* old = getSelectedItem(); old && old->getParent() == this) removeChild(old, false);
    index_ = index;
    MenuItem* item = items_.at(index_);
    item->setAnchorPoint(Vec2::ZERO);
    item->setPosition(Vec2::ZERO);
    item->setEnabled(enabled_);
    addChild(item, 0);
    setContentSize(item->getContentSize());
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // Moves on before the callback runs, so the callback sees the new choice. With three items,
    // index 2 goes to (2 + 1) % 3 = 0. The callback run is the toggle's own, not the sub-item's.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Covers the sub-items that are not showing as well, so all of them agree with the toggle.
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

// Menu -------------------------------------------------------------------------

Menu* Menu::create() {
    return makeAutoreleasedWith<Menu>([](Menu* m) { return m->init(); });
}

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return makeAutoreleasedWith<Menu>([&](Menu* m) { return m->initWithArray(items); });
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    // Later items get a higher z and so lie on top. Null entries are skipped without using up a z
    // value.
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

Menu::~Menu() = default;

void Menu::onEnter() {
    Layer::onEnter();
    if (!listener_)
        listener_ = listenToTouches(this, &Menu::onTouchBegan, &Menu::onTouchMoved, &Menu::onTouchEnded,
                                    &Menu::onTouchCancelled);
}

void Menu::onExit() {
    // Items still pressed are released without being activated. Once the listener is gone no end
    // or cancel would reach them, and they would stay highlighted when the menu returns.
    if (tracked_) {
        tracked_->unselected();
        tracked_ = nullptr;
    }
    for (auto& [id, item] : held_) item->unselected();
    held_.clear();
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    Vec2 world = touch->getLocation();
    const auto& kids = children_;
    // Hidden and disabled items are passed over and do not block, so a touch can reach an enabled
    // item beneath them. Children that are not menu items are ignored.
    for (size_t i = kids.size(); i-- > 0;) {  // topmost first
        auto* item = dynamic_cast<MenuItem*>(kids[i]);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

// Returns true only when an item takes the touch; a touch that hits no item is declined.
bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || !isRunning() || !visibleOnScreen(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    if (item->actsOnPress()) {
        if (held_.count(touch->getId())) return false;
        RefPtr<MenuItem> keep(item);
        // Recorded before activate(), as the callback may take the menu off stage: onExit() then
        // finds the item and releases it. The local reference keeps the item alive even after
        // held_ is cleared.
        held_[touch->getId()] = keep;
        item->selected();
        item->activate();
        return true;
    }
    // One ordinary item at a time: a second finger is turned away until the first one ends or is
    // cancelled.
    if (tracked_) return false;
    tracked_ = item;
    trackedTouch_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (held_.count(touch->getId())) return;  // a press item is held until the finger lifts
    if (!tracked_ || touch->getId() != trackedTouch_) return;
    // Sliding off the item removes the highlight and sliding back restores it, while the item
    // stays tracked throughout. Another item under the finger is not picked up.
    bool over = itemForTouch(touch) == tracked_.get();
    if (over && !tracked_->isSelected()) tracked_->selected();
    else if (!over && tracked_->isSelected()) tracked_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (auto it = held_.find(touch->getId()); it != held_.end()) {
        RefPtr<MenuItem> pressed = it->second;
        held_.erase(it);
        // No activation here, since a press item has already acted when the touch began.
        pressed->unselected();
        return;
    }
    if (touch->getId() != trackedTouch_) return;
    // The menu lets go of the item before its callback can run, so a callback that leads to
    // onExit() or a new touch finds nothing tracked. trackedTouch_ keeps its old value, which is
    // why the item is checked for null as well as the id.
    RefPtr<MenuItem> item = std::move(tracked_);
    tracked_ = nullptr;
    if (!item) return;
    item->unselected();
    // The lookup is made again at release, so an item that has been hidden, disabled or covered by
    // another item since the press is not activated.
    if (itemForTouch(touch) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (auto it = held_.find(touch->getId()); it != held_.end()) {
        it->second->unselected();
        held_.erase(it);
        return;
    }
    // A cancelled touch ends like a released one, but without activating the item.
    if (touch->getId() != trackedTouch_) return;
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
}

void Menu::alignItemsVertically(float padding) {
    // Starts at minus one padding because n items have n - 1 gaps. Heights 40 and 60 with padding
    // 10 add up to 110, so y starts at 55; the items are placed at 35 and -25 and fill 55 down to
    // -55. This counts on centred anchors, and hidden children take up space too.
    float height = -padding;
    for (Node* child : children_) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : children_) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    // The same sum from left to right: widths 30 and 50 with padding 10 make 90, so x starts at
    // -45 and the items are placed at -30 and 20.
    float width = -padding;
    for (Node* child : children_) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : children_) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
