#include "engine/backend/sdl/SdlInput.h"

#include "engine/runtime/EventListener.h"

namespace engine {

int controllerKey(ControllerKey key) {
    switch (key) {
        case ControllerKey::LEFT: return KeyCode::LEFT_ARROW;
        case ControllerKey::RIGHT: return KeyCode::RIGHT_ARROW;
        case ControllerKey::UP: return KeyCode::UP_ARROW;
        case ControllerKey::DOWN: return KeyCode::DOWN_ARROW;
        case ControllerKey::JUMP: return KeyCode::SPACE;
        case ControllerKey::SHOOT: return KeyCode::J;
        case ControllerKey::ALT: return KeyCode::K;
        case ControllerKey::PROP1: return KeyCode::NUM_1;
        case ControllerKey::PROP2: return KeyCode::NUM_2;
        case ControllerKey::PROP3: return KeyCode::NUM_3;
        case ControllerKey::BACK: return KeyCode::BACK;
        case ControllerKey::START: return KeyCode::ENTER;
    }
    return -1;
}

int keyCodeForSdlKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode::A + static_cast<int>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode::NUM_0 + static_cast<int>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode::F1 + static_cast<int>(key - SDLK_F1);
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::BACK;
        case SDLK_MENU: return KeyCode::MENU;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::ENTER;
        case SDLK_SPACE: return KeyCode::SPACE;
        case SDLK_TAB: return KeyCode::TAB;
        case SDLK_LEFT: return KeyCode::LEFT_ARROW;
        case SDLK_RIGHT: return KeyCode::RIGHT_ARROW;
        case SDLK_UP: return KeyCode::UP_ARROW;
        case SDLK_DOWN: return KeyCode::DOWN_ARROW;
        default: return -1;
    }
}

int keyCodeForControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_BACK: return controllerKey(ControllerKey::BACK);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return controllerKey(ControllerKey::LEFT);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return controllerKey(ControllerKey::RIGHT);
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return controllerKey(ControllerKey::UP);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return controllerKey(ControllerKey::DOWN);
        case SDL_CONTROLLER_BUTTON_A: return controllerKey(ControllerKey::JUMP);
        case SDL_CONTROLLER_BUTTON_X: return controllerKey(ControllerKey::SHOOT);
        case SDL_CONTROLLER_BUTTON_B: return controllerKey(ControllerKey::ALT);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return controllerKey(ControllerKey::PROP1);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return controllerKey(ControllerKey::PROP2);
        case SDL_CONTROLLER_BUTTON_START: return controllerKey(ControllerKey::START);
        default: return -1;
    }
}

}  // namespace engine
