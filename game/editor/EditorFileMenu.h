#pragma once
#include <functional>
#include <string>
#include <vector>

class EditorDialogs;
class EditorScene;

// What the file menu does, with Play, Keep and Leave: a new piece, open,
// save (never over another of the player's pieces unasked), save as, share
// as a link and open one, try the piece, leave; and the notices they show.
class EditorFileMenu {
public:
    // What the files need of the screen they work for.
    class Screen {
    public:
        virtual void changed() = 0;  // the document is another: check it and draw it all again
        virtual void redraw() = 0;   // the panels and dialogs
        virtual void flash(const std::string& message) = 0;
        // A text field closed: letters typed on are not commands for a moment.
        virtual void restLetters() = 0;

    protected:
        ~Screen() = default;
    };

    EditorFileMenu(Screen& screen, EditorDialogs& dialogs) : screen_(screen), dialogs_(dialogs) {}
    void setScene(EditorScene* scene) { scene_ = scene; }

    // The file the session was asked to open (by --edit or a link), taken as the document.
    void openPending();

    void newPiece();
    void save();
    void saveAs();
    void confirmSaveAs();
    void closeNameDialog();
    void openDialog();
    void openName(const std::string& name);
    void openGamePiece(int map, int piece);
    // The piece as a link in the clipboard; a link from the clipboard as the document.
    void share();
    void pasteLink();
    // A piece from a link, written under a name no piece has.
    void keepShared();
    void play();
    void leave();
    // A prompt with the texts of keys (a text key, with a detail after '|').
    void notice(const std::vector<std::string>& keys);

    const std::string& getLastNotice() const { return lastNotice_; }
    void setLastNotice(const std::string& key) { lastNotice_ = key; }
    const std::string& getLastLink() const { return lastLink_; }

private:
    void saveUnder(const std::string& name);  // asks before replacing another piece
    void writeTo(const std::string& name);
    void openLink(const std::string& link);
    // Goes at once when nothing is unsaved, else when the player agrees to lose it.
    void unlessUnsaved(const std::function<void()>& go);

    Screen& screen_;
    EditorDialogs& dialogs_;
    EditorScene* scene_ = nullptr;
    std::string lastNotice_;
    std::string lastLink_;
};
