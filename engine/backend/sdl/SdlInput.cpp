/*
 * Translates SDL keys and controller buttons into engine key codes, and a few keys into the
 * character they type. The functions keep no state; the platform's event loop calls them on press
 * and release alike and drops any event whose code is negative.
 */
#include "engine/backend/sdl/SdlInput.h"

#include "engine/scene/input/EventListener.h"

namespace engine {

int keyCodeForSdlKey(SDL_Keycode key) {
    // The three range checks rely on both SDL's and the engine's codes being consecutive: SDLK_c
    // is two past SDLK_a and gives KeyCode::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode::A + static_cast<int>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode::NUM_0 + static_cast<int>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode::F1 + static_cast<int>(key - SDLK_F1);
    switch (key) {
        case SDLK_ESCAPE:
        // Backspace shares BACK with Escape; only the '\b' from typedForSdlKey tells them apart.
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::BACK;
        case SDLK_MENU: return KeyCode::MENU;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::ENTER;
        case SDLK_SPACE: return KeyCode::SPACE;
        case SDLK_MINUS:
        case SDLK_UNDERSCORE:
        case SDLK_KP_MINUS:
            return KeyCode::MINUS;
        case SDLK_TAB: return KeyCode::TAB;
        case SDLK_LEFT: return KeyCode::LEFT_ARROW;
        case SDLK_RIGHT: return KeyCode::RIGHT_ARROW;
        case SDLK_UP: return KeyCode::UP_ARROW;
        case SDLK_DOWN: return KeyCode::DOWN_ARROW;
        default: return -1;
    }
}

// Returns 0 when there is no character to add. A key given one here also needs a code above, or
// its event is dropped. Shift with the minus key gives '_' while the code stays MINUS; the keypad
// minus ignores Shift.
char typedForSdlKey(SDL_Keycode key, Uint16 modifiers) {
    if (key == SDLK_BACKSPACE) return '\b';
    if (key == SDLK_MINUS) return (modifiers & KMOD_SHIFT) ? '_' : '-';
    if (key == SDLK_UNDERSCORE || key == SDLK_KP_MINUS) return key == SDLK_UNDERSCORE ? '_' : '-';
    return 0;
}

// Triggers and sticks are not buttons to SDL; they arrive as axis events and get their codes in
// the event loop.
int keyCodeForControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::PAD_A;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::PAD_B;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::PAD_X;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PAD_Y;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::PAD_BACK;
        case SDL_CONTROLLER_BUTTON_GUIDE: return KeyCode::PAD_GUIDE;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::PAD_START;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return KeyCode::PAD_LEFT_STICK;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return KeyCode::PAD_RIGHT_STICK;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::PAD_LEFT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::PAD_RIGHT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PAD_RIGHT;
        default: return -1;
    }
}

}  // namespace engine
