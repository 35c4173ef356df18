/*
 * Turns keys, button presses and typed text into answers for a name field and an open list, and
 * draws whichever is up. Input changes the state held here and comes back as an Ask; files are
 * listed here, but opening and saving them is left to the caller. kind_ picks the handler in
 * key(), press() and build(), so a closed dialog answers Nothing and draws nothing. A Redraw asks
 * the caller to build again, and build() also brings a choice or page left over from a longer list
 * back into range.
 */
#include "game/editor/EditorDialogs.h"

#include <algorithm>
#include <vector>

#include "engine/device/TextEntry.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorText.h"
#include "game/editor/EditorView.h"
#include "game/level/GameMapHandler.h"

namespace {

using editortext::say;
using K = engine::KeyCode;

// Tied to the layout in build(): the eighth row's bottom edge lies 130 + 7 * 50 = 480 below the
// top of the 600 high panel, 4 above the page buttons. A ninth row would cover them.
constexpr int kOpenRows = 8;
constexpr int kMaps = 6;

// Rounds up, and gives one page even for no names, so that pages - 1 is a valid upper bound for a
// clamp: 0 names give 1, 8 give 1, 9 give 2.
int pagesOf(size_t names) { return std::max(1, static_cast<int>((names + kOpenRows - 1) / kOpenRows)); }

}  // namespace

// Characters outside the set are dropped, not replaced: "My Level!" becomes "my_level". The result
// may be empty, so it still has to be checked before it is used as a file name.
std::string EditorDialogs::nameFromTyped(const std::string& typed) {
    std::string name;
    for (char c : typed) {
        // Counts what was kept, not what was typed: dropped characters use up none of the length.
        if (name.size() >= EditorFiles::kMaxNameLength) break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == ' ') c = '_';
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') name += c;
    }
    return name;
}

void EditorDialogs::beginName(const std::string& name) {
    nameEntry_ = name;
    kind_ = Kind::SaveAs;
}

// The device's field is written back only when the filter altered the text, so that both hold the
// same name.
void EditorDialogs::typed(const std::string& text) {
    nameEntry_ = nameFromTyped(text);
    if (nameEntry_ != text) engine::TextEntry::set(nameEntry_);
}

void EditorDialogs::beginOpen(int map) {
    openMap_ = map;
    openPage_ = 0;
    // Starts on the first of the player's pieces, or in the game's column when there are none.
    openChoice_ = EditorFiles::listNames().empty() ? -1 : 0;
    kind_ = Kind::Open;
}

EditorDialogs::Answer EditorDialogs::key(int code, char typed) {
    if (kind_ == Kind::SaveAs) return nameKey(code, typed);
    if (kind_ == Kind::Open) return openKey(code);
    return {};
}

EditorDialogs::Answer EditorDialogs::nameKey(int code, char typed) {
    if (code == K::ENTER) return {Ask::ConfirmName};
    // Backspace and Escape share K::BACK and only the typed '\b' tells them apart, so this test
    // has to come before the one that closes the dialog.
    if ((code == K::BACK && typed == '\b') || code == K::LEFT_ARROW) {
        // Backspace (and the pad's left) takes a letter; an empty field stays open.
        if (!nameEntry_.empty()) nameEntry_.pop_back();
        engine::TextEntry::set(nameEntry_);
        return {Ask::Redraw};
    }
    if (code == K::BACK) return {Ask::CloseName};  // Escape, the device's Back, the pad's B
    // Stands after the keys that shorten or close, so a full field can still be cut or left.
    if (nameEntry_.size() >= EditorFiles::kMaxNameLength) return {};
    // Stays 0 for a key that adds no letter, including up and down, which change the last letter
    // in place.
    char c = 0;
    if (code >= K::A && code <= K::Z) c = static_cast<char>('a' + (code - K::A));
    else if (code >= K::NUM_0 && code <= K::NUM_9) c = static_cast<char>('0' + (code - K::NUM_0));
    else if (code == K::SPACE) c = '_';
    else if (code == K::MINUS) c = typed == '_' ? '_' : '-';
    // A gamepad spells with its cross: up and down turn the last letter, right adds one
    // (left takes one, above).
    else if ((code == K::UP_ARROW || code == K::DOWN_ARROW) && !nameEntry_.empty()) {
        static const std::string abc = "abcdefghijklmnopqrstuvwxyz0123456789_-";
        const size_t at = abc.find(nameEntry_.back());
        // Down adds 37, one less than the 38 letters, because at is unsigned and 0 - 1 would wrap.
        // From 'a' down gives (0 + 37) % 38 = 37, '-'; from 'z' up gives 26, '0'. A letter not in
        // the list counts as 'a'.
        const size_t next = (at == std::string::npos ? 0 : at) + (code == K::UP_ARROW ? 1 : abc.size() - 1);
        nameEntry_.back() = abc[next % abc.size()];
    } else if (code == K::RIGHT_ARROW) c = 'a';
    if (c) nameEntry_ += c;
    engine::TextEntry::set(nameEntry_);
    return {Ask::Redraw};
}

// The names are read anew for each key, so mine fits the files there are now. openChoice_ tells
// which column the keys work in: 0 or more is a row of the player's list, -1 the game's side.
EditorDialogs::Answer EditorDialogs::openKey(int code) {
    const std::vector<std::string> names = EditorFiles::listNames();
    const int mine = static_cast<int>(names.size());
    if (code == K::BACK) return {Ask::CloseOpen};
    // Does nothing across when the player has no pieces, since there would be no row to choose.
    // Coming back lands on the first row of the page shown: page 1 of 12 names gives row 8. The
    // clamp covers a page past the end of a list that has shrunk.
    if ((code == K::TAB || code == K::J) && mine > 0) {
        // Across between the player's pieces and the game's.
        openChoice_ = openChoice_ >= 0 ? -1 : std::clamp(openPage_ * kOpenRows, 0, mine - 1);
        return {Ask::Redraw};
    }
    if (openChoice_ >= 0 && openChoice_ < mine) {
        // Up and down go round: with 5 names, up from row 0 gives (0 + 4) % 5 = 4. Left and right
        // jump by a page of 8 and stop at the ends. The page isn't set here, as build() works it
        // out from the choice.
        if (code == K::UP_ARROW || code == K::DOWN_ARROW) openChoice_ = (openChoice_ + (code == K::DOWN_ARROW ? 1 : mine - 1)) % mine;
        else if (code == K::LEFT_ARROW) openChoice_ = std::max(0, openChoice_ - kOpenRows);
        else if (code == K::RIGHT_ARROW) openChoice_ = std::min(mine - 1, openChoice_ + kOpenRows);
        else if (code == K::ENTER || code == K::SPACE) return {Ask::OpenMine, names[static_cast<size_t>(openChoice_)]};
        return {Ask::Redraw};
    }
    if (code == K::LEFT_ARROW || code == K::RIGHT_ARROW) {
        const int count = GameMapHandler::getPieceCount(openMap_);
        openPiece_ = (openPiece_ + (code == K::RIGHT_ARROW ? 1 : count - 1)) % count;
        return {Ask::Redraw};
    }
    if (code == K::UP_ARROW || code == K::DOWN_ARROW) {
        // Up is the next map and down the one before, in a ring: down from map 0 gives (0 + 5) % 6
        // = 5.
        openMap_ = (openMap_ + (code == K::UP_ARROW ? 1 : kMaps - 1)) % kMaps;
        // Maps have their own piece counts, so an index from the old map may not exist in the new
        // one.
        openPiece_ = 0;
        return {Ask::Redraw};
    }
    if (code == K::ENTER || code == K::SPACE) return {Ask::OpenGame};
    return {};
}

void EditorDialogs::turnPage(int delta) {
    openPage_ = std::clamp(openPage_ + delta, 0, pagesOf(EditorFiles::listNames().size()) - 1);
    // Without this build() would take the page from the old choice and turn straight back. In the
    // game's column the choice stays -1 and only the page moves.
    if (openChoice_ >= 0) openChoice_ = openPage_ * kOpenRows;  // the keys' choice turns with the page
}

EditorDialogs::Answer EditorDialogs::press(const std::string& id) {
    if (kind_ == Kind::SaveAs) {
        if (id == "editor_ok") return {Ask::ConfirmName};
        if (id == "editor_cancel") return {Ask::CloseName};
        return {};
    }
    if (kind_ != Kind::Open) return {};
    // The rest of the id after the five characters of "open:" is the piece's name, as build() put
    // it there. The colon keeps it apart from the "open_" buttons below.
    if (id.rfind("open:", 0) == 0) return {Ask::OpenMine, id.substr(5)};
    if (id == "editor_cancel") return {Ask::CloseOpen};
    if (id == "open_game") return {Ask::OpenGame};
    if (id == "open_prev" || id == "open_next") {
        turnPage(id == "open_next" ? 1 : -1);
    } else if (id == "open_map_prev" || id == "open_map_next") {
        openMap_ = (openMap_ + (id == "open_map_next" ? 1 : kMaps - 1)) % kMaps;
        openPiece_ = 0;
    } else if (id == "open_piece_prev" || id == "open_piece_next") {
        const int count = GameMapHandler::getPieceCount(openMap_);
        openPiece_ = (openPiece_ + (id == "open_piece_next" ? 1 : count - 1)) % count;
    } else {
        return {};
    }
    // Reached only by the buttons that changed the page, map or piece; an unknown id has returned
    // already.
    return {Ask::Redraw};
}

void EditorDialogs::build(engine::Node* ui, EditorView& view) {
    if (kind_ == Kind::None) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 140));
    // The dimming lies at 5 and the panel at 6, so it darkens what is below without covering the
    // dialog.
    ui->addChild(dim, 5);
    const float w = 620, h = kind_ == Kind::Open ? 600 : 260;
    const engine::Rect panel((win.width - w) / 2, (win.height - h) / 2, w, h);
    engine::Node* layer = engine::Node::create();
    ui->addChild(layer, 6);
    auto* bg = engine::DrawNode::create();
    EditorView::panel(bg, panel);
    layer->addChild(bg);
    const float cx = panel.getMidX();
    const engine::Vec2 middle(0.5f, 0.5f);
    if (kind_ == Kind::SaveAs) {
        EditorView::addInk(layer, say("editor_saveas"), 28, engine::Vec2(cx, panel.getMaxY() - 34), middle, w - 40);
        auto* field = engine::DrawNode::create();
        EditorView::field(field, engine::Rect(panel.getMinX() + 40, panel.getMidY() - 20, w - 80, 52));
        layer->addChild(field);
        // The caret as a bar: "_" could be typed.
        EditorView::addInk(layer, nameEntry_ + "|", 28, engine::Vec2(panel.getMinX() + 52, panel.getMidY() + 6), engine::Vec2(0, 0.5f), 0);
        EditorView::addInk(layer, say("editor_name_hint"), 20, engine::Vec2(cx, panel.getMidY() - 42), middle, w - 40);
        view.addButton(layer, "editor_ok", say("editor_ok"), engine::Rect(cx - 170, panel.getMinY() + 14, 150, 46));
        view.addButton(layer, "editor_cancel", say("editor_cancel"), engine::Rect(cx + 20, panel.getMinY() + 14, 150, 46));
        return;
    }
    // Open: the player's pieces on the left, the game's pieces on the right.
    EditorView::addInk(layer, say("editor_open_title"), 28, engine::Vec2(cx, panel.getMaxY() - 30), middle, w - 40);
    EditorView::addInk(layer, say("editor_open_mine"), 22, engine::Vec2(panel.getMinX() + 160, panel.getMaxY() - 70), middle, 280);
    const std::vector<std::string> names = EditorFiles::listNames();
    const int pages = pagesOf(names.size());
    // The list may have shrunk since the last key: choice 9 of 8 names becomes 7, and with no
    // names left it becomes -1, the game's column.
    if (openChoice_ >= static_cast<int>(names.size())) openChoice_ = names.empty() ? -1 : static_cast<int>(names.size()) - 1;
    // Has to follow the correction above, so that the page shown holds the choice: row 10 is on
    // page 1.
    if (openChoice_ >= 0) openPage_ = openChoice_ / kOpenRows;
    // Still needed for the game's column, where no choice sets the page.
    openPage_ = std::clamp(openPage_, 0, pages - 1);
    // The keys' choice: a frame round a piece of the player's, or round the game's Open.
    for (int k = 0; k < kOpenRows; ++k) {
        const size_t i = static_cast<size_t>(openPage_ * kOpenRows + k);
        // The last page may be part full: 12 names fill four of its rows.
        if (i >= names.size()) break;
        const engine::Rect r(panel.getMinX() + 20, panel.getMaxY() - 130 - k * 50.0f, 280, 44);
        // The name travels in the button's id, and press() cuts it out again.
        view.addButton(layer, "open:" + names[i], names[i], r);
        if (static_cast<int>(i) == openChoice_) EditorView::frameRound(layer, r, 3);
    }
    if (names.empty())
        EditorView::addInk(layer, say("editor_open_none"), 20, engine::Vec2(panel.getMinX() + 160, panel.getMaxY() - 120), middle, 270);
    if (pages > 1) {
        view.addButton(layer, "open_prev", "<", engine::Rect(panel.getMinX() + 20, panel.getMinY() + 76, 60, 40));
        view.addButton(layer, "open_next", ">", engine::Rect(panel.getMinX() + 240, panel.getMinY() + 76, 60, 40));
    }
    const float gx = panel.getMaxX() - 160;
    EditorView::addInk(layer, say("editor_open_game"), 22, engine::Vec2(gx, panel.getMaxY() - 70), middle, 280);
    view.addButton(layer, "open_map_prev", "<", engine::Rect(gx - 140, panel.getMaxY() - 160, 44, 44));
    view.addButton(layer, "open_map_next", ">", engine::Rect(gx + 96, panel.getMaxY() - 160, 44, 44));
    EditorView::addInk(layer, say("map_name_" + std::to_string(openMap_)), 20, engine::Vec2(gx, panel.getMaxY() - 138), middle, 180);
    view.addButton(layer, "open_piece_prev", "<", engine::Rect(gx - 140, panel.getMaxY() - 230, 44, 44));
    view.addButton(layer, "open_piece_next", ">", engine::Rect(gx + 96, panel.getMaxY() - 230, 44, 44));
    // Pieces count from 0 in the code and from 1 on the screen.
    EditorView::addInk(layer, editortext::withValue(say("editor_piece"), std::to_string(openPiece_ + 1)),
                       20, engine::Vec2(gx, panel.getMaxY() - 208), middle, 180);
    const engine::Rect openGame(gx - 100, panel.getMaxY() - 300, 200, 46);
    view.addButton(layer, "open_game", say("editor_open"), openGame);
    if (openChoice_ < 0) EditorView::frameRound(layer, openGame, 3);
    view.addButton(layer, "editor_cancel", say("editor_cancel"), engine::Rect(cx - 75, panel.getMinY() + 14, 150, 46));
}
