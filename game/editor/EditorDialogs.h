#pragma once
#include <string>
#include <utility>

namespace engine {
class Node;
}
class EditorView;

// The editor's two dialogs: Save as (a name field) and Open (the player's
// pieces on the left, the game's on the right). They keep what is chosen in
// them and say what a key or a button asks for; the layer does it.
class EditorDialogs {
public:
    enum class Kind { None, Open, SaveAs };
    // What a key or a button in a dialog asks for.
    enum class Ask { Nothing, Redraw, ConfirmName, CloseName, CloseOpen, OpenMine, OpenGame };
    struct Answer {
        Answer(Ask a = Ask::Nothing, std::string n = {}) : ask(a), name(std::move(n)) {}
        Ask ask;
        std::string name;  // OpenMine: the player's piece
    };

    Kind kind() const { return kind_; }
    bool isOpen() const { return kind_ != Kind::None; }
    const std::string& nameEntry() const { return nameEntry_; }
    int openMap() const { return openMap_; }
    int openPiece() const { return openPiece_; }

    // Save as, its field holding name.
    void beginName(const std::string& name);
    // What the device's keyboard typed, as the name field takes it.
    void typed(const std::string& text);
    // Open, on the pieces of map `map`.
    void beginOpen(int map);
    void close() { kind_ = Kind::None; }

    Answer key(int code, char typed);
    Answer press(const std::string& id);
    // Draws the open dialog into ui (nothing when none is open); the page and
    // the keys' choice are kept within the player's pieces there are now.
    void build(engine::Node* ui, EditorView& view);

    // Letters (small), digits, '_' (also for a space) and '-', no longer than a name may be.
    static std::string nameFromTyped(const std::string& typed);

private:
    Answer nameKey(int code, char typed);
    Answer openKey(int code);
    void turnPage(int delta);

    Kind kind_ = Kind::None;
    std::string nameEntry_;
    int openMap_ = 0, openPiece_ = 0, openPage_ = 0;
    int openChoice_ = -1;  // keys: the player's piece chosen in the open dialog; -1: the game's column
};
