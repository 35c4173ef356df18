/*
 * Builds menu buttons from sheet frames in layers. createIconBtn makes the images and the item;
 * the scaled and captioned variants call it or each other and then alter the result. A missing
 * frame makes the whole builder return nullptr, while a caption that cannot be created just leaves
 * the button without text. No state is kept between calls.
 */
#include "game/framework/QZButtonUtils.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/framework/QZLabelUtils.h"

namespace {

// The sprite of a frame, or nullptr when the frame is not loaded.
engine::Sprite* frameSprite(const std::string& name) {
    return engine::Sprite::createWithSpriteFrameName(name);
}

// Places the caption by fractions of the button's size: captionPos (0.5, 0.25) on a 200 by 80
// button gives the point (100, 20). As a child of the button, the caption moves with it.
void addCaption(engine::Node* button, const std::string& text, float fontSize, const engine::Color4B& color,
                int outlineSize, const engine::Color4B& outlineColor, const engine::Vec2& captionPos, int z) {
    engine::Label* caption =
        QZLabelUtils::createLabelWithSizeColorAndOutline(text, fontSize, color, outlineSize, outlineColor);
    if (!caption) return;
    const engine::Size& size = button->getContentSize();
    caption->setPosition(size.width * captionPos.x, size.height * captionPos.y);
    button->addChild(caption, z);
}

}  // namespace

engine::MenuItemSprite* QZButtonUtils::createIconBtn(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled) {
    engine::Sprite* normalImage = frameSprite(normal);
    engine::Sprite* selectedImage = frameSprite(selected);
    // Both images are required, so callers never get an item with only one of them.
    if (!normalImage || !selectedImage) return nullptr;
    engine::Sprite* disabledImage = nullptr;
    if (!disabled.empty()) {
        disabledImage = frameSprite(disabled);
        // A disabled frame that was asked for but is missing rejects the button, rather than
        // quietly dropping that look.
        if (!disabledImage) return nullptr;
    }
    return engine::MenuItemSprite::create(normalImage, selectedImage, disabledImage);
}

engine::MenuItemSprite* QZButtonUtils::createIconBtnWithLabel(const std::string& normal, const std::string& selected,
                                                              const std::string& text, float fontSize,
                                                              const engine::Color4B& color, int outlineSize,
                                                              const engine::Color4B& outlineColor,
                                                              const engine::Vec2& captionPos) {
    engine::MenuItemSprite* button = createIconBtn(normal, selected, "");
    if (button) addCaption(button, text, fontSize, color, outlineSize, outlineColor, captionPos, 0);
    return button;
}

engine::MenuItemSprite* QZButtonUtils::createScaleBtn(const std::string& frame, const std::string& disabled) {
    // The same frame name is passed twice but yields two separate sprites, so shrinking the
    // pressed one below leaves the normal one at full size.
    engine::MenuItemSprite* button = createIconBtn(frame, frame, disabled);
    if (!button) return nullptr;
    // Pressed: 90 % of the frame, shifted by 5 % so it keeps its centre.
    engine::Node* pressed = button->getSelectedImage();
    const engine::Size& size = pressed->getContentSize();
    pressed->setScale(0.9f);
    // For a 200 by 100 frame the pressed image measures 180 by 90 and is moved by (10, 5), which
    // leaves equal margins on opposite sides. This relies on the image being scaled from its lower
    // left corner.
    pressed->setPosition(size.width * 0.05f, size.height * 0.05f);
    return button;
}

engine::MenuItemSprite* QZButtonUtils::createScaleBtnWithLabel(const std::string& frame, const std::string& text,
                                                               float fontSize, const engine::Color4B& color,
                                                               int outlineSize, const engine::Color4B& outlineColor,
                                                               const engine::Vec2& captionPos) {
    // The caption belongs to the button, not to the pressed image, so the 90 % scale is not
    // applied to it.
    engine::MenuItemSprite* button = createScaleBtn(frame, "");
    if (button) addCaption(button, text, fontSize, color, outlineSize, outlineColor, captionPos, 0);
    return button;
}

engine::MenuItemToggle* QZButtonUtils::createIconToggleWithLabel(Callback callback, const std::string& normal,
                                                                 const std::string& selected, const std::string& text,
                                                                 float fontSize, const engine::Color4B& color,
                                                                 int outlineSize, const engine::Color4B& outlineColor,
                                                                 const engine::Vec2& captionPos) {
    // Each state uses one frame for both normal and pressed, so holding the button does not change
    // its look; only switching state does.
    engine::MenuItemSprite* off = createIconBtn(normal, normal, "");
    engine::MenuItemSprite* on = createIconBtn(selected, selected, "");
    if (!off || !on) return nullptr;
    // The list order fixes the indices: off is 0 and on is 1. Swapping them would reverse the
    // starting state set below and what callers read from the selected index.
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(std::move(callback), {off, on});
    if (!toggle) return nullptr;
    toggle->setSelectedIndex(0);
    // z 1: the caption stays above whichever state is shown.
    addCaption(toggle, text, fontSize, color, outlineSize, outlineColor, captionPos, 1);
    return toggle;
}
