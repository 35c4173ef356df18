#include "game/ui/front/HelpLayer.h"

#include <string>
#include <vector>

#include "engine/runtime/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"

namespace {

struct PageLayout {
    engine::Vec2 illustration;
    engine::Vec2 hand;
};
// Fractions of the page; the hand points at the control the page explains.
constexpr PageLayout kPages[HelpLayer::kPageCount] = {
    {{0.5f, 0.3f}, {0.12f, 0.1f}},
    {{0.5f, 0.5f}, {0.9f, 0.1f}},
    {{0.5f, 0.3f}, {0.9f, 0.2f}},
    {{0.5f, 0.5f}, {0.5f, 0.5f}},
};

// Above and below the text's centre, as a fraction of the page, inside the border.
constexpr float kTextRoom = 0.065f;

engine::Node* makePage(int index, const engine::Size& pageSize) {
    engine::Node* page = engine::Node::create();
    page->setContentSize(pageSize);
    engine::Sprite* bg = frontui::createFrameSprite("tip_bg.png");
    bg->setAnchorPoint(engine::Vec2(0, 0));
    page->addChild(bg);

    const std::string key = "help_info_" + std::to_string(index);
    if (engine::Label* text = QZLabelUtils::createLabelWithFontSizeAndColor(
            QZTextManager::getInstance()->getStringByName(key), 26, QZLabelUtils::BLACK)) {
        text->setWidth(0.7f * pageSize.width);
        text->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        text->setPosition(0.5f * pageSize.width, 0.9f * pageSize.height);
        // Centred at 0.9 of the page, a text of three lines would reach into the
        // page's border: such a text is drawn smaller, within two lines' room.
        const float room = 2 * kTextRoom * pageSize.height;
        const float height = text->getContentSize().height;
        if (height > room) text->setScale(room / height);
        bg->addChild(text);
    }
    const PageLayout& layout = kPages[index];
    engine::Sprite* picture = frontui::createFrameSprite("tip_" + std::to_string(index) + ".png");
    picture->setPosition(layout.illustration.x * pageSize.width, layout.illustration.y * pageSize.height);
    bg->addChild(picture);
    engine::Sprite* hand = frontui::createFrameSprite("tip_hand.png");
    hand->setPosition(layout.hand.x * pageSize.width, layout.hand.y * pageSize.height);
    hand->runAction(engine::RepeatForever::create(engine::Blink::create(0.7f, 1)));
    bg->addChild(hand);
    return page;
}

}  // namespace

HelpLayer::HelpLayer() { QZTextureManager::getInstance()->addTextureByPlistFile(kSheet, kSheetImage); }

HelpLayer::~HelpLayer() { QZTextureManager::getInstance()->removeTextureByPlistFile(kSheet, kSheetImage); }

bool HelpLayer::init() {
    if (!PanelLayer::init()) return false;
    const float s = GameData::getInstance()->getScreenScale();
    const engine::Size panelSize(700 * s, 500 * s);
    setPanelSize(panelSize);
    const float W = panelSize.width, H = panelSize.height;

    std::vector<engine::MenuItem*> items;
    auto addButton = [&items](const char* normal, const char* pressed, const engine::Vec2& at, engine::MenuCallback cb) {
        engine::MenuItemSprite* button = QZButtonUtils::createIconBtn(normal, pressed);
        if (button) {
            button->setCallback(std::move(cb));
            button->setPosition(at);
            items.push_back(button);
        }
        return button;
    };
    addButton("btn_left_nor.png", "btn_left_dow.png", engine::Vec2(-0.1f * W, 0.45f * H),
              [this](engine::Ref* sender) { onArrowLeft(sender); });
    addButton("btn_right_nor.png", "btn_right_dow.png", engine::Vec2(1.1f * W, 0.45f * H),
              [this](engine::Ref* sender) { onArrowRight(sender); });
    engine::MenuItemSprite* close = addButton("btn_cancel_nor.png", "btn_cancel_dow.png",
                                              engine::Vec2(0.98f * W, 0.98f * H),
                                              [this](engine::Ref* sender) { onClose(sender); });
    if (auto* menu = engine::Menu::createWithArray(items)) {
        menu->setPosition(0, 0);
        panel_->addChild(menu, 1);
    }

    pageView_ = engine::PageView::create();
    if (!pageView_) return true;
    const engine::Size pageSize = frontui::createFrameSprite("tip_bg.png")->getContentSize();
    pageView_->setContentSize(pageSize);
    pageView_->setPosition(W / 2 - pageSize.width / 2, H / 2 - pageSize.height / 2);
    pageView_->setIndicatorEnabled(true);
    pageView_->setIndicatorPosition(engine::Vec2(pageSize.width / 2, 0));
    pageView_->setIndicatorSelectedIndexColor(engine::Color3B(0, 255, 0));
    for (int i = 0; i < kPageCount; ++i) pageView_->addPage(makePage(i, pageSize));
    panel_->addChild(pageView_);

    // With the keys the page itself has the focus: left and right turn it as
    // the arrow buttons do, Enter turns on and closes after the last page.
    FocusGroup::Custom pages;
    pages.target = [this]() -> engine::Node* { return pageView_; };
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
    focus_->add(close);
    return true;
}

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
