#pragma once

// What the gamepad's buttons mean to this game. The backend reports buttons
// by name (KeyCode::PAD_...); the game plays them as the keys a keyboard
// player presses, so every screen handles keys only.
namespace gamepad {

bool isPadButton(int code);

// The arrow key the d-pad or the stick stands for, or -1 for any other button.
int arrowFor(int padButton);

// The key a pad button stands for, or -1 when it does nothing there.
// On a screen with focus (menus, dialogs, the in-game panels): the d-pad and
// the stick are the arrows, A and Start press (Enter), B and Back go back.
// In play: A jumps (Space), B jumps too (K), X shoots (J), the left and right
// shoulders and the left trigger use props 1 to 3, Start and Back pause.
int keyFor(int padButton, bool onFocusScreen);

}  // namespace gamepad
