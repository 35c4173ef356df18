#pragma once

#include <functional>

#include "engine/scene/Menu.h"

namespace engine {
class Label;
}

// The two-state switch of the sound settings, in the settings panel and the
// pause panel alike: "check_box.png", with "check.png" ticked on it in state 1.
namespace checkswitch {

// The switch in state 1 when on, with the caption that makeCaption gives
// anchored on its left middle at (captionX x box width, half the box height).
// Null when a picture is missing; a null caption is left out.
engine::MenuItemToggle* create(bool on, engine::MenuCallback callback,
                               const std::function<engine::Label*()>& makeCaption, float captionX);

// The state of the switch that sent a callback; 0 for any other sender.
unsigned stateOf(engine::Ref* sender);

}  // namespace checkswitch
