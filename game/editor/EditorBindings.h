#pragma once
#include <span>
#include <string>

// What the editor can be told to do, and which key, gamepad button and bar or
// menu button (by the touch or the mouse) tells it. One row a command, so a
// key, a pad button and a click can never mean different things.
enum class EditorAction {
    None,
    Leave,
    FileMenu,
    PieceMenu,
    CursorLeft,
    CursorRight,
    CursorUp,
    CursorDown,
    Apply,     // what the tool does at the cursor
    NextTool,
    NextItem,  // with a node picked: its next property row
    StepDown,  // the group before, or the picked row's value down
    StepUp,
    Undo,
    Redo,
    Delete,
    SelectTool,
    EraseTool,
    PanTool,
    Grid,
    Reach,
    ZoomOut,
    ZoomIn,
    New,
    Open,
    PasteLink,
    Share,
    Save,
    SaveAs,
    Keep,
    NextMap,
    BossPiece,
    Play,
};

class EditorBindings {
public:
    // Where the pad's buttons are read: on a menu or in a dialog they stand for
    // that screen's keys, not for the piece's commands.
    enum class Where { Piece, Menu, OpenDialog, NameDialog };

    struct Binding {
        EditorAction action;
        int keys[2];         // KeyCode::..., 0 for none
        int pad;             // KeyCode::PAD_..., 0 for none (the cross and the stick are the arrows)
        const char* button;  // the id of its bar or menu button, "" for none
    };

    // The command of a key, a pad button (on the piece) and a button's id; None when they have none.
    static EditorAction forKey(int code);
    static EditorAction forPad(int padButton);
    static EditorAction forButton(const std::string& id);
    // Switches stay shown on their open menu to show the new state; the rest close it.
    static bool keepsMenuOpen(EditorAction action);
    static bool movesCursor(EditorAction action);

    // On a menu or in a dialog: the key a pad button stands for (KeyCode::...), -1 for none.
    //   the cross and the stick: the arrows   A: choose (Space on a menu, Enter in a dialog)
    //   B and Back: Back    Start: Enter in a dialog    Y: Tab on a menu
    //   X in the open dialog: across between the player's pieces and the game's (J)
    // In the name dialog the cross spells (up and down turn a letter, right adds one, left takes one).
    static int padKey(int padButton, Where where);

    // Every row, for the checks that read the table whole.
    static std::span<const Binding> table();
};
