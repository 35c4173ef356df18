#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"
#include "game/editor/EditorBindings.h"
#include "game/editor/EditorDialogs.h"
#include "game/editor/EditorFileMenu.h"
#include "game/editor/EditorGestures.h"
#include "game/editor/EditorView.h"
#include "game/level/LevelRules.h"

namespace engine {
class Event;
class EventMouse;
class Touch;
}
class EditorCommand;
class EditorScene;
class EditorSession;

// The level editor's screen. Touch, mouse, keys and a gamepad (its buttons
// arrive as keys) all drive it. What each key, pad button and bar button means
// is EditorBindings'; what a change does to the piece, an EditorCommand's;
// what is shown, EditorView's (the piece itself EditorCanvas', the dialogs
// EditorDialogs'); the fingers' and the mouse's gestures, EditorGestures'; the
// file menu's work, EditorFileMenu's. This class takes the input, runs the
// commands and keeps the view up to date.
class EditorLayer : public engine::Layer, private EditorFileMenu::Screen, private EditorGestures::Screen {
public:
    static constexpr float kBarHeight = EditorView::kBarHeight;
    static constexpr float kStatusHeight = EditorView::kStatusHeight;
    static constexpr float kPaletteWidth = EditorView::kPaletteWidth;
    static constexpr float kPanelWidth = EditorView::kPanelWidth;
    static constexpr float kCell = EditorView::kCell;
    static constexpr float kMinZoom = EditorView::kMinZoom;
    static constexpr float kMaxZoom = EditorView::kMaxZoom;

    static EditorLayer* create(EditorScene* scene);
    ~EditorLayer() override;
    bool initWithScene(EditorScene* scene);
    // Built again for the new size from the session (piece, view, tool).
    void relayoutScreen(const engine::Size& from, const engine::Size& to) override;

    // ---- what tests and the screenshot need to find ----
    // Centre of a bar, menu, palette, panel or dialog button on the screen;
    // (-1, -1) when it is not shown. Ids: the text keys of the captions
    // ("editor_save", "editor_menu_file": what a menu holds shows once it is open),
    // "item:N" for palette items, "prop:ROW:-" and "prop:ROW:+" for the panel.
    engine::Vec2 buttonCenter(const std::string& id) const { return view_.buttonCenter(id); }
    // The screen point at the centre of cell (c, r).
    engine::Vec2 cellCenter(int c, int r) const { return EditorCanvas::cellCenter(c, r); }
    // How far a button's caption had to shrink to fit (1: not at all); 0 when not shown.
    float captionScale(const std::string& id) const { return view_.captionScale(id); }
    engine::Rect buttonRect(const std::string& id) const { return view_.buttonRect(id); }
    const std::vector<levels::Fault>& getFaults() const { return view_.faults(); }
    bool isDialogOpen() const { return dialogs_.isOpen(); }
    bool isMenuOpen() const { return ui_.menu != EditorView::Menu::None; }
    const std::string& getNameEntry() const { return dialogs_.nameEntry(); }
    // The notice last shown (a text key), for tests.
    const std::string& getLastNotice() const { return files_.getLastNotice(); }
    // The line a command last showed over the piece ("" when none is up).
    const std::string& getFlash() const { return view_.getFlash(); }
    // The link Share last made.
    const std::string& getLastLink() const { return files_.getLastLink(); }

    void onKeyPressedHandler(int code, engine::Event* event);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // The wheel scrolls the piece (Shift or a sideways wheel: across), Ctrl and
    // the wheel zoom around the pointer.
    void onMouseScroll(engine::EventMouse* event);
    // A gamepad's buttons (KeyCode::PAD_...), read before the game's focus
    // turns them into keys: here they mean more (see EditorBindings.h).
    void onPadButton(int code, bool pressed, engine::Event* event);

private:
    using Menu = EditorView::Menu;
    // Keys (and the pad) say on the screen what they did and zoom round the
    // cursor; a button shows it itself and zooms round the middle.
    enum class Source { Keys, Pointer };

    EditorSession* session() const;
    const levels::Piece& piece() const;

    // Runs a command on the session; redraws what it changed.
    void run(const EditorCommand& command);
    void perform(EditorAction action, Source source);
    // The line a key's command shows over the piece ("" for none: the command shows it itself).
    std::string keysSay(EditorAction action) const;
    void moveCursor(EditorAction action);
    void nextItemOrRow();
    void stepItemOrRow(int delta);
    // A bar, menu, palette, panel or dialog button, by id.
    void press(const std::string& id) override;
    void moveSelection(int dx, int dy) override;
    void answer(const EditorDialogs::Answer& a);
    void rebuildUi() { view_.rebuildUi(); }
    void changed() override;  // the document changed: check it again and redraw
    void redraw() override { rebuildUi(); }
    void restLetters() override;

    void openMenu(Menu menu);
    void closeMenu() override;
    void menuKey(int code);

    void applyAt(int c, int r) override;
    void selectAt(int c, int r);
    void setTool(int tool);
    void stepItem(int delta);
    void stepGroup(int delta);
    void stepRow(int row, int delta);

    void nextMap();
    // A short line over the piece saying what a command did.
    void flash(const std::string& message) override;

    EditorScene* scene_ = nullptr;
    EditorView::State ui_;
    EditorDialogs dialogs_;
    EditorView view_{ui_, dialogs_};
    EditorFileMenu files_{*this, dialogs_};
    // Just after a text field closed: letters typed on are not commands yet.
    bool lettersResting_ = false;

    EditorGestures gestures_{*this, view_, ui_, dialogs_};

    engine::RefPtr<engine::EventListener> touchListener_;
    engine::RefPtr<engine::EventListener> keyListener_;
    engine::RefPtr<engine::EventListener> mouseListener_;
    engine::RefPtr<engine::EventListener> padListener_;
    std::vector<int> padHeld_;  // pad buttons whose press the editor took
};
