/*
 * Runs the editor's screen: it sets up the view, listens to touch, keys, mouse and gamepad, and
 * carries out what they ask. Keys, pad buttons and most screen buttons become actions that perform
 * carries out, while strokes and drags come through the gestures. Commands go through run, which
 * applies them, passes on their undo steps and redraws. What is open decides who gets a key: a
 * dialog first, then a prompt, then a menu, then the piece. Tool, item, cursor, selection and view
 * are kept in the session, not in this layer.
 */
#include "game/editor/EditorLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/device/TextEntry.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "game/editor/EditorCommand.h"
#include "game/editor/EditorProperties.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSession.h"
#include "game/editor/EditorText.h"
#include "game/level/LevelCatalog.h"
#include "game/ui/front/GamepadMeaning.h"
#include "game/ui/front/KeyBackListener.h"

namespace {

using Tool = EditorSession::Tool;
using editortext::say;
using editortext::withValue;

constexpr int kPadPriority = -200;   // before the focus's listener, which makes keys of the pad
constexpr float kFlashTime = 2.0f;   // seconds a command's line stays over the piece
constexpr float kLetterRest = 0.6f;  // seconds after a text field closes before letters are commands again

}  // namespace

// ---------------------------------------------------------------- set-up

EditorLayer* EditorLayer::create(EditorScene* scene) {
    auto* layer = new EditorLayer();
    if (!layer->initWithScene(scene)) {
        delete layer;
        return nullptr;
    }
    // The layer comes back autoreleased: the caller has to add it to a parent or retain it.
    layer->autorelease();
    return layer;
}

EditorLayer::~EditorLayer() {
    // The name dialog has the text entry open; it is ended here when the layer goes while that
    // dialog is still up.
    if (dialogs_.kind() == EditorDialogs::Kind::SaveAs) engine::TextEntry::end();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The callbacks hold this layer's pointer, so none of the listeners may outlive it. One the
    // dispatcher has already dropped is no longer registered and is passed over.
    if (touchListener_ && touchListener_->isRegistered()) dispatcher->removeEventListener(touchListener_.get());
    if (keyListener_ && keyListener_->isRegistered()) dispatcher->removeEventListener(keyListener_.get());
    if (mouseListener_ && mouseListener_->isRegistered()) dispatcher->removeEventListener(mouseListener_.get());
    if (padListener_ && padListener_->isRegistered()) dispatcher->removeEventListener(padListener_.get());
}

bool EditorLayer::initWithScene(EditorScene* scene) {
    if (!engine::Layer::init()) return false;
    scene_ = scene;
    files_.setScene(scene);
    EditorSession* s = session();
    // Comes before the view is set up: the first zoom is worked out from this piece's rows, and
    // rebuildAll draws it.
    files_.openPending();

    view_.attach(this, scene);
    // A view the session already has is kept, so a new layer shows the piece where the last one
    // left it.
    if (!s->hasView) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // Fits the height of the piece between the bars: 400 points free for 800 points of rows
        // give 0.5. A low piece is not enlarged past 1, and a very high one stops at kMinZoom.
        s->zoom = std::clamp((win.height - kBarHeight - kStatusHeight) / (piece().rows * kCell), kMinZoom, 1.0f);
        s->scroll = engine::Vec2(kPaletteWidth + 10, kStatusHeight + 4);
        s->hasView = true;
    }
    view_.rebuildAll();

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch has to end as well: its id would stay in the gestures' lists, and the next
    // touch would count as a second finger.
    touch->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener_ = touch;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int code, engine::Event* e) { onKeyPressedHandler(code, e); };
    keyListener_ = keys;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    auto* mouse = engine::EventListenerMouse::create();
    mouse->onMouseScroll = [this](engine::EventMouse* e) { onMouseScroll(e); };
    mouseListener_ = mouse;
    dispatcher->addEventListenerWithSceneGraphPriority(mouse, this);
    auto* pad = engine::EventListenerKeyboard::create();
    pad->onKeyPressed = [this](int code, engine::Event* e) { onPadButton(code, true, e); };
    pad->onKeyReleased = [this](int code, engine::Event* e) { onPadButton(code, false, e); };
    padListener_ = pad;
    dispatcher->addEventListenerWithFixedPriority(pad, kPadPriority);

    // A shared piece says over itself what the player can do with it.
    if (s->fromLink && s->pendingNotice.empty()) {
        flash(say("editor_link_opened"));
        files_.setLastNotice("editor_link_opened");
    }
    if (!s->pendingNotice.empty()) {
        const std::vector<std::string> keysToShow = s->pendingNotice;
        // Taken out of the session before it is shown, so the next layer does not show it again.
        s->pendingNotice.clear();
        files_.notice(keysToShow);
    }
    return true;
}

EditorSession* EditorLayer::session() const { return EditorSession::getInstance(); }

const levels::Piece& EditorLayer::piece() const { return session()->document.getPiece(); }

// Zoom and scroll are not touched here; the drawing is made again for the new size.
void EditorLayer::relayoutScreen(const engine::Size&, const engine::Size& to) {
    setContentSize(to);
    view_.forgetMap();  // the sky too
    view_.rebuildAll();
}

// The selection holds indices into the nodes, and an undo or another piece can leave fewer of
// them: with 5 nodes, {2, 7} becomes {2}. This has to happen before the redraw, and selectAt
// relies on it when it reads the first selected node.
void EditorLayer::changed() {
    EditorSession* s = session();
    const int n = static_cast<int>(piece().nodes.size());
    s->selection.erase(std::remove_if(s->selection.begin(), s->selection.end(), [n](int i) { return i < 0 || i >= n; }),
                       s->selection.end());
    view_.rebuildAll();
}

// The undo steps go to the gestures even when nothing is redrawn, because a pinch has to take back
// exactly what the stroke before it made.
void EditorLayer::run(const EditorCommand& command) {
    const EditorCommand::Done done = command.apply(*session());
    gestures_.countSteps(done.steps);
    if (done.shown) changed();
}

// ---------------------------------------------------------------- input

bool EditorLayer::onTouchBegan(engine::Touch* touch, engine::Event*) { return gestures_.began(touch); }

void EditorLayer::onTouchMoved(engine::Touch* touch, engine::Event*) { gestures_.moved(touch); }

void EditorLayer::onTouchEnded(engine::Touch* touch, engine::Event*) { gestures_.ended(touch); }

void EditorLayer::onMouseScroll(engine::EventMouse* event) { gestures_.wheel(event); }

// Works for the piece, the menus and the two dialogs. A press taken here is stopped, so the focus
// does not act on it as well.
void EditorLayer::onPadButton(int code, bool pressed, engine::Event* event) {
    if (!gamepad::isPadButton(code)) return;
    if (!pressed) {
        // A release follows its press: to the editor, or on to the focus.
        auto it = std::find(padHeld_.begin(), padHeld_.end(), code);
        if (it == padHeld_.end()) return;
        padHeld_.erase(it);
        event->stopPropagation();
        return;
    }
    // Leaving, or under a prompt (its focus reads the pad as every dialog's does).
    if (!isRunning() || findKeyBackListener()) return;
    event->stopPropagation();
    // Remembered until the release, which is then stopped too, even if a prompt has opened in
    // between.
    padHeld_.push_back(code);
    using W = EditorBindings::Where;
    // A dialog goes before a menu and a menu before the piece, the same order onKeyPressedHandler
    // follows.
    const W where = dialogs_.kind() == EditorDialogs::Kind::SaveAs ? W::NameDialog
                    : dialogs_.kind() == EditorDialogs::Kind::Open ? W::OpenDialog
                    : ui_.menu != Menu::None                       ? W::Menu
                                                                   : W::Piece;
    if (where == W::Piece) {
        const EditorAction action = EditorBindings::forPad(code);
        // Letters typed on after a name was confirmed or dropped are not commands; nor are the buttons.
        if (action != EditorAction::None && (!lettersResting_ || EditorBindings::movesCursor(action)))
            perform(action, Source::Keys);
        return;
    }
    // In dialogs and menus a pad button is turned into a key and takes the keyboard's way. One
    // without a meaning there does nothing, though its press has already been stopped.
    const int key = EditorBindings::padKey(code, where);
    if (key > 0) onKeyPressedHandler(key, event);
}

void EditorLayer::onKeyPressedHandler(int code, engine::Event* event) {
    // An event of another kind gives null here, and typed stays 0.
    const auto* keyEvent = dynamic_cast<const engine::EventKeyboard*>(event);
    const char typed = keyEvent ? keyEvent->getTyped() : 0;
    // An open dialog gets each key before anything else, so letters of a name never reach the
    // commands.
    if (dialogs_.isOpen()) return answer(dialogs_.key(code, typed));
    if (findKeyBackListener()) {
        // A prompt is up: Back closes it, Enter is its OK.
        if (code == engine::KeyCode::BACK) routeKeyBack([] {});
        return;
    }
    if (ui_.menu != Menu::None) return menuKey(code);
    const EditorAction action = EditorBindings::forKey(code);
    // Letters typed on after a name was confirmed or dropped are not commands.
    if (lettersResting_ && !EditorBindings::movesCursor(action)) return;
    perform(action, Source::Keys);
}

// Takes the id of a button that was tapped. Palette items and property rows carry their number in
// the id; other buttons are looked up as actions, and an id without an action is ignored.
void EditorLayer::press(const std::string& id) {
    if (dialogs_.isOpen()) {
        // The dialog holds the screen: the bar and palette round it wait until it closes.
        const EditorDialogs::Answer a = dialogs_.press(id);
        if (a.ask != EditorDialogs::Ask::Nothing) answer(a);
        return;
    }
    // rfind from position 0 tests the start alone, so this asks for a prefix. The number begins
    // after five characters: "item:12" gives 12.
    if (id.rfind("item:", 0) == 0) {
        session()->item = std::atoi(id.c_str() + 5);
        return setTool(static_cast<int>(Tool::PLACE));
    }
    if (id.rfind("prop:", 0) == 0) {
        // "prop:ROW:-" or "prop:ROW:+"
        const int row = std::atoi(id.c_str() + 5);
        ui_.focusRow = row;
        return stepRow(row, id.back() == '+' ? 1 : -1);
    }
    if (id == "editor_group_prev" || id == "editor_group_next") return stepGroup(id == "editor_group_next" ? 1 : -1);
    const EditorAction action = EditorBindings::forButton(id);
    if (action == EditorAction::None) return;
    // The two menu buttons are left out because their actions toggle: with the menu closed first,
    // perform would find none open and open it again.
    const bool inMenu = ui_.menu != Menu::None && id != "editor_menu_file" && id != "editor_menu_piece";
    if (inMenu && !EditorBindings::keepsMenuOpen(action)) closeMenu();
    perform(action, Source::Pointer);
}

// Carries out what a dialog asks for, whether it came from a key or a tap.
void EditorLayer::answer(const EditorDialogs::Answer& a) {
    using Ask = EditorDialogs::Ask;
    switch (a.ask) {
        case Ask::Nothing: return;
        case Ask::Redraw: return rebuildUi();
        case Ask::ConfirmName: return files_.confirmSaveAs();
        case Ask::CloseName: return files_.closeNameDialog();
        case Ask::CloseOpen:
            dialogs_.close();
            return rebuildUi();
        case Ask::OpenMine: return files_.openName(a.name);
        // A piece of the player's comes by name with the answer; one of the game's is read from
        // the choice still held by the dialog.
        case Ask::OpenGame: return files_.openGamePiece(dialogs_.openMap(), dialogs_.openPiece());
    }
}

// ---------------------------------------------------------------- commands

void EditorLayer::perform(EditorAction action, Source source) {
    using A = EditorAction;
    EditorSession* s = session();
    // Keys and the pad get a line saying what happened. Cases that break reach that line at the
    // end; cases that return skip it, and some of them flash their own.
    const bool keys = source == Source::Keys;
    switch (action) {
        case A::None: return;
        case A::Leave: return files_.leave();
        case A::FileMenu: return openMenu(ui_.menu == Menu::Files ? Menu::None : Menu::Files);
        case A::PieceMenu: return openMenu(ui_.menu == Menu::Piece ? Menu::None : Menu::Piece);
        case A::CursorLeft:
        case A::CursorRight:
        case A::CursorUp:
        case A::CursorDown: return moveCursor(action);
        case A::Apply: return applyAt(s->cursorX, s->cursorY);
        case A::NextTool: {
            setTool((static_cast<int>(s->tool) + 1) % 4);
            // The captions must stand in the order of the Tool values, since the tool is the
            // index; the 4 above has to match their number.
            static const char* const kTools[] = {"editor_select", "editor_place", "editor_erase", "editor_pan"};
            return flash(say(kTools[static_cast<int>(s->tool)]));
        }
        case A::NextItem: return nextItemOrRow();
        case A::StepDown: return stepItemOrRow(-1);
        case A::StepUp: return stepItemOrRow(1);
        case A::Undo: run(UndoCommand()); break;
        case A::Redo: run(RedoCommand()); break;
        case A::Delete: {
            // Counted before the command runs, since erasing may change the selection.
            const size_t gone = s->selection.size();
            run(EraseCommand::selection());
            return flash(withValue(say("editor_deleted"), std::to_string(gone)));
        }
        case A::SelectTool: return setTool(static_cast<int>(Tool::SELECT));
        case A::EraseTool: return setTool(static_cast<int>(Tool::ERASE));
        case A::PanTool: return setTool(static_cast<int>(Tool::PAN));
        case A::Grid:
        case A::Reach: {
            // A reference to the flag in the session, so the flip lasts. The document is the same
            // as before, and the overlay and panels are enough to redraw.
            bool& on = action == A::Grid ? s->showGrid : s->showReach;
            on = !on;
            view_.rebuildOverlay();
            rebuildUi();
            break;
        }
        case A::ZoomOut:
        case A::ZoomIn: {
            const engine::Size win = engine::Director::getInstance()->getWinSize();
            const engine::Vec2 middle(kPaletteWidth + (win.width - kPaletteWidth) / 2,
                                      kStatusHeight + (win.height - kBarHeight - kStatusHeight) / 2);
            // Keys zoom about the cursor's cell, a tap about the middle of the free area: 800
            // points wide with a palette of 200 gives x = 500. As 1.25 * 0.8 = 1, one step in and
            // one out cancel unless a limit cuts in.
            view_.zoomAt(action == A::ZoomIn ? 1.25f : 0.8f, keys ? cellCenter(s->cursorX, s->cursorY) : middle);
            break;
        }
        case A::New: return files_.newPiece();
        case A::Open: return files_.openDialog();
        case A::PasteLink: return files_.pasteLink();
        case A::Share: return files_.share();
        case A::Save: return files_.save();
        case A::SaveAs: return files_.saveAs();
        case A::Keep: return files_.keepShared();
        case A::NextMap: nextMap(); break;
        case A::BossPiece:
            // Set on the document without a command, so run does not redraw and changed has to be
            // called here.
            s->document.setBoss(!piece().boss);
            changed();
            break;
        case A::Play: return files_.play();
    }
    if (keys) flash(keysSay(action));
}

// Asked after the action has run, so the switches report their new state. Covers the actions that
// leave perform's switch by break.
std::string EditorLayer::keysSay(EditorAction action) const {
    using A = EditorAction;
    const EditorSession* s = session();
    const auto onOff = [](const char* caption, bool on) { return say(caption) + ": " + say(on ? "editor_yes" : "editor_no"); };
    switch (action) {
        case A::Undo: return say("editor_undo");
        case A::Redo: return say("editor_redo");
        case A::Grid: return onOff("editor_grid", s->showGrid);
        case A::Reach: return onOff("editor_reach", s->showReach);
        case A::ZoomOut: return say("editor_zoomout");
        case A::ZoomIn: return say("editor_zoomin");
        // Maps count from 0 inside and from 1 for the player: map 0 is shown as 1.
        case A::NextMap: return withValue(say("editor_map"), std::to_string(piece().map + 1));
        case A::BossPiece: return onOff("editor_bosspiece", piece().boss);
        default: return "";
    }
}

// Keeps the cursor within the piece: with 20 columns it stops at 19. Rows count upwards, so up
// adds and down takes away.
void EditorLayer::moveCursor(EditorAction action) {
    EditorSession* s = session();
    switch (action) {
        case EditorAction::CursorLeft: s->cursorX = std::max(0, s->cursorX - 1); break;
        case EditorAction::CursorRight: s->cursorX = std::min(piece().columns - 1, s->cursorX + 1); break;
        case EditorAction::CursorUp: s->cursorY = std::min(piece().rows - 1, s->cursorY + 1); break;
        case EditorAction::CursorDown: s->cursorY = std::max(0, s->cursorY - 1); break;
        default: return;
    }
    view_.showCursor();
}

// With one node picked, J and 1 2 go through its properties; else through the palette.
void EditorLayer::nextItemOrRow() {
    EditorSession* s = session();
    const std::vector<EditorProperties::Row> rows = EditorProperties::ofSelection();
    if (s->selection.size() == 1 && !rows.empty()) {
        // Wraps round: with 3 rows the focus goes from 2 back to 0.
        ui_.focusRow = (ui_.focusRow + 1) % static_cast<int>(rows.size());
        rebuildUi();
        return flash(say(rows[static_cast<size_t>(ui_.focusRow)].key));
    }
    stepItem(1);
    // stepItem leaves the item as it was when the group is empty, so the index is tested before
    // its name is read.
    if (s->item >= 0 && s->item < static_cast<int>(view_.palette().getItems().size()))
        flash(editortext::itemName(view_.palette().getItems()[static_cast<size_t>(s->item)]));
}

void EditorLayer::stepItemOrRow(int delta) {
    EditorSession* s = session();
    if (s->selection.size() == 1 && !EditorProperties::ofSelection().empty()) {
        stepRow(ui_.focusRow, delta);
        // Read again after the step: the values are new, and the node may now have fewer rows,
        // hence the test of the index.
        const std::vector<EditorProperties::Row> rows = EditorProperties::ofSelection();
        if (ui_.focusRow < static_cast<int>(rows.size()))
            flash(say(rows[static_cast<size_t>(ui_.focusRow)].key) + ": " + rows[static_cast<size_t>(ui_.focusRow)].value);
        return;
    }
    stepGroup(delta);
    flash(say("editor_group_" + std::to_string(s->group)));
}

void EditorLayer::moveSelection(int dx, int dy) { run(MoveCommand(dx, dy)); }

// The one place where the tool acts on a cell, for strokes as well as for the Apply action.
void EditorLayer::applyAt(int c, int r) {
    // A stroke can run off the piece; cells outside it are ignored and leave the cursor where it
    // was.
    if (c < 0 || r < 0 || c >= piece().columns || r >= piece().rows) return;
    EditorSession* s = session();
    // The cursor follows the finger, so keys go on from the last cell touched.
    s->cursorX = c;
    s->cursorY = r;
    switch (s->tool) {
        case Tool::PLACE: {
            const auto& items = view_.palette().getItems();
            // The item is an index into the whole palette; one out of range places nothing.
            if (s->item < 0 || s->item >= static_cast<int>(items.size())) return;
            return run(PlaceCommand(EditorPalette::place(items[static_cast<size_t>(s->item)], c, r)));
        }
        case Tool::ERASE: return run(EraseCommand(c, r));
        case Tool::SELECT: return selectAt(c, r);
        // Panning applies nothing to a cell; the overlay is redrawn because the cursor has moved.
        case Tool::PAN: return view_.rebuildOverlay();
    }
}

void EditorLayer::selectAt(int c, int r) {
    EditorSession* s = session();
    // Asks at the middle of the cell: column 3 is tested at 3.5, not on its left edge.
    const int hit = s->document.nodeAt(c + 0.5, r + 0.5);
    if (hit < 0 && s->selection.size() >= 1) {
        // Keys and a gamepad carry the selection: it goes where the cursor is.
        const levels::Node& first = piece().nodes[static_cast<size_t>(s->selection.front())];
        // The distance is measured from the first selected node: at x = 3.5 with the cursor in
        // column 7 it is 7 - 3 = 4, and the command gets that one shift for the selection.
        return run(MoveCommand(c - static_cast<int>(std::floor(first.x)), r - static_cast<int>(std::floor(first.y))));
    }
    s->selection = hit >= 0 ? std::vector<int>{hit} : std::vector<int>{};
    ui_.focusRow = 0;
    view_.rebuildOverlay();
    rebuildUi();
}

void EditorLayer::stepRow(int row, int delta) {
    std::vector<EditorProperties::Row> rows = EditorProperties::ofSelection();
    // A row may come without a step function; it is shown but cannot be changed here.
    if (row < 0 || row >= static_cast<int>(rows.size()) || !rows[static_cast<size_t>(row)].step) return;
    // step works out the result for the node, and the command puts it in the document, so the edit
    // is counted and redrawn like the others.
    run(ChangeCommand(session()->selection.front(), rows[static_cast<size_t>(row)].step(delta)));
}

// Limits the number to the four tools before the cast. Every tool but select drops the selection.
void EditorLayer::setTool(int tool) {
    session()->tool = static_cast<Tool>(std::clamp(tool, 0, 3));
    if (session()->tool != Tool::SELECT) session()->selection.clear();
    view_.rebuildOverlay();
    rebuildUi();
}

void EditorLayer::stepGroup(int delta) {
    EditorSession* s = session();
    constexpr int groups = EditorView::kGroupCount;
    // The remainder of a negative number is negative in C++, hence the second round: with 5
    // groups, 0 and -1 give -1, then 4.
    s->group = ((s->group + delta) % groups + groups) % groups;
    // Asked after the group has changed, as the items are those of the new group. The first
    // becomes the current one; an empty group leaves the item alone.
    const std::vector<int> items = view_.groupItems();
    if (!items.empty()) s->item = items.front();
    s->tool = Tool::PLACE;
    s->selection.clear();
    view_.rebuildOverlay();
    rebuildUi();
}

void EditorLayer::stepItem(int delta) {
    EditorSession* s = session();
    const std::vector<int> items = view_.groupItems();
    if (items.empty()) return;
    auto it = std::find(items.begin(), items.end(), s->item);
    // An item from outside the group starts at the group's first, whatever the delta; one inside
    // moves by delta.
    const int k = it == items.end() ? 0 : static_cast<int>(it - items.begin()) + delta;
    const int n = static_cast<int>(items.size());
    // Wraps both ways: with 4 items, place 3 and a step of 1 lead back to 0.
    s->item = items[static_cast<size_t>((k % n + n) % n)];
    s->tool = Tool::PLACE;
    rebuildUi();
}

// ---------------------------------------------------------------- menus

void EditorLayer::openMenu(Menu menu) {
    // A menu opened from none or from the other one starts at its first entry; opening the same
    // one again keeps the focus.
    if (menu != ui_.menu) ui_.menuFocus = 0;
    ui_.menu = menu;
    rebuildUi();
}

void EditorLayer::closeMenu() {
    if (ui_.menu == Menu::None) return;
    ui_.menu = Menu::None;
    rebuildUi();
}

// Called with a menu open. The remainders below need at least one entry, or they would divide by
// zero.
void EditorLayer::menuKey(int code) {
    using K = engine::KeyCode;
    const std::vector<EditorView::MenuEntry> entries = EditorView::menuEntries(ui_.menu);
    const int n = static_cast<int>(entries.size());
    switch (code) {
        // Adding n - 1 goes one up without turning negative: with 6 entries, 0 leads to 5.
        case K::UP_ARROW: ui_.menuFocus = (ui_.menuFocus + n - 1) % n; break;
        case K::DOWN_ARROW: ui_.menuFocus = (ui_.menuFocus + 1) % n; break;
        case K::LEFT_ARROW:
        case K::RIGHT_ARROW:
            // There are two menus, so left and right both lead to the other one.
            ui_.menu = ui_.menu == Menu::Files ? Menu::Piece : Menu::Files;
            ui_.menuFocus = 0;
            break;
        case K::ENTER:
        case K::SPACE: {
            const EditorView::MenuEntry& e = entries[static_cast<size_t>(std::clamp(ui_.menuFocus, 0, n - 1))];
            const EditorAction action = EditorBindings::forButton(e.id);
            // Closed before the action runs, since that may put a dialog or a prompt in its place.
            if (!EditorBindings::keepsMenuOpen(action)) ui_.menu = Menu::None;
            // With Pointer as the source no line is flashed for the action, and a zoom goes about
            // the middle of the screen rather than the cursor.
            perform(action, Source::Pointer);
            break;
        }
        case K::BACK:
        case K::MENU:
        case K::TAB: ui_.menu = Menu::None; break;
        // Other keys are dropped while a menu is open, without a redraw.
        default: return;
    }
    rebuildUi();
}

// ---------------------------------------------------------------- what the piece shows

void EditorLayer::flash(const std::string& message) {
    // The old timer goes first: a message shown 1.5 seconds after another would otherwise vanish
    // after half a second.
    unschedule("flash");
    // The timer calls flash again with an empty text to clear the line; it is set when the view
    // returns true.
    if (view_.flash(message)) scheduleOnce([this](float) { flash(""); }, kFlashTime, "flash");
}

// While the flag is up, the key and pad handlers let nothing but cursor moves through to the
// piece. Dialogs and menus are asked before the flag, so they answer as usual.
void EditorLayer::restLetters() {
    lettersResting_ = true;
    scheduleOnce([this](float) { lettersResting_ = false; }, kLetterRest, "lettersResting");
}

void EditorLayer::nextMap() {
    EditorSession* s = session();
    // Goes round: after the last map comes 0. The document is set without a command, so changed is
    // called by hand below.
    s->document.setMap((s->document.getMap() + 1) % kMapCount);
    // Group and item go back to the first before the panels are drawn for the new map.
    s->group = 0;
    s->item = 0;
    changed();
}

