#pragma once
#include <array>
#include <functional>
#include <type_traits>

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/data/QZDataChangeListener.h"
#include "game/data/StoreCatalog.h"
#include "game/ui/front/KeyBackListener.h"
#include "game/ui/front/store/StoreItemViewListener.h"

namespace engine {
class Label;
class LabelAtlas;
class Menu;
class MenuItemSprite;
class MenuItemToggle;
class Node;
class Ref;
}
class FocusGroup;
class StoreItemView;

// The store: four tabs of goods (maps, props, equipment, hero skins) bought
// with gold, equipment and skins put to use, the player's gold in the corner.
class StoreLayer : public engine::Layer,
                   public QZDataChangeListener,
                   public KeyBackListener,
                   public StoreItemViewListener {
public:
    // The goods and their prices are the catalogue's.
    using Category = StoreCatalog::Category;
    using enum StoreCatalog::Category;
    enum ItemState { LOCKED = 0, AVAILABLE = 1, IN_USE = 2 };

    static StoreLayer* create() { return engine::makeAutoreleased<StoreLayer>(); }
    StoreLayer();
    ~StoreLayer() override;
    bool init() override;

    // Called when the store closes. The target (if a Ref) is kept alive until then.
    template <typename T>
    void setReturnCallback(T* target, void (T::*member)()) {
        engine::RefPtr<engine::Ref> keeper;
        if constexpr (std::is_base_of_v<engine::Ref, T>) keeper = target;
        returnCallback_ = [target, member, keeper] { (target->*member)(); };
    }
    void setReturnCallback(std::function<void()> callback) { returnCallback_ = std::move(callback); }

    void onMap(engine::Ref* sender);
    void onProp(engine::Ref* sender);
    void onWeapon(engine::Ref* sender);
    void onHero(engine::Ref* sender);
    void setToggleIndex(int category);

    // The state of item `index` of the current category.
    int getItemState(int index) const;
    void updateItemInfo(int category, int index);
    void onOperate(engine::Ref* sender);
    void onReturn(engine::Ref* sender);

    void onKeyBackHandler() override { onReturn(nullptr); }
    void dataChangeHandler() override;
    void onSelectedItemChanged() override;

    void onEnter() override;
    void onExit() override;

    int getCategory() const { return category_; }
    int getSelectedItem() const { return selectedItem_; }
    StoreItemView* getItemView() const { return itemView_; }
    engine::MenuItemToggle* getTab(int category) const;
    engine::LabelAtlas* getGoldDisplay() const { return gold_; }
    engine::Label* getNameLabel() const { return nameLabel_; }
    engine::Label* getDescriptionLabel() const { return descLabel_; }
    engine::Label* getPriceLabel() const { return priceLabel_; }
    engine::MenuItemSprite* getOperateButton() const { return operateButton_; }
    engine::MenuItemSprite* getBackButton() const { return backButton_; }
    engine::Label* getOperateCaption() const { return operateCaption_; }
    engine::Node* getCountPlate() const { return countPlate_; }
    engine::Label* getCountLabel() const { return countLabel_; }
    // The keyboard and gamepad focus: the tabs, the row of goods, buy and back.
    FocusGroup* getFocus() const { return focus_; }

private:
    void showNoMoneyPrompt();
    void addFocus();

    std::function<void()> returnCallback_;
    engine::Menu* tabMenu_ = nullptr;  // all of these are children of the layer
    std::array<engine::MenuItemToggle*, CATEGORY_COUNT> tabs_{};
    engine::LabelAtlas* gold_ = nullptr;
    StoreItemView* itemView_ = nullptr;
    int category_ = -1;
    int selectedItem_ = -1;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* descLabel_ = nullptr;
    engine::Label* priceLabel_ = nullptr;
    engine::MenuItemSprite* operateButton_ = nullptr;
    engine::MenuItemSprite* backButton_ = nullptr;
    engine::Label* operateCaption_ = nullptr;
    engine::Node* countPlate_ = nullptr;
    engine::Label* countLabel_ = nullptr;
    FocusGroup* focus_ = nullptr;  // a child
    bool returning_ = false;
};
