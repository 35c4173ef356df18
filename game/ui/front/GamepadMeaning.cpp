/*
 * Turns gamepad codes into keyboard codes through fixed tables, settling the directions and Back
 * first and the other buttons by the kind of screen.
 */
#include "game/ui/front/GamepadMeaning.h"

#include "engine/runtime/EventListener.h"

namespace gamepad {

using engine::KeyCode;

// Both ends count, and the test relies on the pad codes forming one unbroken run.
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
    // Directions mean the same on both kinds of screen, so they are settled before the split, with
    // -1 standing for no arrow.
    if (const int arrow = arrowFor(padButton); arrow != -1) return arrow;
    if (padButton == KeyCode::PAD_BACK) return KeyCode::BACK;
    if (onFocusScreen) {
        switch (padButton) {
            case KeyCode::PAD_A:
            case KeyCode::PAD_START: return KeyCode::ENTER;
            case KeyCode::PAD_B: return KeyCode::BACK;
            default: return -1;
        }
    }
    // X, the shoulders and the left trigger act here but give -1 on a focus screen; Start changes
    // from Enter to Back.
    switch (padButton) {
        case KeyCode::PAD_A: return KeyCode::SPACE;
        case KeyCode::PAD_B: return KeyCode::K;
        case KeyCode::PAD_X: return KeyCode::J;
        case KeyCode::PAD_LEFT_SHOULDER: return KeyCode::NUM_1;
        case KeyCode::PAD_RIGHT_SHOULDER: return KeyCode::NUM_2;
        case KeyCode::PAD_LEFT_TRIGGER: return KeyCode::NUM_3;
        case KeyCode::PAD_START: return KeyCode::BACK;
        default: return -1;
    }
}

}  // namespace gamepad
