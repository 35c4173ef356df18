#pragma once

// What a gamepad's buttons do in the level editor. The editor reads the pad
// itself (its buttons mean more here than on a screen of buttons) and plays
// each as the key a keyboard player would press there.
namespace editorpad {

enum class Where { PIECE, MENU, OPEN_DIALOG, NAME_DIALOG };

// The key a pad button stands for (KeyCode::...), or -1 when it does nothing there.
//   the cross and the stick: the arrows       A: place or apply (Space); in a dialog Enter
//   B: the next tool; in a menu or dialog: Back   X: the next item or property row
//   Y: the menus                              shoulders: group or value down and up
//   left / right trigger: undo / redo         Start: play the piece     Back: leave
// In the open dialog X goes across between the player's pieces and the game's; in the
// name dialog the cross spells (up and down turn a letter, right adds one, left takes one).
int keyFor(int padButton, Where where);

}  // namespace editorpad
