/*
 * Drives the store screen with taps, drags and waits, then compares its labels, button and item
 * row with what GameData holds. The fixture opens the store on the maps tab and lets it slide in
 * before a test body runs. GameData is the shared state: a purchase goes from the button into it,
 * and the gold, count and price labels are expected to follow. Waits matter, because the row
 * refuses drags while it slides in and a new selection counts only once the snap has ended.
 */
#include <cmath>

#include "FrontFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/ui/front/PromptLayer.h"
#include "game/ui/front/store/StoreItemView.h"
#include "game/ui/front/store/StoreLayer.h"

namespace {

class StoreTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        store = StoreLayer::create();
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to use
        // a null store.
        ASSERT_NE(store, nullptr);
        scene->addChild(store);
        seconds(0.6f);  // tabs, gold and row have slid in
    }
    void TearDown() override {
        // Drops this reference before the base class tears down, so the fixture does not keep the
        // store alive beyond that point.
        store = nullptr;
        FrontTest::TearDown();
    }
    StoreItemView* view() const { return store->getItemView(); }
    float space() const { return view()->getItemSpace(); }
    engine::Vec2 rowCentre() const { return centreOf(view()); }
    // Drags the row by whole item spaces (positive: towards later items) and
    // waits for the snap.
    void scrollBy(int items) {
        // Later items lie to the right, so the finger has to move left: scrollBy(1) ends one item
        // space left of the start. A whole number of spaces ends with an item already centred,
        // which is why a short wait is enough for the snap.
        const engine::Vec2 from = rowCentre();
        drag(from, from - engine::Vec2(space() * static_cast<float>(items), 0));
        seconds(0.2f);
    }
    void openTab(int category) {
        tapNode(store->getTab(category));
        // Covers the new row's slide-in. A drag made earlier would be refused, and a scrollBy()
        // right after it would select nothing.
        seconds(0.6f);
    }
    // One button serves for buying and for equipping; which of the two a tap does depends on the
    // state of the selected item.
    void operate() { tapNode(store->getOperateButton()); }
    bool buttonShown() const { return store->getOperateButton()->isVisible(); }
    std::string caption() const { return store->getOperateCaption()->getString(); }

    // Holds the store after it has removed itself from the scene, so a test can still ask a closed
    // store for its parent.
    engine::RefPtr<StoreLayer> store;
};

TEST_F(StoreTest, OpensOnTheMapsTabWithMapZeroOwnedAndTheGoldShown) {
    EXPECT_EQ(store->getCategory(), StoreLayer::MAPS);
    EXPECT_EQ(store->getSelectedItem(), 0);
    // Index 1 is the look of the open tab and index 0 that of a closed one.
    EXPECT_EQ(store->getTab(0)->getSelectedIndex(), 1u);
    EXPECT_EQ(store->getTab(1)->getSelectedIndex(), 0u);
    EXPECT_EQ(store->getGoldDisplay()->getString(), "5000");
    EXPECT_EQ(store->getNameLabel()->getString(), text("map_name_0"));
    EXPECT_FALSE(buttonShown()) << "an unlocked map has nothing to buy";
    EXPECT_FALSE(store->getPriceLabel()->isVisible());
    EXPECT_FALSE(view()->getItemByIndex(0)->isLocked());
    EXPECT_TRUE(view()->getItemByIndex(1)->isLocked());
}

TEST_F(StoreTest, BuyingALockedMapUnlocksItAndHidesPriceAndButton) {
    scrollBy(1);
    ASSERT_EQ(store->getSelectedItem(), 1);
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(caption(), text("store_buy_str"));
    EXPECT_EQ(store->getPriceLabel()->getString(), "10000 gold");

    GameData::getInstance()->addGolds(6000);
    // The gold display follows GameData without any call on the store: 5000 at the start plus 6000
    // gives 11000, and the 10000 map then leaves 1000.
    EXPECT_EQ(store->getGoldDisplay()->getString(), "11000");
    operate();
    EXPECT_FALSE(GameData::getInstance()->isMapLocked(1));
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 1000);
    EXPECT_EQ(store->getGoldDisplay()->getString(), "1000");
    EXPECT_FALSE(buttonShown());
    EXPECT_FALSE(store->getPriceLabel()->isVisible());
    EXPECT_FALSE(view()->getItemByIndex(1)->isLocked());
}

TEST_F(StoreTest, PropPackOfTenAddsTenOfItsPropAndTheCountFollows) {
    openTab(StoreLayer::PROPS);
    scrollBy(4);
    ASSERT_EQ(store->getSelectedItem(), 4);
    EXPECT_EQ(store->getCountLabel()->getString(), "Owned: 3");
    EXPECT_TRUE(store->getCountPlate()->isVisible());
    // The pack costs 6000, so the starting 5000 plus 1000 is spent to exactly 0.
    GameData::getInstance()->addGolds(1000);
    operate();
    // The place in the row is not the prop's index: item 4 is a pack of prop 1, which goes from 3
    // to 13 while prop 0 keeps its 3.
    EXPECT_EQ(GameData::getInstance()->getPropCountByIndex(1), 13);
    EXPECT_EQ(GameData::getInstance()->getPropCountByIndex(0), 3);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 0);
    EXPECT_EQ(store->getCountLabel()->getString(), "Owned: 13");
    EXPECT_EQ(caption(), text("store_buy_str")) << "props can always be bought again";
}

TEST_F(StoreTest, EquipmentIsBoughtThenEquippedWhichDisablesTheButton) {
    openTab(StoreLayer::EQUIPMENT);
    GameData::getInstance()->addGolds(45000);
    // A newly opened tab has item 0 selected, so no scroll is needed. The price is 50000: the
    // starting 5000 plus the 45000 just added, leaving 0.
    operate();
    EXPECT_FALSE(GameData::getInstance()->isEquipmentLocked(0));
    EXPECT_EQ(caption(), text("store_equip_str"));
    EXPECT_FALSE(store->getPriceLabel()->isVisible());
    EXPECT_TRUE(store->getOperateButton()->isEnabled());

    // The same button now equips, which costs nothing. Once the item is in use the button stays
    // visible but disabled, unlike that of an owned map, which is hidden.
    operate();
    EXPECT_EQ(GameData::getInstance()->getCurrentEquipment(), 0);
    EXPECT_EQ(caption(), text("store_equipped_str"));
    EXPECT_FALSE(store->getOperateButton()->isEnabled());
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 0);
    operate();  // a disabled button spends nothing
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 0);
}

TEST_F(StoreTest, EquippingAnotherSkinShowsItInUseAtOnce) {
    openTab(StoreLayer::SKINS);
    EXPECT_EQ(caption(), text("store_equipped_str")) << "skin 0 is worn from the start";
    EXPECT_FALSE(store->getOperateButton()->isEnabled());
    scrollBy(1);
    // Brings the gold to 20000, enough for skin 1. Buying alone does not put the skin on; that
    // takes the second tap below.
    GameData::getInstance()->addGolds(15000);
    operate();
    ASSERT_FALSE(GameData::getInstance()->isSkinLocked(1));
    EXPECT_EQ(caption(), text("store_equip_str"));
    operate();
    EXPECT_EQ(GameData::getInstance()->getCurrentSkin(), 1);
    EXPECT_EQ(caption(), text("store_equipped_str"));
    EXPECT_FALSE(store->getOperateButton()->isEnabled());
}

TEST_F(StoreTest, TooLittleGoldSpendsNothingAndItsPromptOffersARewardAd) {
    openTab(StoreLayer::EQUIPMENT);
    // Equipment 0 costs 50000 and only 5000 is there, so the tap must leave both the gold and the
    // lock as they were.
    operate();
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 5000);
    EXPECT_TRUE(GameData::getInstance()->isEquipmentLocked(0));
    seconds(0.4f);
    // The listener found for the back key is the layer on top, so the cast also proves that the
    // prompt has taken over from the store.
    auto* prompt = dynamic_cast<PromptLayer*>(findKeyBackListener());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getContent(), text("prompt_no_money"));

    // OK is the prompt's left button.
    engine::MenuItem* ok = nullptr;
    // Walks the whole tree below the prompt and keeps the menu item with the smallest x. It is a
    // std::function because the lambda has to call itself by name. The x values are relative to
    // each item's parent, so the comparison relies on the buttons sharing one.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        for (engine::Node* c : n->getChildren()) {
            if (auto* item = dynamic_cast<engine::MenuItem*>(c); item && (!ok || item->getPositionX() < ok->getPositionX())) ok = item;
            walk(c);
        }
    };
    walk(prompt);
    tapNode(ok);
    EXPECT_EQ(asked.rewardAds, 1);
    seconds(0.3f);
    EXPECT_EQ(findKeyBackListener(), store.get()) << "the store is on top again";
}

TEST_F(StoreTest, DraggingPastTheLastItemStopsHalfASpaceBeyondAndSnapsBackInProportion) {
    const engine::Vec2 from = rowCentre();
    touch(engine::TouchPhase::BEGAN, from);
    touch(engine::TouchPhase::MOVED, from - engine::Vec2(space() * 20, 0));
    // The container's x is the window's centre minus one space per item, so item 5, the last of
    // six, is centred at width / 2 - 5 spaces.
    const float lastCentred = win().width / 2 - space() * 5;
    EXPECT_FLOAT_EQ(view()->getContainer()->getPositionX(), lastCentred - space() / 2);
    touch(engine::TouchPhase::ENDED, from - engine::Vec2(space() * 20, 0));

    // Half a space away: half a second to the last item.
    seconds(0.4f);
    EXPECT_LT(view()->getContainer()->getPositionX(), lastCentred);
    // The selection does not move with the drag or the glide. It is still the old item at 0.4 s
    // and changes when the row comes to rest, after 0.5 s.
    EXPECT_EQ(view()->getSelectedIndex(), 0);
    seconds(0.15f);
    EXPECT_FLOAT_EQ(view()->getContainer()->getPositionX(), lastCentred);
    EXPECT_EQ(view()->getSelectedIndex(), 5);
    EXPECT_EQ(store->getSelectedItem(), 5);
    EXPECT_FLOAT_EQ(view()->getItemByIndex(5)->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(view()->getItemByIndex(4)->getScale(), 1.0f);

    // Dragging the other way stops half a space before the first item.
    drag(rowCentre(), rowCentre() + engine::Vec2(space() * 20, 0), 2);
    // Read without a wait, before the snap has carried the row back to the first item.
    EXPECT_FLOAT_EQ(view()->getContainer()->getPositionX(), win().width / 2 + space() / 2);
}

TEST_F(StoreTest, CentredScaleFallsLinearlyToOneAtNinetyFivePercentOfASpace) {
    const float s = 200;
    EXPECT_FLOAT_EQ(StoreItemView::centredScale(0, s), 1.5f);
    // Halfway to the 0.95 limit gives half of the extra size: 1.5 - 0.5 * 0.475 / 0.95 = 1.25.
    EXPECT_NEAR(StoreItemView::centredScale(0.475f * s, s), 1.25f, 1e-5);
    EXPECT_FLOAT_EQ(StoreItemView::centredScale(0.95f * s, s), 1.0f);
    EXPECT_FLOAT_EQ(StoreItemView::centredScale(3 * s, s), 1.0f);
    // A space of zero has no ratio to work with and must give the plain scale of 1, not a division
    // by zero.
    EXPECT_FLOAT_EQ(StoreItemView::centredScale(0, 0), 1.0f);

    // Mid-drag, a quarter space off centre.
    const engine::Vec2 from = rowCentre();
    touch(engine::TouchPhase::BEGAN, from);
    touch(engine::TouchPhase::MOVED, from - engine::Vec2(space() / 4, 0));
    EXPECT_NEAR(view()->getItemByIndex(0)->getScale(), StoreItemView::centredScale(space() / 4, space()), 1e-5);
    touch(engine::TouchPhase::ENDED, from - engine::Vec2(space() / 4, 0));
    seconds(0.2f);  // a quarter space: a quarter second back
    EXPECT_FALSE(view()->getContainer()->getNumberOfRunningActions() == 0) << "still gliding";
    seconds(0.1f);
    EXPECT_FLOAT_EQ(view()->getContainer()->getPositionX(), win().width / 2);
}

TEST_F(StoreTest, ATabChangeDuringTheSlideInNeverSelectsBeyondTheNewRow) {
    openTab(StoreLayer::PROPS);
    scrollBy(5);
    ASSERT_EQ(store->getSelectedItem(), 5);

    tapNode(store->getTab(StoreLayer::EQUIPMENT));  // four items
    seconds(0.1f);
    ASSERT_TRUE(view()->isSliding());
    const engine::Vec2 row = rowCentre();
    drag(row, row - engine::Vec2(space() * 3, 0));  // refused while sliding
    GameData::getInstance()->addGolds(1);           // the data changes mid-slide
    // Item 5 was selected among the props, but this row ends at index 3. The refresh set off by
    // the added gold must therefore use item 0 and not the old index.
    EXPECT_EQ(store->getSelectedItem(), 0);
    EXPECT_LT(view()->getSelectedIndex(), 4);
    EXPECT_EQ(store->getNameLabel()->getString(), text("item_name_2_0"));
    seconds(0.5f);
    EXPECT_FALSE(view()->isSliding());
    EXPECT_EQ(view()->getSelectedIndex(), 0);
    EXPECT_EQ(view()->getItemCount(), 4u);
    EXPECT_FLOAT_EQ(view()->getContainer()->getPositionX(), win().width / 2);
}

TEST_F(StoreTest, BackButtonAndBackKeyCloseTheStoreThroughTheReturnCallback) {
    int returned = 0;
    store->setReturnCallback([&returned] { ++returned; });
    pressBack();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(store->getParent(), nullptr);
    // The store consumed the key itself; it did not pass on to the screen behind.
    EXPECT_EQ(screenBacks, 0);
    store = nullptr;
    // Dropping the reference is not enough while the autorelease pool may still hold one. The pool
    // is emptied first so that the store is gone when its sheet's count is read.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(QZTextureManager::getInstance()->getRefCountByKey("res/store.plist"), 0)
        << "the store's sheets go with it";
}

TEST_F(StoreTest, StarsTwinkleOutOfStep) {
    StoreItem* a = view()->getItemByIndex(0);
    StoreItem* b = view()->getItemByIndex(1);
    EXPECT_GE(a->getTwinkleDelay(), 1.0f);
    EXPECT_LT(a->getTwinkleDelay(), 3.0f);
    EXPECT_NE(a->getTwinkleDelay(), b->getTwinkleDelay());
    EXPECT_FLOAT_EQ(a->getStarHolder()->getRotation(), -15.0f);
    // Runs to about half a second after the first item's twinkle begins. A delay of 1.0 gives a
    // wait of 0.92 s, so the 1.0 lower bound checked above also keeps this value positive.
    seconds(a->getTwinkleDelay() + 0.5f - 0.6f + 0.02f);  // the store already ran 0.6 s
    EXPECT_GT(a->getStar()->getOpacity(), 200);
}

}  // namespace

TEST_F(StoreTest, ATapOnASideItemBringsItToTheMiddleAndSelectsIt) {
    // Two items to the right, then one back to the left; a tap on the centred
    // item or on the band past the last item keeps the selection.
    const engine::Vec2 centre = rowCentre();
    struct Tap {
        float offset;  // item spaces from the view's centre
        int selected;
    };
    // The cases build on each other, since an offset counts from the item centred at that moment:
    // 0 + 2 = 2, 2 - 1 = 1, 1 + 0 = 1, and 1 + 5 = 6 is past the last index 5, so 1 stays.
    for (const Tap& t : {Tap{2, 2}, Tap{-1, 1}, Tap{0, 1}, Tap{5, 1}}) {
        SCOPED_TRACE(t.offset);
        tap(centre + engine::Vec2(t.offset * space(), 0));
        seconds(0.6f);
        EXPECT_EQ(view()->getSelectedIndex(), t.selected);
        EXPECT_EQ(store->getSelectedItem(), t.selected);
        EXPECT_FLOAT_EQ(view()->getContainer()->getPositionX(), win().width / 2 - space() * t.selected);
    }
    EXPECT_EQ(store->getNameLabel()->getString(), text("map_name_1"));
}
