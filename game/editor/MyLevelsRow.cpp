/*
 * Builds a row of menu buttons from the player's saved pieces. One pass over the saved names opens
 * each piece and groups the readable ones by map; a second pass lays out a plate for each group,
 * and a last plate counts the unreadable ones. The plates share a running x and y, so the order of
 * the addPlate calls is the order on screen. Pressing a map's plate starts a custom run of its
 * files.
 */
#include "game/editor/MyLevelsRow.h"

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"
#include "game/editor/EditorFiles.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameLogic.h"
#include "game/ui/front/FrontUi.h"

engine::Node* createMyLevelsRow() {
    // Pieces by the map whose sheets and rules they use. A damaged one (not a
    // piece, nested past reason, a FIFO) is counted, never played.
    std::map<int, std::vector<std::string>> byMap;
    int damaged = 0;
    for (const std::string& name : EditorFiles::listNames()) {
        const EditorFiles::Opened opened = EditorFiles::openName(name);
        if (opened.ok) byMap[opened.map].push_back(EditorFiles::pathOf(name));
        else ++damaged;
    }
    // With only damaged pieces the row is still built, holding just their plate.
    if (byMap.empty() && damaged == 0) return nullptr;
    // Each button is a name plate like the maps' own, its number in the same
    // badge as the map it plays: "My levels" (4) plays the pieces made for map 4.
    QZTextManager* texts = QZTextManager::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    constexpr float kGap = 30, kRowGap = 22;
    const float left = 0.03f * win.width, right = win.width - 150;  // clear of the back button
    std::vector<engine::MenuItem*> items;
    float x = left, y = 0.05f * win.height;
    auto addPlate = [&](const std::string& caption, int number) -> engine::MenuItemSprite* {
        engine::MenuItemSprite* button = QZButtonUtils::createScaleBtn("c_title_bg.png");
        if (!button) return nullptr;
        const engine::Size plate = button->getContentSize();
        // Starts a new row when the plate would pass the right limit. In a window 1000 wide, left
        // is 30 and right 850: plates 300 wide go to 30 and 360, and the third, at 690, would end
        // at 990 and wraps. The test x > left keeps an overwide plate from leaving an empty row
        // behind.
        if (x > left && x + plate.width > right) {
            x = left;
            y += plate.height + kRowGap;
        }
        if (engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(caption, 24, engine::Color4B(84, 39, 26, 255))) {
            label->setPosition(plate.width / 2 - 6, plate.height / 2);
            frontui::fitWidth(label, plate.width - 40);
            button->addChild(label, 1);
        }
        if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("c_num_bg.png")) {
            badge->setPosition(plate.width - 8, plate.height - 4);
            button->addChild(badge, 2);
            const engine::Size b = badge->getContentSize();
            if (engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(std::to_string(number), 22,
                                                                                  engine::Color4B(254, 253, 99, 255))) {
                label->setPosition(b.width / 2, b.height / 2);
                badge->addChild(label);
            }
        }
        // x and y are the plate's lower left corner, as the wrap test above assumes.
        button->setAnchorPoint(engine::Vec2(0, 0));
        button->setPosition(x, y);
        items.push_back(button);
        x += plate.width + kGap;
        return button;
    };
    const std::string caption = texts->getStringByName("chapter_my_levels");
    for (const auto& [map, files] : byMap) {
        // Map indexes start at 0 while the badge counts from 1, so index 3 reads 4.
        engine::MenuItemSprite* button = addPlate(caption, map + 1);
        if (!button) continue;
        const int m = map;
        // The callback outlives byMap, which is gone when this function returns, so it takes its
        // own copy of the list.
        const std::vector<std::string> run = files;
        button->setCallback([m, run](engine::Ref*) {
            QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
            GameLogic::getInstance()->playCustomRun(m, run, false);
        });
    }
    // The damaged ones are shown, how many there are, and do nothing.
    if (damaged > 0) {
        if (engine::MenuItemSprite* button = addPlate(texts->getStringByName("chapter_my_levels_damaged"), damaged)) {
            button->setName(kMyLevelsDamagedName);
            button->setEnabled(false);
            // Lets the opacity below reach the caption and the badge, which are children of the
            // plate.
            button->setCascadeOpacityEnabled(true);
            button->setOpacity(150);
        }
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    if (menu) {
        menu->setPosition(0, 0);
        menu->setName(kMyLevelsRowName);
    }
    return menu;
}
