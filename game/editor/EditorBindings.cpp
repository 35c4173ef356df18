/*
 * Turns a key, a gamepad button or a button's id into an editor command by walking one constant
 * table, where the first matching row wins. The cross and the stick are turned into arrow keys
 * first and reach the cursor commands through forKey. On menus and in dialogs padKey takes the
 * table's place and gives back a key instead of a command.
 */
#include "game/editor/EditorBindings.h"

#include "engine/scene/input/EventListener.h"
#include "game/ui/front/GamepadMeaning.h"

namespace {

using A = EditorAction;
using K = engine::KeyCode;

// The pad on the piece:
//   the cross and the stick: the cursor       A: place or apply (as Space)
//   B: the next tool      X: the next item or property row      Y: the menus
//   shoulders: group or value down and up     triggers: undo and redo
//   Start: play the piece                     Back: leave
const EditorBindings::Binding kTable[] = {
    {A::Leave, {K::BACK, 0}, K::PAD_BACK, "editor_back"},
    {A::FileMenu, {K::MENU, K::TAB}, K::PAD_Y, "editor_menu_file"},
    {A::PieceMenu, {0, 0}, 0, "editor_menu_piece"},
    {A::CursorLeft, {K::LEFT_ARROW, 0}, 0, ""},
    {A::CursorRight, {K::RIGHT_ARROW, 0}, 0, ""},
    {A::CursorUp, {K::UP_ARROW, 0}, 0, ""},
    {A::CursorDown, {K::DOWN_ARROW, 0}, 0, ""},
    {A::Apply, {K::SPACE, 0}, K::PAD_A, ""},
    {A::NextTool, {K::K, 0}, K::PAD_B, ""},
    {A::NextItem, {K::J, 0}, K::PAD_X, ""},
    {A::StepDown, {K::NUM_1, 0}, K::PAD_LEFT_SHOULDER, ""},
    {A::StepUp, {K::NUM_2, 0}, K::PAD_RIGHT_SHOULDER, ""},
    {A::Undo, {K::Z, 0}, K::PAD_LEFT_TRIGGER, "editor_undo"},
    {A::Redo, {K::Y, 0}, K::PAD_RIGHT_TRIGGER, "editor_redo"},
    {A::Delete, {K::X, 0}, 0, ""},
    {A::SelectTool, {0, 0}, 0, "editor_select"},
    {A::EraseTool, {0, 0}, 0, "editor_erase"},
    {A::PanTool, {0, 0}, 0, "editor_pan"},
    {A::Grid, {K::G, 0}, 0, "editor_grid"},
    {A::Reach, {K::R, 0}, 0, "editor_reach"},
    {A::ZoomOut, {K::Q, 0}, 0, "editor_zoomout"},
    {A::ZoomIn, {K::E, 0}, 0, "editor_zoomin"},
    {A::New, {K::N, 0}, 0, "editor_new"},
    {A::Open, {K::O, 0}, 0, "editor_open"},
    {A::PasteLink, {0, 0}, 0, "editor_paste_link"},
    {A::Share, {0, 0}, 0, "editor_share"},
    {A::Save, {K::S, 0}, 0, "editor_save"},
    {A::SaveAs, {0, 0}, 0, "editor_saveas"},
    {A::Keep, {0, 0}, 0, "editor_keep"},
    {A::NextMap, {K::M, 0}, 0, "editor_map"},
    {A::BossPiece, {K::B, 0}, 0, "editor_bosspiece"},
    {A::Play, {K::ENTER, K::P}, K::PAD_START, "editor_play"},
};

}  // namespace

// The table lives as long as the program, so the span never dangles.
std::span<const EditorBindings::Binding> EditorBindings::table() { return kTable; }

EditorAction EditorBindings::forKey(int code) {
    // 0 fills the free key slots, so without this test a code of 0 would match the first row that
    // has one, which is Leave.
    if (code <= 0) return A::None;
    for (const Binding& b : kTable)
        if (b.keys[0] == code || b.keys[1] == code) return b.action;
    return A::None;
}

EditorAction EditorBindings::forPad(int padButton) {
    // The cursor rows hold no pad button, so an arrow from the pad has to go through their keys.
    if (const int arrow = gamepad::arrowFor(padButton); arrow != -1) return forKey(arrow);
    // 0 marks a row without a pad button; the first such row is PieceMenu, which a 0 would
    // otherwise call up.
    if (padButton <= 0) return A::None;
    for (const Binding& b : kTable)
        if (b.pad == padButton) return b.action;
    return A::None;
}

EditorAction EditorBindings::forButton(const std::string& id) {
    // An empty id stands for no button, as it does in the rows, and must not match one of them.
    if (id.empty()) return A::None;
    for (const Binding& b : kTable)
        if (id == b.button) return b.action;
    return A::None;
}

bool EditorBindings::keepsMenuOpen(EditorAction action) {
    return action == A::NextMap || action == A::BossPiece || action == A::Grid || action == A::Reach;
}

bool EditorBindings::movesCursor(EditorAction action) {
    return action == A::CursorLeft || action == A::CursorRight || action == A::CursorUp || action == A::CursorDown;
}

// Only Menu and OpenDialog are told apart here. Piece falls in with the dialogs, so A would give
// Enter there; buttons pressed on the piece belong to forPad.
int EditorBindings::padKey(int padButton, Where where) {
    if (const int arrow = gamepad::arrowFor(padButton); arrow != -1) return arrow;
    switch (padButton) {
        case K::PAD_A: return where == Where::Menu ? K::SPACE : K::ENTER;
        case K::PAD_START: return where == Where::Menu ? -1 : K::ENTER;
        case K::PAD_B:
        case K::PAD_BACK: return K::BACK;
        case K::PAD_Y: return where == Where::Menu ? K::TAB : -1;
        case K::PAD_X: return where == Where::OpenDialog ? K::J : -1;  // across to the other column
        default: return -1;
    }
}
