#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Ref;
class MenuItemSprite;
class MenuItemToggle;
}

// The game's buttons: menu items from sheet frames, with an optional caption
// placed at a point relative to the button's size. Callbacks are set by the
// caller, except for toggles.
class QZButtonUtils {
public:
    using Callback = std::function<void(engine::Ref*)>;

    // No disabled image when `disabled` is empty. nullptr when a frame is missing.
    static engine::MenuItemSprite* createIconBtn(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled = "");
    static engine::MenuItemSprite* createIconBtnWithLabel(const std::string& normal, const std::string& selected,
                                                          const std::string& text, float fontSize,
                                                          const engine::Color4B& color, int outlineSize,
                                                          const engine::Color4B& outlineColor,
                                                          const engine::Vec2& captionPos);
    // Pressed: the same frame at 90 %, around the same centre.
    static engine::MenuItemSprite* createScaleBtn(const std::string& frame, const std::string& disabled = "");
    static engine::MenuItemSprite* createScaleBtnWithLabel(const std::string& frame, const std::string& text,
                                                           float fontSize, const engine::Color4B& color,
                                                           int outlineSize, const engine::Color4B& outlineColor,
                                                           const engine::Vec2& captionPos);
    // Item 0 shows `normal`, item 1 `selected`; starts with item 0.
    static engine::MenuItemToggle* createIconToggleWithLabel(Callback callback, const std::string& normal,
                                                             const std::string& selected, const std::string& text,
                                                             float fontSize, const engine::Color4B& color,
                                                             int outlineSize, const engine::Color4B& outlineColor,
                                                             const engine::Vec2& captionPos);
};
