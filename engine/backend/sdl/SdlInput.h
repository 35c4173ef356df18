#pragma once
#include <SDL2/SDL.h>

namespace engine {

// Engine key code of an SDL key, -1 for keys the game does not know.
int keyCodeForSdlKey(SDL_Keycode key);
// What the key writes in a text field where its code does not say (see EventKeyboard).
char typedForSdlKey(SDL_Keycode key, Uint16 modifiers);
// Engine key code (KeyCode::PAD_...) of a game-controller button, -1 for
// buttons without one. The codes name the buttons, not what they do.
int keyCodeForControllerButton(Uint8 button);

}  // namespace engine
