/*
 * Picks one key for a pad button in the editor's current place, trying the arrows first, then the
 * menu and dialog buttons, then those of the piece. Nothing is stored between calls, and -1 tells
 * the caller that there is no key to play.
 */
#include "game/editor/EditorPad.h"

#include "engine/scene/input/EventListener.h"
#include "game/ui/front/GamepadMeaning.h"

namespace editorpad {

using engine::KeyCode;

int keyFor(int padButton, Where where) {
    // Asked before the place is looked at, so a direction gives the same arrow over the piece, in
    // a menu and in a dialog.
    if (const int arrow = gamepad::arrowFor(padButton); arrow != -1) return arrow;
    // Each path in here returns, so a button without a meaning never falls through to the piece's
    // keys: the left trigger in a menu gives -1, not Z.
    if (where != Where::PIECE) {
        // A menu or a dialog: A chooses, B and Back close, Start confirms a name.
        switch (padButton) {
            case KeyCode::PAD_A: return where == Where::MENU ? KeyCode::SPACE : KeyCode::ENTER;
            case KeyCode::PAD_START: return where == Where::MENU ? -1 : KeyCode::ENTER;
            case KeyCode::PAD_B:
            case KeyCode::PAD_BACK: return KeyCode::BACK;
            case KeyCode::PAD_Y: return where == Where::MENU ? KeyCode::TAB : -1;
            case KeyCode::PAD_X: return where == Where::OPEN_DIALOG ? KeyCode::J : -1;  // across to the other column
            default: return -1;
        }
    }
    switch (padButton) {
        case KeyCode::PAD_A: return KeyCode::SPACE;
        case KeyCode::PAD_B: return KeyCode::K;
        case KeyCode::PAD_X: return KeyCode::J;
        case KeyCode::PAD_Y: return KeyCode::TAB;
        case KeyCode::PAD_LEFT_SHOULDER: return KeyCode::NUM_1;
        case KeyCode::PAD_RIGHT_SHOULDER: return KeyCode::NUM_2;
        case KeyCode::PAD_LEFT_TRIGGER: return KeyCode::Z;
        case KeyCode::PAD_RIGHT_TRIGGER: return KeyCode::Y;
        case KeyCode::PAD_START: return KeyCode::ENTER;
        case KeyCode::PAD_BACK: return KeyCode::BACK;
        default: return -1;
    }
}

}  // namespace editorpad
