/*
 * Runs the store screen: tabs for the categories, a row of goods, and the name, price and button
 * for the chosen one. Picking another tab refills the row and slides it in; when the row settles
 * it reports its selected item, and updateItemInfo rewrites the texts and the button from
 * GameData. Buying or equipping changes GameData, whose notices arrive at dataChangeHandler and
 * refresh the gold and the same texts. category_ and selectedItem_ are the state these paths
 * share. init must have built the row before onEnter registers with it.
 */
#include "game/ui/front/store/StoreLayer.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/data/StoreCatalog.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/framework/QZTools.h"
#include "game/platform/PlatformHandler.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/PromptLayer.h"
#include "game/ui/front/store/StoreItem.h"
#include "game/ui/front/store/StoreItemView.h"

namespace {

constexpr const char* kStoreSheet = "res/store.plist";
constexpr const char* kStoreImage = "res/store.png";
constexpr const char* kHeroSheet = "res/hero.plist";
constexpr const char* kHeroImage = "res/hero.png";
constexpr const char* kGoldCharMap = "imgs/num_gold.png";
constexpr float kEnterTime = 0.5f;

// A category's tab.
struct CategoryInfo {
    const char* captionKey;
    const char* tabNormal;
    const char* tabSelected;
};

// Indexed straight by the category, so the rows must keep the order of the StoreLayer categories,
// and callers must pass a valid one.
const CategoryInfo& info(int category) {
    static const CategoryInfo kCategories[StoreLayer::CATEGORY_COUNT] = {
        {"str_map", "btn_map_nor.png", "btn_map_dow.png"},
        {"str_prop", "btn_prop_nor.png", "btn_prop_dow.png"},
        {"str_weapon", "btn_weapon_nor.png", "btn_weapon_dow.png"},
        {"str_hero", "btn_skin_nor.png", "btn_skin_dow.png"},
    };
    return kCategories[category];
}

bool validCategory(int category) { return category >= 0 && category < StoreLayer::CATEGORY_COUNT; }

std::string text(const std::string& key) { return QZTextManager::getInstance()->getStringByName(key); }

void playClick() { QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound); }

}  // namespace

// Done in the constructor so that both sheets are registered before init creates any sprite. The
// destructor removes the same two pairs.
StoreLayer::StoreLayer() {
    QZTextureManager::getInstance()->addTextureByPlistFile(kStoreSheet, kStoreImage);
    QZTextureManager::getInstance()->addTextureByPlistFile(kHeroSheet, kHeroImage);
}

StoreLayer::~StoreLayer() {
    QZTextureManager::getInstance()->removeTextureByPlistFile(kStoreSheet, kStoreImage);
    QZTextureManager::getInstance()->removeTextureByPlistFile(kHeroSheet, kHeroImage);
}

bool StoreLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;

    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 180))) addChild(dim, -1);

    engine::Sprite* band = frontui::createFrameSprite("store_bg_bar.png");
    const engine::Size bandSize = band->getContentSize();
    band->setPosition(w / 2, h / 2);
    if (bandSize.width > 0) band->setScaleX(w / bandSize.width);
    band->setScaleY(1.2f);
    addChild(band);

    itemView_ = StoreItemView::create();
    // As tall as the bar at its scale of 1.2, and placed so that both share a middle: a bar 200
    // high gives a view of 240 that starts 120 below the window's centre line.
    itemView_->setViewSize(engine::Size(w, 1.2f * bandSize.height));
    itemView_->setItemSpace(0.2f * w);
    itemView_->setPosition(0, h / 2 - 0.6f * bandSize.height);
    addChild(itemView_);

    // Tabs slide down into the top-left corner.
    const float tabWidth = frontui::createFrameSprite("btn_map_nor.png")->getContentSize().width;
    const std::array<QZButtonUtils::Callback, CATEGORY_COUNT> tabCallbacks = {
        [this](engine::Ref* s) { onMap(s); }, [this](engine::Ref* s) { onProp(s); },
        [this](engine::Ref* s) { onWeapon(s); }, [this](engine::Ref* s) { onHero(s); }};
    std::vector<engine::MenuItem*> tabItems;
    for (int k = 0; k < CATEGORY_COUNT; ++k) {
        const CategoryInfo& c = info(k);
        engine::MenuItemToggle* tab = QZButtonUtils::createIconToggleWithLabel(
            tabCallbacks[static_cast<size_t>(k)], c.tabNormal, c.tabSelected, text(c.captionKey), 26,
            engine::Color4B(241, 255, 80, 255), 2, engine::Color4B(84, 35, 26, 255), engine::Vec2(0.5f, 0));
        if (!tab) continue;
        // Neighbouring tabs stand 1.2 tab widths apart: no caption may reach the next one.
        frontui::fitCaptions(tab, 1.2f * tabWidth - 8.0f);
        tab->setAnchorPoint(engine::Vec2(0, 1));
        // Each tab starts 1.2 tab widths after the one before: tabs 100 wide stand at 0, 120, 240
        // and 360.
        tab->setPosition(1.2f * static_cast<float>(k) * tabWidth, 0);
        tab->setTag(k);
        tabs_[static_cast<size_t>(k)] = tab;
        tabItems.push_back(tab);
    }
    tabMenu_ = engine::Menu::createWithArray(tabItems);
    // Starts 500 above the window's top edge, and the action brings it to 10 below that edge. The
    // gold and the back button come in from the right in the same way.
    tabMenu_->setPosition(10, h + 500);
    tabMenu_->runAction(engine::MoveTo::create(kEnterTime, engine::Vec2(10, h - 10)));
    addChild(tabMenu_);

    // This label and the other texts about the chosen item start empty; updateItemInfo fills them.
    nameLabel_ = QZLabelUtils::createLabelWithSizeColorAndOutline("", 32, QZLabelUtils::WHITE, 2, QZLabelUtils::BLACK);
    nameLabel_->setPosition(w / 2, 0.83f * h);
    addChild(nameLabel_);

    descLabel_ = QZLabelUtils::createLabelWithFontSizeAndColor("", 24, QZLabelUtils::WHITE);
    descLabel_->setWidth(w / 2);
    descLabel_->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    descLabel_->setPosition(w / 2, 0.74f * h);
    addChild(descLabel_);

    priceLabel_ = QZLabelUtils::createLabelWithSizeColorAndOutline("", 36, QZLabelUtils::WHITE, 2,
                                                                   engine::Color4B(173, 94, 36, 255));
    priceLabel_->setPosition(w / 2, 0.28f * h);
    addChild(priceLabel_);

    // The gold: ten equal cells "0" to "9" across the character map.
    if (engine::Texture2D* digits = engine::TextureCache::getInstance()->addImage(kGoldCharMap)) {
        const engine::Size cells = digits->getContentSize();
        // The image is cut into ten digits: 200 by 30 gives cells of 20 by 30, and '0' names the
        // first cell.
        gold_ = engine::LabelAtlas::create(std::to_string(GameData::getInstance()->getPlayerGold()), kGoldCharMap,
                                           static_cast<int>(cells.width) / 10, static_cast<int>(cells.height), '0');
    }
    if (gold_) {
        // Held by its top right corner, so a longer number grows to the left and stays in the
        // window.
        gold_->setAnchorPoint(engine::Vec2(1, 1));
        gold_->setPosition(w + 500, h - 20);
        gold_->runAction(engine::MoveTo::create(kEnterTime, engine::Vec2(w - 20, h - 20)));
        addChild(gold_);
    } else {
        engine::log("StoreLayer: %s is missing", kGoldCharMap);
    }

    countPlate_ = frontui::createFrameSprite("item_count_bg.png");
    countPlate_->setAnchorPoint(engine::Vec2(0, 0.5f));
    countPlate_->setPosition(0, 0.05f * h);
    addChild(countPlate_);
    const engine::Size plate = countPlate_->getContentSize();
    countLabel_ = QZLabelUtils::createLabelWithSizeColorAndOutline("", 32, QZLabelUtils::WHITE, 2,
                                                                   engine::Color4B(86, 99, 49, 255));
    countLabel_->setPosition(0.4f * plate.width, 0.5f * plate.height);
    countPlate_->addChild(countLabel_);

    if (auto* back = QZButtonUtils::createIconBtn("btn_back_nor.png", "btn_back_dow.png")) {
        backButton_ = back;
        back->setCallback([this](engine::Ref* s) { onReturn(s); });
        back->setAnchorPoint(engine::Vec2(1, 0));
        back->setPosition(w - 20, 10);
        engine::Menu* backMenu = engine::Menu::createWithItem(back);
        backMenu->setPosition(500, 0);
        backMenu->runAction(engine::MoveTo::create(kEnterTime, engine::Vec2(0, 0)));
        addChild(backMenu);
    }

    operateButton_ = QZButtonUtils::createIconBtn("btn_buy_nor.png", "btn_buy_dow.png", "btn_buy_dow.png");
    if (operateButton_) {
        operateButton_->setCallback([this](engine::Ref* s) { onOperate(s); });
        operateButton_->setPosition(w / 2, 0.12f * h);
        const engine::Size button = operateButton_->getContentSize();
        operateCaption_ = QZLabelUtils::createLabelWithSizeColorAndOutline("", 34, QZLabelUtils::WHITE, 2,
                                                                           engine::Color4B(234, 163, 69, 255));
        operateCaption_->setPosition(button.width / 2, button.height / 2);
        operateButton_->addChild(operateCaption_);
        engine::Menu* operateMenu = engine::Menu::createWithItem(operateButton_);
        operateMenu->setPosition(0, 0);
        addChild(operateMenu);
    }

    setTag(kKeyBackTag);
    addFocus();
    // Opens the maps by the same path as a tap, click sound included, so the tabs and the row must
    // exist by now. The texts stay empty until onEnter registers with the row.
    onMap(nullptr);
    return true;
}

void StoreLayer::addFocus() {
    focus_ = FocusGroup::attachTo(this);
    for (engine::MenuItemToggle* tab : tabs_) focus_->add(tab);
    // The row of goods: left and right go along it, Enter buys or equips.
    FocusGroup::Custom row;
    // Looked up anew on each call, because a change of tab replaces the items. It follows the
    // heading and not the selection, so the focus is already on the target while the row glides
    // there after a key press.
    row.target = [this]() -> engine::Node* { return itemView_->getItemByIndex(itemView_->getHeadingIndex()); };
    row.glowSize = frontui::createFrameSprite("store_item_bg.png")->getContentSize();
    row.move = [this](FocusGroup::Move m) {
        if (m != FocusGroup::Move::LEFT && m != FocusGroup::Move::RIGHT) return false;
        const int next = itemView_->getHeadingIndex() + (m == FocusGroup::Move::RIGHT ? 1 : -1);
        // At either end the move is reported as not handled, with no click and no glide.
        if (next < 0 || next >= StoreCatalog::getItemCount(category_)) return false;
        playClick();
        itemView_->scrollToItem(next);
        return true;
    };
    row.press = [this] {
        // A key press on the row does not go through the button, so the button's hidden or
        // disabled state has to be checked here.
        if (operateButton_ && operateButton_->isVisible() && operateButton_->isEnabled()) onOperate(nullptr);
    };
    focus_->addCustom(std::move(row));
    focus_->add(operateButton_);
    focus_->add(backButton_);
    // The row was added right after the tabs, so its index equals the number of categories. An
    // entry added before it would shift this.
    focus_->focusIndex(CATEGORY_COUNT);
}

engine::MenuItemToggle* StoreLayer::getTab(int category) const {
    return validCategory(category) ? tabs_[static_cast<size_t>(category)] : nullptr;
}

void StoreLayer::onMap(engine::Ref*) {
    playClick();
    setToggleIndex(MAPS);
}

void StoreLayer::onProp(engine::Ref*) {
    playClick();
    setToggleIndex(PROPS);
}

void StoreLayer::onWeapon(engine::Ref*) {
    playClick();
    setToggleIndex(EQUIPMENT);
}

void StoreLayer::onHero(engine::Ref*) {
    playClick();
    setToggleIndex(SKINS);
}

void StoreLayer::setToggleIndex(int category) {
    if (!validCategory(category)) return;
    // Runs before the early return below: a tap on the open tab may have flipped its toggle, and
    // this sets it back to selected.
    for (int k = 0; k < CATEGORY_COUNT; ++k)
        if (engine::MenuItemToggle* tab = tabs_[static_cast<size_t>(k)]) tab->setSelectedIndex(k == category ? 1 : 0);
    if (category == category_) return;

    // Set before the loop, because getItemState looks up the new items in category_.
    category_ = category;
    selectedItem_ = 0;
    itemView_->removeAllItems();
    for (int i = 0; i < StoreCatalog::getItemCount(category); ++i) {
        StoreItem* item = StoreItem::create();
        item->setItemSpriteFrame(StoreCatalog::getPicture(category, i));
        item->setIsLocked(getItemState(i) == LOCKED);
        itemView_->addAStoreItem(item);
    }
    // Ends by selecting item 0, which leads through onSelectedItemChanged to the new texts.
    itemView_->moveInView();
}

// Works on the current category_ and asks GameData each time, so a purchase or a change of gear
// shows at the next call. Props can be bought again and again and are always AVAILABLE; maps are
// either owned or not and never IN_USE.
int StoreLayer::getItemState(int index) const {
    GameData* data = GameData::getInstance();
    switch (category_) {
        case MAPS:
            return data->isMapLocked(index) ? LOCKED : AVAILABLE;
        case PROPS:
            return AVAILABLE;
        case EQUIPMENT:
            // A piece that is not owned is never "in use", even if a damaged save names it.
            if (data->isEquipmentLocked(index)) return LOCKED;
            return data->getCurrentEquipment() == index ? IN_USE : AVAILABLE;
        case SKINS:
            if (data->isSkinLocked(index)) return LOCKED;
            return data->getCurrentSkin() == index ? IN_USE : AVAILABLE;
        default:
            return LOCKED;
    }
}

// Arguments out of range leave the display as it was. Otherwise both are stored first, since
// getItemState reads category_.
void StoreLayer::updateItemInfo(int category, int index) {
    if (!validCategory(category) || index < 0 || index >= StoreCatalog::getItemCount(category)) return;
    category_ = category;
    selectedItem_ = index;
    const int state = getItemState(index);
    if (StoreItem* item = itemView_->getItemByIndex(index)) item->setIsLocked(state == LOCKED);

    // Map 4 uses map_name_4 for both texts; item 3 of category 2 uses item_name_2_3 and
    // item_des_2_3.
    const std::string nameKey = category == MAPS ? "map_name_" + std::to_string(index)
                                                 : "item_name_" + std::to_string(category) + "_" + std::to_string(index);
    const std::string descKey = category == MAPS ? nameKey
                                                 : "item_des_" + std::to_string(category) + "_" + std::to_string(index);
    nameLabel_->setString(text(nameKey));
    descLabel_->setString(text(descKey));

    priceLabel_->setString(
        QZTools::getFormattedString(text("store_gold_str").c_str(), StoreCatalog::getPrice(category, index)));
    // From here the display goes back to the plain buying layout, and the switch below changes
    // only what differs. Without this reset, whatever an earlier item hid or disabled would stay
    // that way.
    priceLabel_->setVisible(true);
    if (operateButton_) {
        operateButton_->setVisible(true);
        operateButton_->setEnabled(true);
    }
    countPlate_->setVisible(false);
    if (operateCaption_) operateCaption_->setString(text("store_buy_str"));

    switch (category) {
        case MAPS:
            if (state == AVAILABLE) {
                priceLabel_->setVisible(false);
                if (operateButton_) operateButton_->setVisible(false);
            }
            break;
        case PROPS: {
            // Goods 3, 4 and 5 show the same counts as 0, 1 and 2.
            const int prop = index <= 2 ? index : index - 3;
            countPlate_->setVisible(true);
            countLabel_->setString(QZTools::getFormattedString(text("store_count_str").c_str(),
                                                               GameData::getInstance()->getPropCountByIndex(prop)));
            // Centred at 0.4 of the plate, which starts at the window's edge: keep the text on it.
            countLabel_->setScale(1.0f);
            // With a plate 120 wide the text may take 88; centred at 48, it keeps 4 points from
            // the left edge. The scale went back to 1 first, so the fit starts from the new text's
            // own size and not from an earlier shrink.
            frontui::fitWidth(countLabel_, 0.8f * countPlate_->getContentSize().width - 8.0f);
            break;
        }
        default:  // equipment and skins
            // LOCKED has no branch here: it keeps the price and the buy caption set above.
            if (state == IN_USE) {
                if (operateButton_) operateButton_->setEnabled(false);
                priceLabel_->setVisible(false);
                if (operateCaption_) operateCaption_->setString(text("store_equipped_str"));
            } else if (state == AVAILABLE) {
                priceLabel_->setVisible(false);
                if (operateCaption_) operateCaption_->setString(text("store_equip_str"));
            }
            break;
    }
}

// One button does two jobs: it equips an owned skin or piece, and otherwise buys. The state is
// worked out anew from GameData and not taken from the button's look.
void StoreLayer::onOperate(engine::Ref*) {
    playClick();
    if (category_ < 0 || selectedItem_ < 0 || selectedItem_ >= StoreCatalog::getItemCount(category_)) return;
    GameData* data = GameData::getInstance();
    const int item = selectedItem_;
    const int state = getItemState(item);
    if (category_ == SKINS && state == AVAILABLE) {
        data->setCurrentSkin(item);
        // The player data tells nobody about a new skin; show it here.
        updateItemInfo(category_, item);
        return;
    }
    if (category_ == EQUIPMENT && state == AVAILABLE) {
        data->setCurrentEquipment(item);
        return;
    }
    // Nothing to buy: an owned map or the piece in use (the button is hidden or
    // disabled then; gold must never go for nothing).
    if (state == IN_USE || (category_ == MAPS && state == AVAILABLE)) return;

    // Payment comes first, so a failure here leaves with nothing handed over. Only after it
    // succeeds does the switch below deliver the good.
    if (!data->spendGolds(StoreCatalog::getPrice(category_, item))) {
        showNoMoneyPrompt();
        return;
    }
    switch (category_) {
        case MAPS: data->unlockMap(item); break;
        // Gets the good's place in the row, 3 to 5 included, and not the reduced counter index
        // that updateItemInfo works out.
        case PROPS: data->purchasePropByIndex(item); break;
        case EQUIPMENT: data->unlockEquipment(item); break;
        case SKINS: data->unlockSkin(item); break;
        default: break;
    }
    // Gold spent is kept at once, as a reward is: a closed tab or a crash must not undo it.
    data->saveData();
}

void StoreLayer::showNoMoneyPrompt() {
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return;
    // Without an ad network there is no video to offer: gold comes from play.
    const bool ads = PlatformHandler::hasRewardAds();
    prompt->setContent(text(ads ? "prompt_no_money" : "prompt_no_gold"));
    if (ads) prompt->setOKCallback([] { PlatformHandler::showRewardAd(); });
    prompt->showPrompt();
}

void StoreLayer::onReturn(engine::Ref*) {
    // A second press, by key or by touch, ends here, so the callback runs only once.
    if (returning_) return;
    returning_ = true;
    if (focus_) focus_->setEnabled(false);
    // The callback may drop the last other reference to this layer; this one keeps it alive until
    // the lines below are done.
    engine::RefPtr<engine::Node> keep(this);
    if (returnCallback_) {
        std::function<void()> callback = returnCallback_;
        callback();
    }
    playClick();
    removeFromParentAndCleanup(true);
}

// The state of the good on show may have changed along with the gold, so its texts and button are
// worked out again. The item part is skipped while no category or item is chosen.
void StoreLayer::dataChangeHandler() {
    if (gold_) gold_->setString(std::to_string(GameData::getInstance()->getPlayerGold()));
    if (category_ >= 0 && selectedItem_ >= 0) updateItemInfo(category_, selectedItem_);
}

void StoreLayer::onSelectedItemChanged() { updateItemInfo(category_, itemView_->getSelectedIndex()); }

void StoreLayer::onEnter() {
    engine::Layer::onEnter();
    GameData::getInstance()->addAListener(this);
    // The row calls back during this call, which fills in the texts without waiting for the slide
    // to end.
    itemView_->addAListener(this);
}

void StoreLayer::onExit() {
    GameData::getInstance()->removeAListener(this);
    // The row keeps a reference to its listeners and is itself a child of this layer. Left
    // registered, the two would hold each other and neither would be freed.
    itemView_->removeAListener(this);
    engine::Layer::onExit();
}
