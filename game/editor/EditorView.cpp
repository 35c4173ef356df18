/*
 * Draws the editor's interface from the session, the State shared with the layer and the faults
 * found in the piece, and remembers where the buttons lie so that a point can be matched to an id.
 * attach has to come first, since the rebuilds need the nodes it makes. rebuildAll refreshes map
 * data, faults and piece and ends in rebuildUi, which discards the bars, panels and button list
 * and lays them out anew. Zooming and cursor scrolling change the session's view values and then
 * refresh the canvas and its overlay.
 */
#include "game/editor/EditorView.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/loop/Director.h"
#include "game/editor/EditorDialogs.h"
#include "game/editor/EditorProperties.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSession.h"
#include "game/editor/EditorText.h"
#include "game/framework/QZLabelUtils.h"
#include "game/level/NodeType.h"
#include "game/ui/front/FrontUi.h"

namespace {

using Tool = EditorSession::Tool;
using editortext::say;
using editortext::withValue;

// Serves both as the colour of dark text and as the outline round light text.
constexpr engine::Color4B kInk(84, 39, 26, 255);
// Opaque: a zoomed piece passes under the bars, the palette and the panel.
constexpr engine::Color4F kBarColor(0.35f, 0.16f, 0.08f, 1.0f);
constexpr engine::Color4F kButtonColor(0.98f, 0.86f, 0.55f, 1.0f);
constexpr engine::Color4F kButtonOn(1.0f, 0.62f, 0.2f, 1.0f);
constexpr engine::Color4F kButtonEdge(0.55f, 0.3f, 0.1f, 1.0f);
constexpr engine::Color4F kPanelColor(1.0f, 0.95f, 0.82f, 1.0f);
constexpr engine::Color4F kFlashBack(0.16f, 0.07f, 0.03f, 0.9f);
constexpr int kPaletteColumns = 2;
constexpr float kPanStep = 3;  // cells per arrow press when the cursor leaves the view
constexpr float kKeyHints = 46;      // room under the palette for its keys

EditorSession* session() { return EditorSession::getInstance(); }
const levels::Piece& piece() { return session()->document.getPiece(); }

// The edge is a full rectangle with the fill drawn over it 2 units further in, so the order of the
// two calls matters: a 100 by 40 box keeps a 96 by 36 fill.
void box(engine::DrawNode* d, const engine::Rect& r, const engine::Color4F& fill, const engine::Color4F& edge) {
    d->drawSolidRect(r.origin, engine::Vec2(r.getMaxX(), r.getMaxY()), edge);
    d->drawSolidRect(r.origin + engine::Vec2(2, 2), engine::Vec2(r.getMaxX() - 2, r.getMaxY() - 2), fill);
}

// Passes a missing label through as null, so callers that use the result must check it. A maxWidth
// of 0 leaves the label at its natural width.
engine::Label* placeLabel(engine::Label* label, engine::Node* parent, const engine::Vec2& at, const engine::Vec2& anchor,
                          float maxWidth) {
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    if (maxWidth > 0) frontui::fitWidth(label, maxWidth);
    parent->addChild(label, 2);
    return label;
}

}  // namespace

// The interface sits at order 10 on the layer and the flash line at 20, so a message stays
// readable over the panels.
void EditorView::attach(engine::Node* layer, EditorScene* scene) {
    layer_ = layer;
    scene_ = scene;
    canvas_.attach(layer);
    ui_ = engine::Node::create();
    layer->addChild(ui_, 10);
}

// Uses the faults of the last check and does not look for new ones; after a change to the
// document, rebuildAll is the one to call.
void EditorView::rebuildOverlay() { canvas_.rebuildOverlay(faults_, state_.boxing, state_.boxFrom, state_.boxTo); }

// The order matters: the sheets are loaded before pictures are made from them, the map's frames
// are needed by the check, and the faults found are read by both the overlay and the status line.
void EditorView::rebuildAll() {
    const int map = session()->document.getMap();
    // Map data is renewed only when the map differs from the one last built; forgetMap sets that
    // to -1 to force it.
    if (map != builtMap_) {
        builtMap_ = map;
        if (scene_) scene_->useMap(map);
        palette_ = EditorPalette(map);
        frames_ = EditorPalette::sheetFrames(map);
        canvas_.showSky(map);
    }
    // The check runs on each full rebuild, also when the map stayed the same, because the document
    // may have changed.
    faults_ = session()->document.check(frames_);
    canvas_.rebuildWorld();
    rebuildOverlay();
    rebuildUi();
}

// ---------------------------------------------------------------- drawing helpers

engine::Label* EditorView::addInk(engine::Node* parent, const std::string& s, float size, const engine::Vec2& at,
                                  const engine::Vec2& anchor, float maxWidth) {
    return placeLabel(QZLabelUtils::createLabelWithFontSizeAndColor(s, size, kInk), parent, at, anchor, maxWidth);
}

engine::Label* EditorView::addText(engine::Node* parent, const std::string& s, float size, const engine::Vec2& at,
                                   const engine::Vec2& anchor, float maxWidth) {
    return placeLabel(QZLabelUtils::createLabelWithSizeColorAndOutline(s, size, QZLabelUtils::WHITE, 2, kInk), parent,
                      at, anchor, maxWidth);
}

void EditorView::panel(engine::DrawNode* d, const engine::Rect& r) { box(d, r, kPanelColor, kButtonEdge); }

void EditorView::field(engine::DrawNode* d, const engine::Rect& r) { box(d, r, engine::Color4F(1, 1, 1, 1), kButtonEdge); }

// Despite its name, inset is a distance outwards: with 2, the two outlines run 2 and 3 units
// outside r.
void EditorView::frameRound(engine::Node* parent, const engine::Rect& r, float inset) {
    auto* focus = engine::DrawNode::create();
    for (const float at : {inset, inset + 1})
        focus->drawRect(r.origin - engine::Vec2(at, at), engine::Vec2(r.getMaxX() + at, r.getMaxY() + at), kSelectColor);
    parent->addChild(focus, 3);
}

// Draws the button and records its rectangle for hit tests. The rectangle is kept as given and
// later compared with screen points, so the parent must not be shifted or scaled. The returned
// reference holds only until the next button is added, since the growing vector may move its
// elements.
EditorView::Button& EditorView::addButton(engine::Node* parent, const std::string& id, const std::string& caption,
                                          const engine::Rect& rect, bool on) {
    auto* d = engine::DrawNode::create();
    box(d, rect, on ? kButtonOn : kButtonColor, kButtonEdge);
    parent->addChild(d, 1);
    float scale = 1;
    if (!caption.empty()) {
        engine::Label* label = QZLabelUtils::createLabelWithSizeColorAndOutline(caption, 20, kInk, 0, kInk);
        if (label) {
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(rect.getMidX(), rect.getMidY());
            frontui::fitWidth(label, rect.size.width - 6);
            // Kept so that captionScale can report how far a caption had to shrink; a button
            // without a caption keeps 1.
            scale = label->getScale();
            parent->addChild(label, 2);
        }
    }
    buttons_.push_back(Button{id, rect, scale});
    return buttons_.back();
}

// Any earlier line goes first, so at most one is shown. The text is stored before the label is
// made, so getFlash returns it even when this returns false.
bool EditorView::flash(const std::string& message) {
    if (flash_) flash_->removeFromParent();
    flash_ = nullptr;
    flashText_ = message;
    if (message.empty()) return false;
    engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(message, 22, QZLabelUtils::WHITE);
    if (!label) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    frontui::fitWidth(label, win.width - kPaletteWidth - 60);
    // Measured after fitWidth, so that the backing matches the label as it is shown, not its
    // natural size.
    const engine::Size size = label->getBoundingBox().size;
    engine::Node* line = engine::Node::create();
    auto* back = engine::DrawNode::create();
    back->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(size.width + 28, size.height + 12), kFlashBack);
    line->addChild(back);
    // Centres the line in the space right of the palette: in a window 1136 wide, 176 + 960 / 2 =
    // 656.
    const float cx = kPaletteWidth + (win.width - kPaletteWidth) / 2;
    line->setPosition(cx - (size.width + 28) / 2, kStatusHeight + 14);
    label->setPosition((size.width + 28) / 2, (size.height + 12) / 2);
    line->addChild(label, 1);
    // Hung on the layer rather than on ui_, so rebuildUi leaves the message standing.
    layer_->addChild(line, 20);
    flash_ = line;
    return true;
}

// ---------------------------------------------------------------- round the piece

void EditorView::rebuildUi() {
    // Nodes and button records go together. Button pointers obtained earlier from buttonAt or
    // findButton are invalid after this, so copy the id before calling anything that rebuilds.
    ui_->removeAllChildren();
    buttons_.clear();
    addBar();
    addPalette();
    addPanel();
    addStatus();
    dialogs_.build(ui_, *this);
    // Comes last because it needs the bar's buttons to find its place, and because the search from
    // the back of the list then meets the menu's entries first.
    addMenu();
}

void EditorView::addBar() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* bg = engine::DrawNode::create();
    bg->drawSolidRect(engine::Vec2(0, win.height - kBarHeight), engine::Vec2(win.width, win.height), kBarColor);
    ui_->addChild(bg);
    const std::vector<BarEntry> bar = barEntries();
    // Each button as wide as its caption wants, the room left shared out; only
    // when even that does not fit do the captions shrink, all alike.
    constexpr float gap = 4, pad = 22, narrow = 44;
    std::vector<float> widths;
    float wanted = 0;
    for (const BarEntry& b : bar) {
        float w = narrow;
        // The probe is only measured, never added. It uses the same font size and outline as
        // addButton, so the two must be changed together.
        if (b.caption.size() > 1)
            if (engine::Label* probe = QZLabelUtils::createLabelWithSizeColorAndOutline(b.caption, 20, kInk, 0, kInk))
                w = std::max(narrow, probe->getContentSize().width + pad);
        widths.push_back(w);
        wanted += w;
    }
    // One gap before each button and one after the last.
    const float room = win.width - gap * static_cast<float>(bar.size() + 1);
    const auto worded = static_cast<float>(std::count_if(bar.begin(), bar.end(), [](const BarEntry& b) { return b.caption.size() > 1; }));
    // With a room of 1152, a wanted width of 972 and nine worded buttons, each of those gains 180
    // / 9 = 20.
    const float share = wanted < room ? (room - wanted) / worded : 0;  // "-" and "+" stay narrow
    // The opposite case: 1280 wanted in a room of 1152 gives 0.9, which is applied to "-" and "+"
    // as well. Share and shrink are never both in effect.
    const float shrink = wanted > room ? room / wanted : 1;
    float x = gap;
    for (size_t i = 0; i < bar.size(); ++i) {
        const BarEntry& b = bar[i];
        const float w = widths[i] * shrink + (b.caption.size() > 1 ? share : 0);
        Button& made = addButton(ui_, b.id, b.caption, engine::Rect(x, win.height - kBarHeight + 6, w, kBarHeight - 12), b.on);
        // Both menu headings are marked, whichever menu is open, so a search limited to the menu
        // still finds them and the layer can close or switch menus. The reference is used before
        // another button is added.
        made.inMenu = b.opens != Menu::None;
        if (b.opens != Menu::None) {
            // A small arrow under the caption says it opens a list.
            auto* arrow = engine::DrawNode::create();
            const float ax = x + w / 2, ay = win.height - kBarHeight + 9;
            arrow->drawTriangle(engine::Vec2(ax - 6, ay + 5), engine::Vec2(ax + 6, ay + 5), engine::Vec2(ax, ay), kButtonEdge);
            ui_->addChild(arrow, 3);
        }
        x += w + gap;
    }
}

std::vector<EditorView::BarEntry> EditorView::barEntries() const {
    const EditorSession* s = session();
    // The flag lights a button: an open menu or the tool in use. The PLACE tool has no button
    // here; the palette shows it by lighting the chosen item.
    std::vector<BarEntry> bar = {
        {"editor_back", say("editor_back"), false, Menu::None},
        {"editor_menu_file", say("editor_menu_file"), state_.menu == Menu::Files, Menu::Files},
        {"editor_menu_piece", say("editor_menu_piece"), state_.menu == Menu::Piece, Menu::Piece},
        {"editor_undo", say("editor_undo"), false, Menu::None},
        {"editor_redo", say("editor_redo"), false, Menu::None},
        {"editor_select", say("editor_select"), s->tool == Tool::SELECT, Menu::None},
        {"editor_erase", say("editor_erase"), s->tool == Tool::ERASE, Menu::None},
        {"editor_pan", say("editor_pan"), s->tool == Tool::PAN, Menu::None},
        {"editor_zoomout", "-", false, Menu::None},
        {"editor_zoomin", "+", false, Menu::None},
        {"editor_play", say("editor_play"), false, Menu::None},
    };
    // Inserted before the last entry, so "play" stays at the right end of the bar.
    if (s->fromLink) bar.insert(bar.end() - 1, {"editor_keep", say("editor_keep"), false, Menu::None});
    return bar;
}

// Gives an empty list for Menu::None. The flag of an entry shows the state of a switch, such as
// the grid; plain commands leave it false.
std::vector<EditorView::MenuEntry> EditorView::menuEntries(Menu menu) {
    const EditorSession* s = session();
    std::vector<MenuEntry> entries;
    if (menu == Menu::Files)
        entries = {
            {"editor_new", say("editor_new"), false},
            {"editor_open", say("editor_open"), false},
#ifndef __EMSCRIPTEN__
            // In a browser a link is opened as the page's address.
            {"editor_paste_link", say("editor_paste_link"), false},
#endif
            {"editor_share", say("editor_share"), false},
            {"editor_save", say("editor_save"), false},
            {"editor_saveas", say("editor_saveas"), false},
        };
    // Maps count from 0 in the data and from 1 for the player, so map 0 is shown as 1.
    if (menu == Menu::Piece)
        entries = {
            {"editor_map", withValue(say("editor_map"), std::to_string(piece().map + 1)), false},
            {"editor_bosspiece", say("editor_bosspiece"), piece().boss},
            {"editor_grid", say("editor_grid"), s->showGrid},
            {"editor_reach", say("editor_reach"), s->showReach},
        };
    return entries;
}

void EditorView::addMenu() {
    if (state_.menu == Menu::None) return;
    const std::vector<MenuEntry> entries = menuEntries(state_.menu);
    const engine::Vec2 under = buttonCenter(state_.menu == Menu::Files ? "editor_menu_file" : "editor_menu_piece");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    constexpr float width = 260, rowHeight = 50;
    const float height = rowHeight * static_cast<float>(entries.size()) + 8;
    // Starts 40 left of the heading's centre but keeps 4 units from the window's sides: a heading
    // centred at 30 would give -10, which becomes 4.
    const float x0 = std::clamp(under.x - 40, 4.0f, win.width - width - 4), top = win.height - kBarHeight;
    auto* bg = engine::DrawNode::create();
    panel(bg, engine::Rect(x0, top - height, width, height));
    // Orders 7 and 8 lift the menu above the bar, the palette, the property panel and the status
    // line, whose parts lie at 3 or lower.
    ui_->addChild(bg, 7);
    engine::Node* layer = engine::Node::create();
    ui_->addChild(layer, 8);
    // The focus is written back to the shared state. A focus of 5 left from a longer menu becomes
    // 3 in one with four entries. The clamp needs at least one entry.
    state_.menuFocus = std::clamp(state_.menuFocus, 0, static_cast<int>(entries.size()) - 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        // Rows run downwards with 6 units between them: the first spans top - 51 to top - 7, the
        // second top - 101 to top - 57.
        const engine::Rect r(x0 + 6, top - 4 - rowHeight * static_cast<float>(i + 1) + 3, width - 12, rowHeight - 6);
        Button& made = addButton(layer, e.id, e.caption, r, e.on);
        made.inMenu = true;
        if (static_cast<int>(i) == state_.menuFocus) frameRound(layer, r, 2);
    }
}

// Returns indexes into the whole palette, not positions within the group; the session's item and
// the "item:" button ids use the same numbering.
std::vector<int> EditorView::groupItems() const {
    std::vector<int> out;
    const auto& items = palette_.getItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (static_cast<int>(items[i].group) == session()->group) out.push_back(static_cast<int>(i));
    return out;
}

void EditorView::addPalette() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EditorSession* s = session();
    const float top = win.height - kBarHeight, bottom = kStatusHeight;
    auto* bg = engine::DrawNode::create();
    bg->drawSolidRect(engine::Vec2(0, bottom), engine::Vec2(kPaletteWidth, top), kPanelColor);
    bg->drawSegment(engine::Vec2(kPaletteWidth, bottom), engine::Vec2(kPaletteWidth, top), 2, kButtonEdge);
    ui_->addChild(bg);
    addButton(ui_, "editor_group_prev", "<", engine::Rect(4, top - 40, 30, 34));
    addButton(ui_, "editor_group_next", ">", engine::Rect(kPaletteWidth - 34, top - 40, 30, 34));
    addInk(ui_, say("editor_group_" + std::to_string(s->group)), 22, engine::Vec2(kPaletteWidth / 2, top - 23),
           engine::Vec2(0.5f, 0.5f), kPaletteWidth - 76);
    // The keys that pick from the palette (with a node picked they change its properties).
    if (s->selection.size() != 1 || EditorProperties::ofSelection().empty()) {
        addInk(ui_, say("editor_key_item"), 16, engine::Vec2(kPaletteWidth / 2, bottom + kKeyHints * 0.72f), engine::Vec2(0.5f, 0.5f), kPaletteWidth - 10);
        addInk(ui_, say("editor_key_group"), 16, engine::Vec2(kPaletteWidth / 2, bottom + kKeyHints * 0.28f), engine::Vec2(0.5f, 0.5f), kPaletteWidth - 10);
    }
    const std::vector<int> items = groupItems();
    const float cellW = (kPaletteWidth - 12) / kPaletteColumns;
    // Shrinks the cells when the group is long. With 440 units free, 9 items need 5 rows and would
    // get 88, capped to 86, while 11 items get 440 / 6, about 73. An even count divides by half a
    // row too many and leaves some space; an empty group divides by 0.5, not by zero.
    const float cellH = std::min(86.0f, (top - 48 - bottom - kKeyHints - 6) / ((static_cast<float>(items.size()) + 1) / kPaletteColumns));
    for (size_t k = 0; k < items.size(); ++k) {
        const int index = items[k];
        const EditorPalette::Item& item = palette_.getItems()[static_cast<size_t>(index)];
        // Fills left to right, then down: item 3 lands in the second column of the second row.
        const float x = 6 + (k % kPaletteColumns) * cellW, y = top - 48 - (k / kPaletteColumns + 1) * cellH;
        const engine::Rect r(x + 2, y + 2, cellW - 4, cellH - 4);
        // An item stays chosen while another tool is active, but it is lit only when placing.
        const bool on = s->tool == Tool::PLACE && s->item == index;
        // The caption is left empty because addButton would centre it; the name and the picture
        // are drawn over the box separately.
        addButton(ui_, "item:" + std::to_string(index), "", r, on);
        // A name too long for one line takes two, and the picture makes room.
        const std::string name = editortext::itemName(item);
        // The width limit of 0 keeps the natural width, which the test below needs in order to
        // tell whether the name fits.
        engine::Label* caption = name.empty() ? nullptr : addInk(ui_, name, 15, engine::Vec2(r.getMidX(), r.getMinY() + 2), engine::Vec2(0.5f, 0), 0);
        float captionHeight = 22;
        // Only a name with a space can be broken into lines; a single long word is scaled down on
        // one line instead.
        if (caption && caption->getContentSize().width > r.size.width - 4 && name.find(' ') != std::string::npos) {
            caption->setFontSize(13);
            caption->setWidth(r.size.width - 4);
            caption->setHorizontalAlignment(engine::TextHAlignment::CENTER);
            frontui::fitWidth(caption, r.size.width - 4);
            captionHeight = std::max(captionHeight, caption->getBoundingBox().size.height + 4);
        } else if (caption) {
            frontui::fitWidth(caption, r.size.width - 4);
        }
        if (engine::Node* pic = EditorCanvas::pictureNode(item.picture, piece().map)) {
            const engine::Size size = pic->getContentSize();
            // Never enlarges a picture, and treats a size of 0 as 1 to avoid dividing by zero. In
            // a 78 by 82 box with a caption of 22, a 100 by 120 picture gets the smaller of 0.68
            // and 0.5.
            const float fit = std::min({1.0f, (r.size.width - 10) / std::max(size.width, 1.0f),
                                        (r.size.height - captionHeight) / std::max(size.height, 1.0f)});
            pic->setScale(fit);
            pic->setPosition(r.getMidX(), r.getMinY() + captionHeight + (r.size.height - captionHeight) / 2 - 2);
            ui_->addChild(pic, 2);
        }
    }
}

void EditorView::addPanel() {
    const std::vector<EditorProperties::Row> rows = EditorProperties::ofSelection();
    // No rows means no panel. inCanvas and showCursor make the same test, so the strip then
    // belongs to the piece.
    if (rows.empty()) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float x0 = win.width - kPanelWidth, top = win.height - kBarHeight - 8;
    // Title, rows and key hints stacked: two rows give 50 + 128 + 46 = 224.
    const float height = 50 + rows.size() * 64.0f + kKeyHints;
    auto* bg = engine::DrawNode::create();
    panel(bg, engine::Rect(x0, top - height, kPanelWidth - 6, height));
    ui_->addChild(bg);
    // The keys that change the picked node (J and 1 2 pick from the palette otherwise).
    const float hints = top - height + kKeyHints / 2;
    addInk(ui_, say("editor_key_row"), 16, engine::Vec2(x0 + kPanelWidth / 2 - 3, hints + 10), engine::Vec2(0.5f, 0.5f), kPanelWidth - 20);
    addInk(ui_, say("editor_key_value"), 16, engine::Vec2(x0 + kPanelWidth / 2 - 3, hints - 10), engine::Vec2(0.5f, 0.5f), kPanelWidth - 20);
    // Relies on ofSelection giving rows only when something is selected and its index is still
    // valid in the piece.
    const levels::Node& n = piece().nodes[static_cast<size_t>(session()->selection.front())];
    // The title's key is picked by node type; types not named here share number 5.
    const std::string title = say("editor_node_" + std::to_string(n.type == NODE_ENEMY ? 13 : n.type == NODE_BOSS ? 17
                                                                      : n.type == NODE_PRIZE_BLOCK ? 10 : n.type == NODE_PROP ? 12 : 5));
    addInk(ui_, title, 24, engine::Vec2(x0 + kPanelWidth / 2 - 3, top - 24), engine::Vec2(0.5f, 0.5f), kPanelWidth - 20);
    // Another selection may have fewer rows, so the focus is pulled back into range and stored in
    // the shared state.
    state_.focusRow = std::clamp(state_.focusRow, 0, static_cast<int>(rows.size()) - 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = top - 50 - i * 64.0f;
        if (static_cast<int>(i) == state_.focusRow) {
            auto* focus = engine::DrawNode::create();
            focus->drawRect(engine::Vec2(x0 + 4, y - 60), engine::Vec2(win.width - 10, y + 2), kSelectColor);
            ui_->addChild(focus, 3);
        }
        addInk(ui_, say(rows[i].key), 18, engine::Vec2(x0 + 10, y - 12), engine::Vec2(0, 0.5f), kPanelWidth - 24);
        // A row without a step shows its value with no buttons. The ids carry the row and the
        // direction, as in "prop:1:+", so the rows must keep their order until the next rebuild.
        if (rows[i].step) {
            addButton(ui_, "prop:" + std::to_string(i) + ":-", "-", engine::Rect(x0 + 10, y - 56, 44, 32));
            addButton(ui_, "prop:" + std::to_string(i) + ":+", "+", engine::Rect(win.width - 60, y - 56, 44, 32));
        }
        // The buttons leave 126 units between them; the limit of 110 keeps a long value clear of
        // both.
        addInk(ui_, rows[i].value, 20, engine::Vec2(x0 + kPanelWidth / 2 - 3, y - 40), engine::Vec2(0.5f, 0.5f), kPanelWidth - 130);
    }
}

void EditorView::addStatus() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* bg = engine::DrawNode::create();
    bg->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(win.width, kStatusHeight), kBarColor);
    ui_->addChild(bg);
    const EditorDocument& doc = session()->document;
    std::string left;
    // Only the first fault is spelled out after the count; the overlay is given the whole list.
    if (faults_.empty()) left = say("editor_no_faults");
    else left = withValue(say("editor_faults"), std::to_string(faults_.size())) + ": " + editortext::faultText(faults_.front());
    // The limits of 62 and 34 percent keep both texts apart: in a window 1000 wide, the left one
    // ends by 630 and the right one starts no earlier than 650.
    engine::Label* l = addText(ui_, left, 20, engine::Vec2(10, kStatusHeight / 2), engine::Vec2(0, 0.5f), win.width * 0.62f);
    if (l && !faults_.empty()) l->setTextColor(engine::Color4B(255, 200, 180, 255));
    std::string right = doc.getName().empty() ? say("editor_untitled") : doc.getName();
    if (doc.isDirty()) right += " *";
    right += "  " + std::to_string(piece().columns) + "x" + std::to_string(piece().rows);
    addText(ui_, right, 20, engine::Vec2(win.width - 10, kStatusHeight / 2), engine::Vec2(1, 0.5f), win.width * 0.34f);
}

// ---------------------------------------------------------------- buttons and coordinates

const EditorView::Button* EditorView::buttonAt(const engine::Vec2& screen, bool menuOnly) const {
    // Searches from the button added last, so where rectangles overlap the later one wins, as with
    // a menu over the palette. Gives null when nothing is hit.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if (it->rect.containsPoint(screen) && (!menuOnly || it->inMenu)) return &*it;
    return nullptr;
}

const EditorView::Button* EditorView::findButton(const std::string& id) const {
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

// A missing button gives (-1, -1), so callers can tell it from a real centre, which lies within
// the window.
engine::Vec2 EditorView::buttonCenter(const std::string& id) const {
    const Button* b = findButton(id);
    return b ? engine::Vec2(b->rect.getMidX(), b->rect.getMidY()) : engine::Vec2(-1, -1);
}

// 0 means that no such button is drawn; a button that exists but has no caption gives 1.
float EditorView::captionScale(const std::string& id) const {
    const Button* b = findButton(id);
    return b ? b->captionScale : 0;
}

engine::Rect EditorView::buttonRect(const std::string& id) const {
    const Button* b = findButton(id);
    return b ? b->rect : engine::Rect();
}

// Knows only the bars, the palette and the property panel. An open menu or dialog over the piece
// is not considered, so a caller has to deal with those first.
bool EditorView::inCanvas(const engine::Vec2& p) const {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (p.y < kStatusHeight || p.y > win.height - kBarHeight || p.x < kPaletteWidth) return false;
    if (!EditorProperties::ofSelection().empty() && p.x > win.width - kPanelWidth) return false;
    return true;
}

void EditorView::zoomAt(float factor, const engine::Vec2& screen) {
    EditorSession* s = session();
    // Clamped before the scroll is worked out: at a limit the ratio becomes 1 and the view does
    // not drift.
    const float zoom = std::clamp(s->zoom * factor, kMinZoom, kMaxZoom);
    // The point under the pinch or the pointer stays where it is.
    s->scroll = screen - (screen - s->scroll) * (zoom / s->zoom);
    // Stored only after the scroll, which needs the old zoom. From zoom 1 and scroll 0, a factor
    // of 1.5 at x = 300 gives scroll -150, and 300 * 1.5 - 150 is 300 again.
    s->zoom = zoom;
    canvas_.applyView();
    rebuildOverlay();
}

// Moves at most one step per axis in a call, so a cursor far outside needs several calls to come
// back.
void EditorView::showCursor() {
    EditorSession* s = session();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 at = EditorCanvas::cellCenter(s->cursorX, s->cursorY);
    // Scaled by the zoom, as scroll is in screen units: at 0.7 a step is 3 * 50 * 0.7 = 105.
    const float step = kPanStep * kCell * s->zoom;
    const float right = win.width - (EditorProperties::ofSelection().empty() ? 0 : kPanelWidth);
    // Adding to scroll moves the piece right, which brings a cursor hidden on the left into view;
    // the other sides work alike. The margin of 30 is measured from the centre of the cell.
    if (at.x < kPaletteWidth + 30) s->scroll.x += step;
    if (at.x > right - 30) s->scroll.x -= step;
    if (at.y < kStatusHeight + 30) s->scroll.y += step;
    if (at.y > win.height - kBarHeight - 30) s->scroll.y -= step;
    canvas_.applyView();
    rebuildOverlay();
}
