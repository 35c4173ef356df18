/*
 * Drives menus and page views with made-up touches sent through the Director's event dispatcher,
 * the path on which their listeners receive them. The touch fixture keeps one finger for simple
 * gestures; the test with several fingers builds its own touches. The menu tests count item
 * callbacks and the touches that pass on to a listener below, while the page view tests record the
 * page index at each reported turn. Frames are run by hand wherever the result depends on time, as
 * with glides and swipe speed.
 */
#include <string>
#include <vector>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/PageView.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "tests/media/MediaFixture.h"

using namespace engine;

namespace {

Node* image(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

class TouchTest : public MediaTest {
protected:
    // BEGAN creates the finger and the other phases move that same object, so each gesture has to
    // start with BEGAN; before that `finger` is null.
    void touch(TouchPhase phase, float x, float y) {
        if (phase == TouchPhase::BEGAN) finger = makeRef<Touch>(0, Vec2(x, y));
        else finger->setTouchInfo(0, Vec2(x, y));
        Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, {finger.get()});
    }
    void tap(float x, float y) {
        touch(TouchPhase::BEGAN, x, y);
        touch(TouchPhase::ENDED, x, y);
    }
    RefPtr<Touch> finger;
};

class MenuTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        normal = image(100, 50);
        pressed = image(100, 50);
        disabled = image(100, 50);
        // The callback gets the item itself as sender, which is checked at every tap.
        item = MenuItemSprite::create(normal, pressed, disabled, [this](Ref* sender) {
            EXPECT_EQ(sender, item);
            ++taps;
        });
        item->setPosition(200, 200);  // covers 150..250 x 175..225
        menu = Menu::createWithItem(item);
        menu->setPosition(0, 0);
        scene->addChild(menu);
        // Sees whatever the menu does not swallow.
        auto* below = EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then returns false, so this listener never
        // claims it and hears nothing of its later phases.
        below->onTouchBegan = [this](Touch*, Event*) { return ++reachedBelow, false; };
        // Priority 1 puts it behind the menu's listener; otherwise it would count touches before
        // the menu could swallow them.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
        frames(1);
    }
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    Node *normal = nullptr, *pressed = nullptr, *disabled = nullptr;
    int taps = 0, reachedBelow = 0;
};

TEST_F(MenuTest, TapActivatesTheItemAndIsSwallowed) {
    // A point near the corner, 10 inside the right edge and 5 inside the bottom one, so the hit
    // area must really span the whole item.
    touch(TouchPhase::BEGAN, 240, 180);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    touch(TouchPhase::ENDED, 240, 180);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(reachedBelow, 0) << "the menu swallows touches on its items";

    tap(400, 400);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(reachedBelow, 1) << "a miss goes on to others";
}

TEST_F(MenuTest, OnlyATouchThatEndsOnTheSameItemCounts) {
    touch(TouchPhase::BEGAN, 200, 200);
    // Leaving the item drops the highlight at once, before the finger is lifted.
    touch(TouchPhase::MOVED, 400, 200);
    EXPECT_FALSE(item->isSelected()) << "the finger left the item";
    touch(TouchPhase::ENDED, 400, 200);
    EXPECT_EQ(taps, 0);

    touch(TouchPhase::BEGAN, 400, 200);  // begins off the item
    touch(TouchPhase::ENDED, 200, 200);
    EXPECT_EQ(taps, 0);

    // A cancelled touch ends on the item but must not count as a tap; it only clears the
    // highlight.
    touch(TouchPhase::BEGAN, 200, 200);
    touch(TouchPhase::CANCELLED, 200, 200);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, DisabledItemsHiddenMenusAndDisabledMenusIgnoreTaps) {
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    tap(200, 200);
    EXPECT_EQ(taps, 0);
    item->setEnabled(true);
    // Each obstacle is lifted before the next is set, so every tap meets just one. The last tap,
    // with none left, shows that the zeros before it came from the obstacles.
    menu->setEnabled(false);
    tap(200, 200);
    menu->setEnabled(true);
    // Hides the scene, not the menu: an invisible ancestor is enough to stop touches.
    scene->setVisible(false);
    tap(200, 200);
    EXPECT_EQ(taps, 0);
    scene->setVisible(true);
    tap(200, 200);
    EXPECT_EQ(taps, 1);
}


// A game's jump button: it acts as the finger lands, stays pressed while held,
// and a second finger on another press item acts beside it, as does a tap on a
// plain item in between.
TEST_F(MenuTest, PressItemsActOnTouchDownOneFingerEach) {
    int shots = 0;
    auto* shoot = MenuItemSprite::create(image(100, 50), image(100, 50), [&shots](Ref*) { ++shots; });
    shoot->setPosition(400, 200);
    menu->addChild(shoot);
    item->setActsOnPress(true);
    shoot->setActsOnPress(true);
    // Each finger needs its own id and its own Touch object, as several are down at once. The
    // RefPtr keeps it alive, since the dispatcher is handed a raw pointer.
    auto fingerAt = [](int id, float x, float y) { return makeRef<Touch>(id, Vec2(x, y)); };
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();

    RefPtr<Touch> jumpFinger = fingerAt(1, 200, 200);
    events->dispatchTouches(TouchPhase::BEGAN, {jumpFinger.get()});
    EXPECT_EQ(taps, 1) << "acts on touch-down";
    EXPECT_TRUE(item->isSelected());
    RefPtr<Touch> shootFinger = fingerAt(2, 400, 200);
    events->dispatchTouches(TouchPhase::BEGAN, {shootFinger.get()});
    EXPECT_EQ(shots, 1) << "a second finger presses another item while the first holds";
    events->dispatchTouches(TouchPhase::ENDED, {shootFinger.get()});
    EXPECT_FALSE(shoot->isSelected());
    EXPECT_TRUE(item->isSelected()) << "the other finger still holds its item";
    // The jump finger slides off and lifts elsewhere. A press item has already acted on
    // touch-down, so this only releases it.
    jumpFinger->setTouchInfo(1, Vec2(600, 600));
    events->dispatchTouches(TouchPhase::MOVED, {jumpFinger.get()});
    events->dispatchTouches(TouchPhase::ENDED, {jumpFinger.get()});
    EXPECT_EQ(taps, 1) << "lifting acts no more";
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(reachedBelow, 0);

    // A plain item is still a tap (on release), while a press item is held.
    shoot->setActsOnPress(false);
    // The same finger lands again, which makes `taps` 2, while `shoot` now waits for the release.
    jumpFinger->setTouchInfo(1, Vec2(200, 200));
    events->dispatchTouches(TouchPhase::BEGAN, {jumpFinger.get()});
    RefPtr<Touch> tapFinger = fingerAt(3, 400, 200);
    events->dispatchTouches(TouchPhase::BEGAN, {tapFinger.get()});
    EXPECT_EQ(shots, 1);
    // Each finger must stay tied to its own item: lifting the first must neither fire nor drop the
    // tap the other has begun.
    events->dispatchTouches(TouchPhase::ENDED, {jumpFinger.get()});
    EXPECT_TRUE(shoot->isSelected()) << "the jump finger's lift does not end the tap";
    events->dispatchTouches(TouchPhase::ENDED, {tapFinger.get()});
    EXPECT_EQ(shots, 2);
    // Two taps from two landings of the jump finger; two shots, one on touch-down and one on
    // release.
    EXPECT_EQ(taps, 2);
}
TEST_F(MenuTest, ToggleCyclesItsItemsBeforeCallingBack) {
    std::vector<unsigned> seen;
    auto* off = MenuItemSprite::create(image(40, 40), image(40, 40));
    auto* on = MenuItemSprite::create(image(60, 40), image(60, 40));
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); }, {off, on});
    // Starts at the last of two items, so the first tap wraps round to 0 and the second goes on to
    // 1. The callback reads the index after the change, hence {0, 1}.
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getContentSize(), Size(60, 40));
    Node* caption = image(10, 10);
    toggle->addChild(caption, 1);
    toggle->setPosition(500, 500);
    menu->addChild(toggle);
    tap(500, 500);
    tap(500, 500);
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(caption->getParent(), toggle) << "the caption stays in both states";
    // Just the selected item hangs in the tree. The other has no parent but stays alive for the
    // next turn.
    EXPECT_EQ(off->getParent(), nullptr);
    toggle->setSelectedIndex(7);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u) << "out of range is ignored";
}

// Three pages of 400 lie side by side in an inner container. Page i stays at x = 400 * i and the
// container moves to -400 * i to show it, so the tests read the container's position to see where
// the view stands.
class PageViewTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        view = PageView::create();
        view->setContentSize(Size(400, 300));
        for (int i = 0; i < 3; ++i) view->addPage(image(400, 300));
        view->addEventListener([this](Ref*, PageView::EventType) { turns.push_back(view->getCurrentPageIndex()); });
        scene->addChild(view);
        frames(1);
    }
    PageView* view = nullptr;
    std::vector<int> turns;
};

TEST_F(PageViewTest, ScrollToPageGlidesThereAndReportsOnce) {
    view->scrollToPage(2);
    EXPECT_TRUE(view->isScrolling());
    // Ten frames are a sixth of a second, too short to finish the glide; after twenty it has to
    // rest exactly on page 2.
    frames(10);
    EXPECT_GT(view->getInnerContainer()->getPositionX(), -800) << "still on the way";
    frames(10);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionX(), -800);
    EXPECT_EQ(view->getPages().at(2)->getPositionX(), 800);
    EXPECT_EQ(turns, (std::vector<int>{2}));
    // Index 9 is cut to the last page. As the view is already there, no second turn is reported.
    view->scrollToPage(9);  // clamped, already there
    frames(20);
    EXPECT_EQ(turns.size(), 1u);
    // Setting the index needs no frames: the turn is reported before the call returns.
    view->setCurrentPageIndex(0);
    EXPECT_EQ(turns, (std::vector<int>{2, 0}));
}

TEST_F(PageViewTest, SwipesTurnPagesAndShortDragsSpringBack) {
    touch(TouchPhase::BEGAN, 300, 150);
    // The frames between the touches give the gesture a duration, from which a swipe can be told
    // from a slow drag.
    frames(10);
    touch(TouchPhase::MOVED, 150, 150);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionX(), -150) << "the pages follow the finger";
    frames(10);
    touch(TouchPhase::ENDED, 150, 150);
    frames(20);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(turns, (std::vector<int>{1}));

    // 40 in a third of a second stays on page 1 and glides back to -400. The swipes that do turn
    // cover 150 and 190, also less than half a page, so crossing the middle is not required.
    touch(TouchPhase::BEGAN, 200, 150);
    frames(20);
    touch(TouchPhase::ENDED, 160, 150);  // slow and short
    frames(20);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionX(), -400);

    touch(TouchPhase::BEGAN, 200, 150);
    frames(10);
    // No MOVED comes before this, so the release point itself has to count towards the swipe.
    touch(TouchPhase::ENDED, 390, 150);  // back to the first page
    frames(20);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    tap(700, 150);  // outside the view
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
}

TEST_F(PageViewTest, IndicatorShowsOneDotPerPage) {
    EXPECT_FALSE(view->getIndicator()->isVisible());
    view->setIndicatorEnabled(true);
    view->setIndicatorPosition(Vec2(200, 0));
    view->setIndicatorSelectedIndexColor(Color3B(0, 255, 0));
    EXPECT_TRUE(view->getIndicator()->isVisible());
    // The vertex count stands in for the number of dots: with one page fewer it has to shrink.
    size_t three = view->getIndicator()->getVertexCount();
    EXPECT_GT(three, 0u);
    view->removePageAtIndex(0);
    EXPECT_LT(view->getIndicator()->getVertexCount(), three);
    EXPECT_EQ(view->getPages().at(0)->getPositionX(), 0) << "pages close up";
}

}  // namespace
