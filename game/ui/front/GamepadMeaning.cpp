/*
 * Translates pad button codes into keyboard key codes, keeping no state of its own. Directions
 * come from a fixed table; the other buttons follow a fixed menu mapping on focus screens and the
 * player's bindings in play. -1 means no key throughout.
 */
#include "game/ui/front/GamepadMeaning.h"

#include "engine/scene/input/EventListener.h"
#include "game/framework/ControlBindings.h"

namespace gamepad {

using engine::KeyCode;

bool isPadButton(int code) { return code >= KeyCode::PAD_FIRST && code <= KeyCode::PAD_LAST; }

int arrowFor(int padButton) {
    switch (padButton) {
        case KeyCode::PAD_UP:
        case KeyCode::PAD_STICK_UP: return KeyCode::UP_ARROW;
        case KeyCode::PAD_DOWN:
        case KeyCode::PAD_STICK_DOWN: return KeyCode::DOWN_ARROW;
        case KeyCode::PAD_LEFT:
        case KeyCode::PAD_STICK_LEFT: return KeyCode::LEFT_ARROW;
        case KeyCode::PAD_RIGHT:
        case KeyCode::PAD_STICK_RIGHT: return KeyCode::RIGHT_ARROW;
        default: return -1;
    }
}

int keyFor(int padButton, bool onFocusScreen) {
    if (padButton == KeyCode::PAD_BACK) return KeyCode::BACK;
    if (onFocusScreen) {
        if (const int arrow = arrowFor(padButton); arrow != -1) return arrow;
        switch (padButton) {
            case KeyCode::PAD_A:
            case KeyCode::PAD_START: return KeyCode::ENTER;
            case KeyCode::PAD_B: return KeyCode::BACK;
            default: return -1;
        }
    }
    // In play a button is played as the first key of its action, as the player bound them.
    auto* bindings = ControlBindings::getInstance();
    // A negative action means the button is bound to nothing. Pause is tested before the key
    // lookup, so it becomes Back whatever key the player gave it.
    const int action = bindings->actionOfButton(padButton);
    if (action == ControlBindings::PAUSE) return KeyCode::BACK;
    if (action >= 0 && !bindings->getKeys(action).empty()) return bindings->getKeys(action).front();
    // Reached when the button has no action or its action has no keys: up and down still work,
    // left and right give -1.
    if (const int arrow = arrowFor(padButton); arrow == KeyCode::UP_ARROW || arrow == KeyCode::DOWN_ARROW) return arrow;
    return -1;
}

}  // namespace gamepad
