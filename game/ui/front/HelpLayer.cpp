/*
 * Builds a panel of help pages with arrow buttons, a close button and keyboard focus. The
 * constructor loads the picture sheet that init draws its frames from, and the destructor gives it
 * back. The page wording is settled while the pages are built, from whether the player last used
 * keys or touch. Buttons and keys end in the same three handlers, which read the current page from
 * the page view, so no separate page counter has to be kept in step.
 */
#include "game/ui/front/HelpLayer.h"

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/framework/ControlBindings.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/framework/QZTools.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"

namespace {

// Where the parts of one page go, as fractions of the page size with y counted upwards from the
// bottom edge.
struct PageLayout {
    engine::Vec2 illustration;
    engine::Vec2 hand;
    float textBottom;  // the lowest the text may reach: the top of the picture
};
// Fractions of the page; the hand points at the control the page explains.
constexpr PageLayout kPages[HelpLayer::kPageCount] = {
    {{0.5f, 0.3f}, {0.12f, 0.1f}, 0.62f},
    {{0.5f, 0.5f}, {0.9f, 0.1f}, 0.71f},
    {{0.5f, 0.3f}, {0.9f, 0.2f}, 0.62f},
    {{0.5f, 0.5f}, {0.5f, 0.5f}, 0.71f},
};

// The text hangs from just inside the border, between the corner ornaments,
// and keeps its size: three lines of it fit above every picture.
constexpr float kTextTop = 0.96f;
constexpr float kTextWidth = 0.8f;

// Everything hangs on the background sprite, whose lower left corner lies on the page's origin. As
// the page has the background's size, page fractions hold unchanged for the sprite's children.
engine::Node* makePage(int index, const engine::Size& pageSize) {
    engine::Node* page = engine::Node::create();
    page->setContentSize(pageSize);
    engine::Sprite* bg = frontui::createFrameSprite(HelpPages::kBackground);
    bg->setAnchorPoint(engine::Vec2(0, 0));
    page->addChild(bg);

    // A player at the keyboard (or with a gamepad) reads the keys; a touch player the touches.
    const bool keys = FocusGroup::wereKeysUsed();
    // index picks both the layout and the text, so it must lie in 0 to kPageCount - 1, as the loop
    // in init gives it.
    const PageLayout& layout = kPages[index];
    if (engine::Label* text =
            QZLabelUtils::createLabelWithFontSizeAndColor(HelpLayer::pageText(index, keys), 26, QZLabelUtils::BLACK)) {
        text->setWidth(kTextWidth * pageSize.width);
        text->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        text->setAnchorPoint(engine::Vec2(0.5f, 1));
        // With the anchor at the top centre the label grows downwards from this point, so more
        // lines move its lower edge towards the picture and leave its top in place.
        text->setPosition(0.5f * pageSize.width, kTextTop * pageSize.height);
        // Only a text longer than every one of ours would be drawn smaller.
        const float room = (kTextTop - layout.textBottom) * pageSize.height;
        const float height = text->getContentSize().height;
        // On a page 500 high with textBottom 0.62 the room is 0.34 * 500 = 170; a label 200 high
        // would then be scaled to 0.85, in width as well as height.
        if (height > room) text->setScale(room / height);
        text->setName(HelpLayer::kTextName);
        bg->addChild(text);
    }
    engine::Sprite* picture = frontui::createFrameSprite(HelpPages::getPicture(index));
    picture->setPosition(layout.illustration.x * pageSize.width, layout.illustration.y * pageSize.height);
    bg->addChild(picture);
    // The hand shows where to touch: nothing to show a player at the keys.
    if (!keys) {
        engine::Sprite* hand = frontui::createFrameSprite(HelpPages::kHand);
        hand->setPosition(layout.hand.x * pageSize.width, layout.hand.y * pageSize.height);
        hand->runAction(engine::RepeatForever::create(engine::Blink::create(0.7f, 1)));
        bg->addChild(hand);
    }
    return page;
}

}  // namespace

// The text is looked up as help_keys_ or help_info_ plus the index, such as help_keys_2. A touch
// text is returned as it stands; a key text is a format that gets the names of the bound keys and
// buttons filled in.
std::string HelpLayer::pageText(int index, bool keys) {
    const std::string format =
        QZTextManager::getInstance()->getStringByName((keys ? "help_keys_" : "help_info_") + std::to_string(index));
    if (!keys) return format;
    const ControlBindings* b = ControlBindings::getInstance();
    auto k = [b](int action) { return b->describeKeys(action); };
    auto p = [b](int action) { return b->describeButtons(action); };
    using C = ControlBindings;
    // The number and order of the arguments belong to the format strings: four for page 0, two for
    // page 1, three for page 2 and seven for page 3. Changing a case means changing that text in
    // every language with it.
    switch (index) {
        case 0: return QZTools::getFormattedString(format.c_str(), k(C::RUN_LEFT), k(C::RUN_RIGHT), p(C::RUN_LEFT), p(C::RUN_RIGHT));
        case 1: return QZTools::getFormattedString(format.c_str(), k(C::JUMP), p(C::JUMP));
        case 2: return QZTools::getFormattedString(format.c_str(), k(C::SHOOT), p(C::SHOOT), k(C::PROP_1));
        case 3:
            return QZTools::getFormattedString(format.c_str(), k(C::PROP_1), k(C::PROP_2), k(C::PROP_3), p(C::PROP_1),
                                               p(C::PROP_2), p(C::PROP_3), k(C::PAUSE));
        default: return format;
    }
}

// Loaded here rather than in init, so the frames are there before the first page asks for them.
HelpLayer::HelpLayer() { QZTextureManager::getInstance()->addTextureByPlistFile(kSheet, kSheetImage); }

// Takes the same two names as the constructor, so the load and the release stay paired.
HelpLayer::~HelpLayer() { QZTextureManager::getInstance()->removeTextureByPlistFile(kSheet, kSheetImage); }

bool HelpLayer::init() {
    if (!PanelLayer::init()) return false;
    const float s = GameData::getInstance()->getScreenScale();
    const engine::Size panelSize(700 * s, 500 * s);
    setPanelSize(panelSize);
    const float W = panelSize.width, H = panelSize.height;

    std::vector<engine::MenuItem*> items;
    // Adds a button to items, or leaves it out and returns null when it cannot be made, so the
    // menu never receives a null entry.
    auto addButton = [&items](const char* normal, const char* pressed, const engine::Vec2& at, engine::MenuCallback cb) {
        engine::MenuItemSprite* button = QZButtonUtils::createIconBtn(normal, pressed);
        if (button) {
            button->setCallback(std::move(cb));
            button->setPosition(at);
            items.push_back(button);
        }
        return button;
    };
    // Positions count from the panel's lower left corner: -0.1 and 1.1 of the width put the arrows
    // just outside its sides.
    addButton("btn_left_nor.png", "btn_left_dow.png", engine::Vec2(-0.1f * W, 0.45f * H),
              [this](engine::Ref* sender) { onArrowLeft(sender); });
    engine::MenuItemSprite* right = addButton("btn_right_nor.png", "btn_right_dow.png",
                                              engine::Vec2(1.1f * W, 0.45f * H),
                                              [this](engine::Ref* sender) { onArrowRight(sender); });
    engine::MenuItemSprite* close = addButton("btn_cancel_nor.png", "btn_cancel_dow.png",
                                              engine::Vec2(0.98f * W, 0.98f * H),
                                              [this](engine::Ref* sender) { onClose(sender); });
    if (auto* menu = engine::Menu::createWithArray(items)) {
        menu->setPosition(0, 0);
        // Order 1 keeps the buttons above the page view, which joins the panel later at the
        // default order.
        panel_->addChild(menu, 1);
    }

    pageView_ = engine::PageView::create();
    // Without a page view the panel still opens with its buttons; the pages and the focus setup
    // below are skipped.
    if (!pageView_) return true;
    // This sprite is made just to be measured: the art of the background decides the page size.
    const engine::Size pageSize = frontui::createFrameSprite(HelpPages::kBackground)->getContentSize();
    pageView_->setContentSize(pageSize);
    // The page view is placed by its lower left corner, so centring takes half its size off: a
    // page 600 wide in a panel 700 wide starts at 350 - 300 = 50.
    pageView_->setPosition(W / 2 - pageSize.width / 2, H / 2 - pageSize.height / 2);
    pageView_->setIndicatorEnabled(true);
    pageView_->setIndicatorPosition(engine::Vec2(pageSize.width / 2, 0));
    pageView_->setIndicatorSelectedIndexColor(engine::Color3B(0, 255, 0));
    for (int i = 0; i < kPageCount; ++i) pageView_->addPage(makePage(i, pageSize));
    panel_->addChild(pageView_);

    // With the keys the pages have the focus: left and right turn them as the
    // arrow buttons do, Enter turns on and closes after the last page. The glow
    // sits on the button Enter stands for: the right arrow, on the last page close.
    FocusGroup::Custom pages;
    // Worked out from the current page when asked, so the glow follows a swipe too. With four
    // pages, indices 0 to 2 give the right arrow and 3 gives close.
    pages.target = [this, right, close]() -> engine::Node* {
        if (!pageView_) return nullptr;
        return pageView_->getCurrentPageIndex() < kPageCount - 1 ? right : close;
    };
    // The result says whether the move was used. Left and right count as used even at the first or
    // last page, where nothing turns; up and down do not.
    pages.move = [this](FocusGroup::Move m) {
        if (m == FocusGroup::Move::LEFT) onArrowLeft(nullptr);
        if (m == FocusGroup::Move::RIGHT) onArrowRight(nullptr);
        return m == FocusGroup::Move::LEFT || m == FocusGroup::Move::RIGHT;
    };
    pages.press = [this] {
        if (pageView_->getCurrentPageIndex() < kPageCount - 1)
            onArrowRight(nullptr);
        else
            onClose(nullptr);
    };
    focus_->addCustom(std::move(pages));
    // Close is also a focus stop of its own, so it can be reached before the last page.
    focus_->add(close);
    return true;
}

// The sender is ignored, which lets the key handlers pass nullptr. The click sounds on the first
// page too, but the index never goes below 0.
void HelpLayer::onArrowLeft(engine::Ref*) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    if (pageView_ && pageView_->getCurrentPageIndex() > 0) pageView_->scrollToPage(pageView_->getCurrentPageIndex() - 1);
}

void HelpLayer::onArrowRight(engine::Ref*) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    if (pageView_ && pageView_->getCurrentPageIndex() < kPageCount - 1)
        pageView_->scrollToPage(pageView_->getCurrentPageIndex() + 1);
}

void HelpLayer::onClose(engine::Ref*) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    hideLayer();
}
