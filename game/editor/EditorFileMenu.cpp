/*
 * Carries out the editor's file actions: new, open, save, share, play and leave. An opened piece
 * is loaded into the session's document only if reading it succeeded, and any problems are shown
 * as a notice. Two session fields steer saving: savedAs names the player's file the piece belongs
 * to, empty when it has none, and fromLink marks a piece that came by a link. A save runs from
 * save() or the name dialog through saveUnder(), which may ask first, to writeTo(). Questions
 * return at once and do their work in a callback when the player agrees.
 */
#include "game/editor/EditorFileMenu.h"

#include "engine/device/Clipboard.h"
#include "engine/device/TextEntry.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/loop/Director.h"
#include "game/editor/EditorDialogs.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSession.h"
#include "game/editor/EditorText.h"
#include "game/editor/PieceLink.h"
#include "game/level/LevelCatalog.h"
#include "game/level/QZMapReader.h"
#include "game/shell/GameLogic.h"
#include "game/ui/front/KeyBackListener.h"
#include "game/ui/front/PromptLayer.h"

namespace {

using editortext::say;
using editortext::withValue;

EditorSession* session() { return EditorSession::getInstance(); }
const levels::Piece& piece() { return session()->document.getPiece(); }

}  // namespace

// Opens what was left in the session's pendingOpen. If it fails the document stays as it was, and
// the problems wait in pendingNotice.
void EditorFileMenu::openPending() {
    EditorSession* s = session();
    if (s->pendingOpen.empty()) return;
    const std::string file = s->pendingOpen;
    // Cleared before the attempt, so that a request that fails isn't tried again.
    s->pendingOpen.clear();
    const bool link = PieceLink::looksLikeLink(file);
    // The order of the tests decides: a link first, then a plain name as one of the player's
    // pieces, and anything else as a path. Links and paths are also given the document's present
    // map.
    EditorFiles::Opened opened = link                           ? PieceLink::open(file, s->document.getMap())
                                 : EditorFiles::isValidName(file) ? EditorFiles::openName(file)
                                                                : EditorFiles::openPath(file, s->document.getMap());
    if (opened.ok && link) {
        // With no name, the first save goes through the name dialog.
        s->document.load(opened.piece, opened.map, "");
        s->savedAs.clear();
        s->fromLink = true;
        s->selection.clear();
        s->hasView = false;
    } else if (opened.ok) {
        // A file from elsewhere is not one of the player's pieces: it takes a name no piece has,
        // so that Save never writes over one of them unasked.
        const std::string own = EditorFiles::isValidName(file) ? file : EditorFiles::ownNameOf(file);
        const std::string name = own.empty() ? EditorFiles::freeNameLike(EditorFiles::nameFromPath(file)) : own;
        s->document.load(opened.piece, opened.map, name);
        // Empty for a file from elsewhere, although the document has a name: should a piece of
        // that name turn up before the first save, saveUnder() asks before writing over it.
        s->savedAs = own;
        s->fromLink = false;
        s->selection.clear();
        s->hasView = false;
    }
    s->pendingNotice = opened.problems;
}

void EditorFileMenu::newPiece() {
    auto start = [this] {
        EditorSession* s = session();
        // The new piece keeps the map of the one before.
        s->document.reset(s->document.getMap());
        s->savedAs.clear();
        s->fromLink = false;
        s->selection.clear();
        screen_.changed();
        screen_.flash(say("editor_new"));
    };
    unlessUnsaved(start);
}

// Runs go at once when nothing is unsaved, otherwise only when the player agrees. If the prompt
// can't be made go isn't run and the changes stay, so callers must not count on it having run when
// this returns.
void EditorFileMenu::unlessUnsaved(const std::function<void()>& go) {
    if (!session()->document.isDirty()) return go();
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return;
    prompt->setContent(say("editor_discard"));
    prompt->setOKCallback(go);
    prompt->showPrompt();
}

void EditorFileMenu::save() {
    const std::string name = session()->document.getName();
    if (name.empty()) return saveAs();
    saveUnder(name);
}

void EditorFileMenu::saveUnder(const std::string& name) {
    // The piece's own file is written at once; another of the player's only when they say so.
    if (name == session()->savedAs || !EditorFiles::exists(name)) return writeTo(name);
    // Reached only when the name belongs to another existing piece. Until the player agrees,
    // neither the file nor the document's name changes.
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return;
    lastNotice_ = "editor_replace";
    prompt->setContent(withValue(say("editor_replace"), name));
    // The name is captured by value because the callback runs after this call, when the caller's
    // string may be gone.
    prompt->setOKCallback([this, name] { writeTo(name); });
    prompt->showPrompt();
}

// The document takes the name and counts as saved only once the file is written. After a failure
// it keeps its old name and stays unsaved, so the player can try again.
void EditorFileMenu::writeTo(const std::string& name) {
    EditorDocument& doc = session()->document;
    if (EditorFiles::save(name, doc.getPiece())) {
        doc.setName(name);
        doc.markSaved();
        session()->savedAs = name;
        session()->fromLink = false;
        screen_.redraw();
        screen_.flash(say("editor_saved") + ": " + name);
        lastNotice_ = "editor_saved";
    } else {
        notice({"editor_save_failed"});
    }
}

void EditorFileMenu::saveAs() {
    const std::string& name = session()->document.getName();
    // A piece without a name is offered a free one, so the field doesn't start empty.
    dialogs_.beginName(name.empty() ? EditorFiles::freeName() : name);
    // A phone's keyboard types into a field of the device's own (keys come as keys elsewhere too).
    engine::TextEntry::begin(dialogs_.nameEntry(), [this](const std::string& typed) {
        // Filters the text first, so the redraw shows the name as the dialog took it.
        dialogs_.typed(typed);
        screen_.redraw();
    });
    screen_.redraw();
}

void EditorFileMenu::confirmSaveAs() {
    const std::string name = dialogs_.nameEntry();
    // The dialog stays open on a bad name, so that it can be corrected.
    if (!EditorFiles::isValidName(name)) {
        lastNotice_ = "editor_err_name";
        screen_.flash(say("editor_err_name"));
        return;
    }
    // Closed before saving, since saveUnder() may put up a question of its own.
    closeNameDialog();
    saveUnder(name);
}

void EditorFileMenu::closeNameDialog() {
    // Ends the device's text entry that saveAs() began; its callback writes into the dialog, which
    // closes here.
    engine::TextEntry::end();
    dialogs_.close();
    screen_.redraw();
    screen_.restLetters();
}

void EditorFileMenu::openDialog() {
    dialogs_.beginOpen(piece().map);
    screen_.redraw();
}

void EditorFileMenu::openName(const std::string& name) {
    EditorFiles::Opened opened = EditorFiles::openName(name);
    // The dialog goes whether or not the piece could be read; the document changes only if it
    // could.
    dialogs_.close();
    if (opened.ok) {
        session()->document.load(opened.piece, opened.map, name);
        session()->savedAs = name;
        session()->fromLink = false;
        session()->selection.clear();
    }
    screen_.changed();
    // Asked apart from opened.ok, so a piece that did open can still bring problems to show.
    if (!opened.problems.empty()) notice(opened.problems);
}

void EditorFileMenu::openGamePiece(int map, int pieceIndex) {
    const std::string file = engine::FileUtils::getInstance()->fullPathForFilename(QZMapReader::mapFileName(map, pieceIndex, 0));
    EditorFiles::Opened opened = EditorFiles::openPath(file, map);
    dialogs_.close();
    if (opened.ok) {
        // A copy to change: it gets a name of its own when saved.
        session()->document.load(opened.piece, map, "");
        session()->savedAs.clear();
        session()->fromLink = false;
        session()->selection.clear();
    }
    screen_.changed();
    if (!opened.problems.empty()) notice(opened.problems);
}

// Shares the piece as it is now, saved or not, and leaves its saved state alone.
void EditorFileMenu::share() {
    const std::string link = PieceLink::pageAddress() + PieceLink::encode(piece());
    lastLink_ = link;
    // A link over the limit fails before the clipboard is touched, so what the player had there is
    // kept.
    if (link.size() > PieceLink::kMaxLinkChars || !engine::Clipboard::setText(link)) {
        lastNotice_ = "editor_share_failed";
        screen_.flash(say("editor_share_failed"));
        return;
    }
    lastNotice_ = "editor_shared";
    screen_.flash(say("editor_shared"));
}

void EditorFileMenu::pasteLink() {
    // Read before the question and captured by value: what is opened is what the clipboard held
    // when the player asked, even if it changes meanwhile.
    const std::string link = engine::Clipboard::getText();
    unlessUnsaved([this, link] { openLink(link); });
}

void EditorFileMenu::openLink(const std::string& link) {
    EditorFiles::Opened opened = PieceLink::open(link, piece().map);
    if (opened.ok) {
        EditorSession* s = session();
        s->document.load(opened.piece, opened.map, "");
        s->savedAs.clear();
        // Set along with an empty savedAs: the piece has no file of the player's until writeTo()
        // or keepShared() makes one and clears the mark.
        s->fromLink = true;
        s->selection.clear();
        screen_.flash(say("editor_link_opened"));
    }
    screen_.changed();
    if (!opened.problems.empty()) notice(opened.problems);
}

void EditorFileMenu::keepShared() {
    // Never over a piece of the player's: a name none has yet.
    const std::string name = EditorFiles::freeNameLike("shared");
    // Returns before anything in the session changes, so after a failure the piece still counts as
    // one from a link.
    if (!EditorFiles::save(name, piece())) return notice({"editor_save_failed"});
    EditorSession* s = session();
    s->document.setName(name);
    s->document.markSaved();
    s->savedAs = name;
    s->fromLink = false;
    screen_.redraw();
    screen_.flash(say("editor_saved") + ": " + name);
    lastNotice_ = "editor_kept";
}

void EditorFileMenu::play() {
    EditorSession* s = session();
    // The piece as it is now, saved or not, in a file of its own the player never sees.
    const std::string file = EditorFiles::folder() + ".play" + EditorFiles::kExtension;
    // Writes the file directly, not through writeTo(), so the document keeps its name and unsaved
    // changes stay marked as unsaved.
    if (!engine::FileUtils::getInstance()->writeStringToFile(levels::toJson(piece()), file)) {
        notice({"editor_save_failed"});
        return;
    }
    GameLogic::getInstance()->playCustomRun(s->document.getMap(), {file}, true);
}

void EditorFileMenu::leave() {
    auto go = [] { GameLogic::getInstance()->gotoSceneById(SCENE_MENU); };
    if (!session()->document.isDirty()) return go();
    PromptLayer* prompt = PromptLayer::create();
    // Unlike unlessUnsaved(), this goes on when the prompt can't be made, so the player isn't kept
    // in the editor.
    if (!prompt) return go();
    prompt->setContent(say("editor_leave_unsaved"));
    prompt->setOKCallback(go);
    prompt->showPrompt();
}

// Joins the messages into one prompt. A key may carry a value after a bar: "k|3" looks up k and
// puts 3 into its text. lastNotice_ ends up as the last key, without its value.
void EditorFileMenu::notice(const std::vector<std::string>& keys) {
    std::string message;
    for (const std::string& k : keys) {
        const size_t bar = k.find('|');
        // Without a bar, find() gives npos and substr() takes the whole string.
        const std::string key = k.substr(0, bar);
        lastNotice_ = key;
        const std::string t = say(key);
        message += (message.empty() ? "" : "\\") + (bar == std::string::npos ? t : withValue(t, k.substr(bar + 1)));
    }
    // An empty list, or texts that are all empty, brings up no prompt.
    if (message.empty()) return;
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return;
    prompt->setContent(message);
    // With no scene running yet, the prompt is added to scene_ by hand and tagged, and
    // showPrompt() is left out.
    if (!engine::Director::getInstance()->getRunningScene() && scene_) {
        // Built before its scene runs (--edit): show it with the scene.
        prompt->setTag(kKeyBackTag);
        scene_->addChild(prompt, 99);
        prompt->showBg();
        return;
    }
    prompt->showPrompt();
}
