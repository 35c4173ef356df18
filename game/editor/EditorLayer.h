#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"
#include "game/editor/EditorPalette.h"
#include "game/level/LevelRules.h"

namespace engine {
class DrawNode;
class Event;
class EventMouse;
class Label;
class Touch;
}
class EditorScene;
class EditorSession;

// The level editor's screen: the piece drawn with its map's pictures over the
// map's sky, a palette at the left, a bar of commands at the top, the
// properties of the selected node at the right and the faults of the piece at
// the bottom and as markers on the piece. Touch, mouse, keys and a gamepad
// (its buttons arrive as keys) all drive it.
class EditorLayer : public engine::Layer {
public:
    static constexpr float kBarHeight = 56;
    static constexpr float kStatusHeight = 44;
    static constexpr float kPaletteWidth = 176;
    static constexpr float kPanelWidth = 240;
    static constexpr float kCell = 50;
    static constexpr float kMinZoom = 0.25f;
    static constexpr float kMaxZoom = 2.0f;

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
    engine::Vec2 buttonCenter(const std::string& id) const;
    // The screen point at the centre of cell (c, r).
    engine::Vec2 cellCenter(int c, int r) const;
    // How far a button's caption had to shrink to fit (1: not at all); 0 when not shown.
    float captionScale(const std::string& id) const;
    engine::Rect buttonRect(const std::string& id) const;
    const std::vector<levels::Fault>& getFaults() const { return faults_; }
    bool isDialogOpen() const { return dialog_ != Dialog::NONE; }
    bool isMenuOpen() const { return menu_ != Menu::NONE; }
    const std::string& getNameEntry() const { return nameEntry_; }
    // The notice last shown (a text key), for tests.
    const std::string& getLastNotice() const { return lastNotice_; }
    // The line a command last showed over the piece ("" when none is up).
    const std::string& getFlash() const { return flashText_; }
    // The link Share last made.
    const std::string& getLastLink() const { return lastLink_; }

    void onKeyPressedHandler(int code, engine::Event* event);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // The wheel scrolls the piece (Shift or a sideways wheel: across), Ctrl and
    // the wheel zoom around the pointer.
    void onMouseScroll(engine::EventMouse* event);
    // A gamepad's buttons (KeyCode::PAD_...), read before the game's focus
    // turns them into keys: here they mean more (see EditorPad.h).
    void onPadButton(int code, bool pressed, engine::Event* event);

private:
    enum class Dialog { NONE, OPEN, SAVE_AS };
    // The bar's two menus hold what is used now and then; the bar keeps the rest.
    enum class Menu { NONE, FILES, PIECE };
    enum class Drag { NONE, BUTTON, PAINT, MOVE, BOX, PAN, PINCH };
    struct Button {
        std::string id;
        engine::Rect rect;
        std::function<void()> action;
        float captionScale = 1;
        bool inMenu = false;  // an entry of the open menu, or the bar button that opened it
    };
    struct MenuEntry {
        std::string id;  // the text key of its caption, as on the bar before
        std::string caption;
        std::function<void()> action;
        bool on;
        bool keepsOpen;  // switches stay open to show their new state
    };

    EditorSession* session() const;
    levels::Piece& piece() const;

    // Building what is shown.
    void rebuildAll();
    void rebuildWorld();
    void rebuildOverlay();
    void rebuildUi();
    void addBar();
    void addPalette();
    void addPanel();
    void addStatus();
    void addDialog();
    void addMenu();
    std::vector<MenuEntry> menuEntries(Menu menu) const;
    void openMenu(Menu menu);
    void closeMenu();
    void menuKey(int code);
    Button& addButton(engine::Node* parent, const std::string& id, const std::string& caption, const engine::Rect& rect,
                      std::function<void()> action, bool on = false);
    engine::Label* addText(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at,
                           const engine::Vec2& anchor, float maxWidth);
    void applyView();
    void changed();  // the document changed: check it again and redraw

    // Coordinates.
    engine::Vec2 toCell(const engine::Vec2& screen) const;
    bool inCanvas(const engine::Vec2& screen) const;
    void zoomAt(float factor, const engine::Vec2& screen);
    void showCursor();

    // Commands.
    void applyAt(int c, int r, bool fresh);
    void placeAt(int c, int r);
    void eraseAt(int c, int r);
    void selectAt(int c, int r, bool fresh);
    void deleteSelection();
    void nudgeSelection(int dx, int dy);
    void undo();
    void redo();
    void newPiece();
    void save();
    void saveAs();
    void confirmSaveAs();
    void saveUnder(const std::string& name);  // asks before replacing another piece
    void writeTo(const std::string& name);
    void closeNameDialog();
    // A short line over the piece saying what a command did.
    void flash(const std::string& message);
    void flashSwitch(const std::string& captionKey, bool on);
    void openDialog();
    void turnOpenPage(int delta, int pages);
    void openName(const std::string& name);
    void openGamePiece(int map, int piece);
    // The piece as a link in the clipboard; a link from the clipboard as the document.
    void share();
    void pasteLink();
    void openLink(const std::string& link);
    // A piece from a link, written under a name no piece has.
    void keepShared();
    void nextMap();
    void play();
    void leave();
    void notice(const std::vector<std::string>& keys);
    void setTool(int tool);
    void stepItem(int delta);
    void stepGroup(int delta);
    std::vector<int> groupItems() const;

    // The property panel: rows of the selected node.
    struct Row {
        std::string key;  // caption
        std::string value;
        std::function<void(int)> step;
    };
    std::vector<Row> panelRows() const;
    void stepRow(int row, int delta);

    std::string text(const std::string& key) const;
    // What the palette calls an item: an enemy's or a boss's name, else its short id.
    std::string itemName(const EditorPalette::Item& item) const;
    std::string npcName(int id) const;
    // Dark text without a halo, for the light panels and dialogs.
    engine::Label* addInk(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at,
                          const engine::Vec2& anchor, float maxWidth);
    // A node's picture as the game shows it (a signpost in the player's language).
    engine::Node* pictureNode(const std::string& picture) const;
    std::string faultText(const levels::Fault& f) const;

    EditorScene* scene_ = nullptr;
    EditorPalette palette_{0};
    levels::MapFrames frames_;
    std::vector<levels::Fault> faults_;

    engine::Node* sky_ = nullptr;      // children of the layer, rebuilt as needed
    engine::Node* world_ = nullptr;
    engine::DrawNode* overlay_ = nullptr;  // grid, guides, markers, selection (in world_)
    engine::Node* markers_ = nullptr;      // marker texts (in world_)
    engine::Node* ui_ = nullptr;
    std::vector<Button> buttons_;
    int focusRow_ = 0;

    Dialog dialog_ = Dialog::NONE;
    Menu menu_ = Menu::NONE;
    int menuFocus_ = 0;
    std::string nameEntry_;
    int openMap_ = 0, openPiece_ = 0, openPage_ = 0;
    int openChoice_ = -1;  // keys: the player's piece chosen in the open dialog; -1: the game's column
    std::string lastNotice_;
    std::string flashText_;
    std::string lastLink_;
    engine::Node* flash_ = nullptr;  // child of the layer, over the ui
    // Just after a text field closed: letters typed on are not commands yet.
    bool lettersResting_ = false;

    Drag drag_ = Drag::NONE;
    std::string pressed_;  // id of the button under the touch
    engine::Vec2 dragStart_, dragLast_;
    int dragCellX_ = 0, dragCellY_ = 0;
    std::vector<int> touches_;
    std::vector<engine::Vec2> touchAt_;
    float pinchDistance_ = 0;
    int strokeSteps_ = 0;  // document steps the current paint stroke made

    engine::RefPtr<engine::EventListener> touchListener_;
    engine::RefPtr<engine::EventListener> keyListener_;
    engine::RefPtr<engine::EventListener> mouseListener_;
    engine::RefPtr<engine::EventListener> padListener_;
    std::vector<int> padHeld_;  // pad buttons whose press the editor took
    int builtMap_ = -1;
};
