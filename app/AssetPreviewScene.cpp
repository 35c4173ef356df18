/*
 * Builds one still scene from two fixed tables: a row of sprites from left to right near the top,
 * a column of labels below it and a pair of sprites at the right. The sprites are looked up by
 * frame name, so the sheet is loaded before the first of them is made. A sprite or label that
 * cannot be created is left out and the rest is still placed.
 */
#include "app/AssetPreviewScene.h"

#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"
#include "game/framework/QZShaderHelper.h"

using namespace engine;

namespace {

struct Line {
    const char* lang;
    const char* text;
};

// "Start the journey to the west" as each language's player would read it.
const Line kLines[] = {
    {"zh", "踏上西行之路"},
    {"en", "Start the journey to the west"},
    {"fr", "En route vers l'Ouest"},
    {"ru", "В путь на Запад"},
    {"ko", "서쪽으로 떠나는 여정"},
    {"ja", "西への旅に出よう"},
};

const char* kFrames[] = {"btn_start_nor.png", "btn_help_nor.png", "btn_setting_nor.png", "bush.png",
                         "menu_hedgehog_0.png"};

}  // namespace

Scene* createAssetPreviewScene() {
    Scene* scene = Scene::create();
    Size win = Director::getInstance()->getWinSize();
    scene->addChild(LayerColor::create(Color4B(58, 96, 150, 255)));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/menu.plist");

    float x = 40;
    for (const char* name : kFrames) {
        // A missing frame leaves no gap, since x moves on only for a sprite that was made. One 100
        // wide at x = 40 is centred at 90, and the next starts at 180.
        if (Sprite* sprite = Sprite::createWithSpriteFrameName(name)) {
            float w = sprite->getContentSize().width;
            sprite->setPosition(x + w / 2, win.height - 110);
            scene->addChild(sprite);
            x += w + 40;
        }
    }

    float y = win.height - 230;
    for (const Line& line : kLines) {
        Label* tag = Label::createWithTTF(line.lang, "fonts/font_fzcyt.ttf", 26);
        Label* text = Label::createWithTTF(line.text, "fonts/font_fzcyt.ttf", 34);
        if (tag && text) {
            tag->setPosition(70, y);
            tag->setTextColor(Color4B(255, 220, 120, 255));
            // Anchored at its left edge, so texts of different lengths all start at x = 120.
            text->setAnchorPoint(Vec2(0, 0.5f));
            text->setPosition(120, y);
            text->enableOutline(Color4B(40, 30, 20, 255), 2);
            scene->addChild(tag);
            scene->addChild(text);
        }
        // Moves down even when a label failed, so each language keeps its own row.
        y -= 58;
    }

    // The same button plain and grey, as a locked map is shown.
    for (int i = 0; i < 2; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("btn_start_nor.png");
        if (!sprite) break;
        sprite->setPosition(win.width - 200, win.height - 330 - i * 150.0f);
        if (i == 1) QZShaderHelper::qzGrayShader(sprite);
        scene->addChild(sprite);
    }
    return scene;
}
