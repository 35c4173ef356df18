#include "game/editor/MyLevelsRow.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "game/editor/EditorFiles.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameLogic.h"
#include "game/ui/front/FrontUi.h"

engine::Node* createMyLevelsRow() {
    // Pieces by the map whose sheets and rules they use.
    std::map<int, std::vector<std::string>> byMap;
    for (const std::string& name : EditorFiles::listNames()) {
        const EditorFiles::Opened opened = EditorFiles::openName(name);
        if (opened.ok) byMap[opened.map].push_back(EditorFiles::pathOf(name));
    }
    if (byMap.empty()) return nullptr;
    QZTextManager* texts = QZTextManager::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    std::vector<engine::MenuItem*> items;
    float x = 0.08f * win.width;
    for (const auto& [map, files] : byMap) {
        char caption[160];
        std::snprintf(caption, sizeof caption, "%s %d", texts->getStringByName("chapter_my_levels").c_str(), map + 1);
        engine::MenuItemSprite* button = QZButtonUtils::createIconBtnWithLabel(
            "btn_ok_nor.png", "btn_ok_dow.png", caption, 22, QZLabelUtils::WHITE, 2, engine::Color4B(84, 39, 26, 255),
            engine::Vec2(0.5f, 0.5f));
        if (!button) continue;
        frontui::fitCaptions(button, button->getContentSize().width - 12);
        button->setPosition(x, 0.06f * win.height);
        const int m = map;
        const std::vector<std::string> run = files;
        button->setCallback([m, run](engine::Ref*) {
            QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
            GameLogic::getInstance()->playCustomRun(m, run, false);
        });
        items.push_back(button);
        x += button->getContentSize().width + 12;
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    if (menu) {
        menu->setPosition(0, 0);
        menu->setName(kMyLevelsRowName);
    }
    return menu;
}
