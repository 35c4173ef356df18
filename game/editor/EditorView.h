#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/editor/EditorCanvas.h"
#include "game/editor/EditorPalette.h"
#include "game/level/LevelRules.h"

namespace engine {
class DrawNode;
class Label;
class Node;
}
class EditorDialogs;
class EditorScene;

// What the editor shows: the piece (its EditorCanvas), and round it the bar
// of commands, the palette, the property panel, the status line, the open
// menu and the dialogs, and a line over the piece saying what a command did.
// It keeps the buttons it drew by id; what a button does is the layer's.
class EditorView {
public:
    static constexpr float kBarHeight = 56;
    static constexpr float kStatusHeight = 44;
    static constexpr float kPaletteWidth = 176;
    static constexpr float kPanelWidth = 240;
    static constexpr float kCell = 50;
    static constexpr float kMinZoom = 0.25f;
    static constexpr float kMaxZoom = 2.0f;
    static constexpr int kGroupCount = 7;
    // The selection on the piece and the focus round it share one colour.
    static constexpr engine::Color4F kSelectColor{0.1f, 0.9f, 1.0f, 1.0f};

    // The bar's two menus hold what is used now and then; the bar keeps the rest.
    enum class Menu { None, Files, Piece };
    // What the layer decides and the view shows (the view keeps the focus in range).
    struct State {
        Menu menu = Menu::None;
        int menuFocus = 0;
        int focusRow = 0;  // of the property panel
        bool boxing = false;
        engine::Vec2 boxFrom, boxTo;  // the selection box being dragged, on the screen
    };
    struct Button {
        std::string id;
        engine::Rect rect;
        float captionScale = 1;
        bool inMenu = false;  // an entry of the open menu, or the bar button that opened it
    };
    struct MenuEntry {
        std::string id;  // the text key of its caption, as on the bar before
        std::string caption;
        bool on;
    };

    EditorView(State& state, EditorDialogs& dialogs) : state_(state), dialogs_(dialogs) {}
    // Adds its nodes to the layer.
    void attach(engine::Node* layer, EditorScene* scene);

    // Everything again: the map's pictures and sky when the map changed, the faults, the piece, the panels.
    void rebuildAll();
    void forgetMap() { builtMap_ = -1; }
    void rebuildOverlay();
    void rebuildUi();
    // A short line over the piece ("" takes it away); false when none could be shown.
    bool flash(const std::string& message);
    const std::string& getFlash() const { return flashText_; }

    struct BarEntry {
        std::string id;  // the text key of its caption
        std::string caption;
        bool on;
        Menu opens;
    };
    // The bar's buttons from the left, and what each menu holds.
    std::vector<BarEntry> barEntries() const;
    static std::vector<MenuEntry> menuEntries(Menu menu);
    const EditorPalette& palette() const { return palette_; }
    const std::vector<levels::Fault>& faults() const { return faults_; }
    // The palette's items of the session's group.
    std::vector<int> groupItems() const;

    const Button* buttonAt(const engine::Vec2& screen, bool menuOnly) const;
    const Button* findButton(const std::string& id) const;
    engine::Vec2 buttonCenter(const std::string& id) const;
    float captionScale(const std::string& id) const;
    engine::Rect buttonRect(const std::string& id) const;

    // The screen point is on the piece, not on a panel.
    bool inCanvas(const engine::Vec2& screen) const;
    void applyView() { canvas_.applyView(); }
    void zoomAt(float factor, const engine::Vec2& screen);
    // Scrolls the keyboard's cursor back into view.
    void showCursor();

    // Drawing helpers the dialogs share.
    Button& addButton(engine::Node* parent, const std::string& id, const std::string& caption, const engine::Rect& rect,
                      bool on = false);
    // Dark text without a halo, for the light panels and dialogs; light text with a dark halo.
    static engine::Label* addInk(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at,
                                 const engine::Vec2& anchor, float maxWidth);
    static engine::Label* addText(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at,
                                  const engine::Vec2& anchor, float maxWidth);
    // A light panel with its edge; a white text field; the keys' focus, a double frame round r.
    static void panel(engine::DrawNode* d, const engine::Rect& r);
    static void field(engine::DrawNode* d, const engine::Rect& r);
    static void frameRound(engine::Node* parent, const engine::Rect& r, float inset);

private:
    void addBar();
    void addPalette();
    void addPanel();
    void addStatus();
    void addMenu();

    State& state_;
    EditorDialogs& dialogs_;
    EditorScene* scene_ = nullptr;
    EditorPalette palette_{0};
    levels::MapFrames frames_;
    std::vector<levels::Fault> faults_;
    EditorCanvas canvas_;
    engine::Node* layer_ = nullptr;
    engine::Node* ui_ = nullptr;  // children of the layer, rebuilt as needed
    engine::Node* flash_ = nullptr;  // child of the layer, over the ui
    std::string flashText_;
    std::vector<Button> buttons_;
    int builtMap_ = -1;
};
