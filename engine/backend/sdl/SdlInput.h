#pragma once
#include <SDL2/SDL.h>

namespace engine {

// What the desktop's keys and a controller's buttons mean to the game.
enum class ControllerKey { LEFT, RIGHT, UP, DOWN, JUMP, SHOOT, ALT, PROP1, PROP2, PROP3, BACK, START };

// Engine key code of an SDL key, -1 for keys the game does not know.
int keyCodeForSdlKey(SDL_Keycode key);
// Engine key code of a game-controller button, -1 when unused.
int keyCodeForControllerButton(Uint8 button);
int controllerKey(ControllerKey key);

}  // namespace engine
