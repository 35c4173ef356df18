/*
 * Draws the piece inside one world node, whose position is the session's scroll and whose scale is
 * its zoom. attach must run first, as the other drawing methods fill or move the nodes it makes.
 * rebuildWorld replaces the pictures and rebuildOverlay the guides and markers, each from the
 * session's current piece, so either can be called again after a change. cellCenter and toCell
 * apply and undo the same scroll and zoom for points on the screen.
 */
#include "game/editor/EditorCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"
#include "game/editor/EditorPalette.h"
#include "game/editor/EditorSession.h"
#include "game/editor/EditorText.h"
#include "game/editor/EditorView.h"
#include "game/framework/QZLabelUtils.h"
#include "game/hero/Hero.h"
#include "game/level/LevelCatalog.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/world/MapAdorment.h"

namespace {

using editortext::say;
constexpr float kCell = EditorView::kCell;
constexpr float kBarHeight = EditorView::kBarHeight;
constexpr float kStatusHeight = EditorView::kStatusHeight;
constexpr float kPaletteWidth = EditorView::kPaletteWidth;

constexpr engine::Color4B kFaultInk(200, 20, 20, 255);
constexpr engine::Color4F kGridColor(1, 1, 1, 0.25f);
constexpr engine::Color4F kPieceEdge(1, 1, 1, 0.8f);
constexpr engine::Color4F kSelectColor = EditorView::kSelectColor;
constexpr engine::Color4F kCursorColor(1.0f, 0.85f, 0.1f, 1.0f);
constexpr engine::Color4F kReachColor(1.0f, 1.0f, 0.4f, 0.8f);
constexpr engine::Color4F kFaultColor(0.9f, 0.1f, 0.1f, 0.85f);
constexpr engine::Color4F kMissingColor(1.0f, 0.0f, 1.0f, 0.6f);
constexpr int kMarkerTexts = 12;     // markers with their text; the rest show only the dot
constexpr float kKeepInView = 120;   // points of the piece that always stay on the screen

EditorSession* session() { return EditorSession::getInstance(); }
const levels::Piece& piece() { return session()->document.getPiece(); }

// A board's width in cells, read from its picture's name. Times 25 it gives half the width of the
// selection frame: 75 points for a "_3.png" board, 50 for the others.
int boardCells(const levels::Node& n) { return n.frame.find("_3.png") != std::string::npos ? 3 : 2; }

}  // namespace

void EditorCanvas::attach(engine::Node* layer) {
    layer_ = layer;
    world_ = engine::Node::create();
    layer->addChild(world_, 0);
    overlay_ = engine::DrawNode::create();
    // Nodes are added to the same parent at their own z, so the overlay covers those below 100;
    // the marker texts lie one higher, over the dots.
    world_->addChild(overlay_, 100);
    markers_ = engine::Node::create();
    world_->addChild(markers_, 101);
}

void EditorCanvas::showSky(int map) {
    // The old sky goes first, or each change of map would stack another one. The sky hangs on the
    // layer and not on the world, so scroll and zoom leave it still.
    if (sky_) sky_->removeFromParent();
    sky_ = engine::Node::create();
    GameMainLayer::addSkyOfMap(sky_, map, 0);
    layer_->addChild(sky_, -1);
}

engine::Node* EditorCanvas::pictureNode(const std::string& picture, int map) {
    if (engine::Node* sign = MapAdorment::signpostPicture(picture, map)) return sign;
    // Asking the cache first lets a missing frame come back as null, which rebuildWorld answers
    // with a plain square.
    if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) return nullptr;
    return engine::Sprite::createWithSpriteFrameName(picture);
}

void EditorCanvas::applyView() {
    EditorSession* s = session();
    // However far the wheel, a drag or a pinch throws it, a strip of the piece stays in view.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = piece().columns * kCell * s->zoom, h = piece().rows * kCell * s->zoom;
    // A piece smaller than the strip is kept whole: at 80 points wide, mx is 80 and not 120.
    const float mx = std::min(kKeepInView, w), my = std::min(kKeepInView, h);
    // The lower limit leaves mx points of the piece's right end beside the palette, the upper one
    // mx points of its left end inside the window. With w 1000 and mx 120, x may go down to
    // kPaletteWidth - 880. The inner max keeps the upper limit from dropping below the lower in a
    // small window, which std::clamp does not allow. The result is written back to the session, so
    // toCell and cellCenter agree with what is drawn.
    s->scroll.x = std::clamp(s->scroll.x, kPaletteWidth + mx - w, std::max(kPaletteWidth + mx - w, win.width - mx));
    s->scroll.y = std::clamp(s->scroll.y, kStatusHeight + my - h, std::max(kStatusHeight + my - h, win.height - kBarHeight - my));
    world_->setScale(s->zoom);
    world_->setPosition(s->scroll);
}

void EditorCanvas::rebuildWorld() {
    applyView();
    // Collected first and removed afterwards, because removing a child changes the list being
    // walked. The overlay and the markers are spared, as only attach makes them.
    std::vector<engine::Node*> old;
    for (engine::Node* child : world_->getChildren())
        if (child != overlay_ && child != markers_) old.push_back(child);
    for (engine::Node* child : old) child->removeFromParent();
    const levels::Piece& p = piece();
    auto* back = engine::DrawNode::create();
    back->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(p.columns * kCell, p.rows * kCell), engine::Color4F(0, 0, 0, 0.12f));
    world_->addChild(back, -100);
    for (const levels::Node& n : p.nodes) {
        const std::string picture = EditorPalette::pictureOf(n);
        engine::Node* shown = pictureNode(picture, p.map);
        if (shown) {
            if (n.type == NODE_BOSS) shown->setScale(1.5f);
        } else {
            // A picture the map's sheets lack: a plain square, so the node can still be found and fixed.
            auto* square = engine::DrawNode::create();
            square->drawSolidRect(engine::Vec2(-20, -20), engine::Vec2(20, 20), kMissingColor);
            shown = square;
        }
        // A node's x and y count cells and may be fractions, so 2.5 lies in the middle of the
        // third cell.
        shown->setPosition(static_cast<float>(n.x * kCell), static_cast<float>(n.y * kCell));
        world_->addChild(shown, n.z);
    }
}

void EditorCanvas::rebuildOverlay(const std::vector<levels::Fault>& faults, bool boxing, const engine::Vec2& boxFrom,
                                  const engine::Vec2& boxTo) {
    EditorSession* s = session();
    const levels::Piece& p = piece();
    overlay_->clear();
    markers_->removeAllChildren();
    const float W = p.columns * kCell, H = p.rows * kCell;
    if (s->showGrid) {
        // The last pass draws the closing edge: 20 columns take 21 lines, and every fifth, from 0
        // on, is thicker.
        for (int c = 0; c <= p.columns; ++c)
            overlay_->drawSegment(engine::Vec2(c * kCell, 0), engine::Vec2(c * kCell, H), c % 5 == 0 ? 1.2f : 0.6f, kGridColor);
        for (int r = 0; r <= p.rows; ++r)
            overlay_->drawSegment(engine::Vec2(0, r * kCell), engine::Vec2(W, r * kCell), r % 5 == 0 ? 1.2f : 0.6f, kGridColor);
    }
    overlay_->drawRect(engine::Vec2(0, 0), engine::Vec2(W, H), kPieceEdge);

    // The hero where the game will put it, and how far it jumps from there.
    const bool water = levels::isUnderWater(p.map);
    int sc = 0, sr = 0;
    // Without a start place neither the hero's box nor the reach is drawn.
    if (levels::startPlace(p, water, 2, sc, sr)) {
        // The feet stand in the middle of the cell's lower edge: cell (3, 2) gives 3.5 and 2
        // cells.
        const engine::Vec2 feet((sc + 0.5f) * kCell, sr * kCell);
        overlay_->drawSolidRect(feet + engine::Vec2(-18, 0), feet + engine::Vec2(18, 90), engine::Color4F(1, 1, 1, 0.35f));
        overlay_->drawRect(feet + engine::Vec2(-18, 0), feet + engine::Vec2(18, 90), kCursorColor);
        EditorView::addText(markers_, say("editor_start"), 18, feet + engine::Vec2(0, 96), engine::Vec2(0.5f, 0), 200);
        if (s->showReach) {
            const Hero::JumpRules j = Hero::getJumpRules(water);
            // Both ways from the start: one jump, and a second at the top of the first.
            for (int side : {1, -1}) {
                engine::Vec2 last = feet;
                // Gravity is taken as negative, so top is the moment the first jump stops rising.
                // A speed of 600 and a gravity of -1200 give 0.5 seconds.
                const float v2 = j.jumpSpeed * j.lastJumpShare, top = j.jumpSpeed / -j.gravity;
                // Adds the time from the top of the first jump until the second one is back at the
                // height of the feet, the positive root of its height equation. jumpSpeed * top /
                // 2 is the height already won: 150 in the example above. With a lastJumpShare of 1
                // the second part takes about 1.21 seconds, so total is about 1.71.
                const float total = top + (v2 + std::sqrt(v2 * v2 + 2 * -j.gravity * (j.jumpSpeed * top / 2))) / -j.gravity;
                for (float t = 0.04f; t <= total; t += 0.04f) {
                    float y;
                    if (t <= top) y = j.jumpSpeed * t + j.gravity * t * t / 2;
                    else {
                        const float u = t - top;
                        // Starts from the peak of the first jump, so the two arcs meet without a
                        // gap.
                        y = j.jumpSpeed * top / 2 + v2 * u + j.gravity * u * u / 2;
                    }
                    if (y < -2 * kCell) break;
                    // Full speed is assumed from the first moment, and side mirrors the curve to
                    // the left.
                    const engine::Vec2 at(feet.x + side * j.maxSpeed * t, feet.y + y);
                    overlay_->drawSegment(last, at, 1.5f, kReachColor);
                    last = at;
                }
            }
        }
    }

    // Selection, the keyboard's cursor and the box being dragged.
    for (int i : s->selection) {
        // The selection holds indexes, so one past the end of the current nodes is passed over,
        // not read.
        if (i < 0 || i >= static_cast<int>(p.nodes.size())) continue;
        const levels::Node& n = p.nodes[static_cast<size_t>(i)];
        // Half sizes in points, where the tests below override this default. A custom block with
        // ranges 4 and 2 gets 100 by 50.
        float hw = 25, hh = 25;
        if (n.type == NODE_CUSTOM_BLOCK) hw = static_cast<float>(n.range1 * 25), hh = static_cast<float>(n.range2 * 25);
        if (isBoardType(n.type)) hw = boardCells(n) * 25.0f, hh = 12;
        if (n.type == NODE_BOSS) hw = hh = 60;
        const engine::Vec2 c(static_cast<float>(n.x * kCell), static_cast<float>(n.y * kCell));
        overlay_->drawRect(c - engine::Vec2(hw + 3, hh + 3), c + engine::Vec2(hw + 3, hh + 3), kSelectColor);
        overlay_->drawRect(c - engine::Vec2(hw + 1, hh + 1), c + engine::Vec2(hw + 1, hh + 1), kSelectColor);
        // A moving board or enemy shows its path.
        if ((n.type == NODE_ENEMY || (isBoardType(n.type) && n.moving)) && n.direction <= 3) {
            // Directions 2 and 3 run up and down, lower ones sideways.
            const bool vertical = n.direction >= 2;
            // Only whole cells count: a range of 2.7 is drawn as 2. range1 reaches left or up from
            // the node, range2 right or down.
            const float a = static_cast<float>(std::trunc(n.range1) * kCell), b = static_cast<float>(std::trunc(n.range2) * kCell);
            const engine::Vec2 from = vertical ? c + engine::Vec2(0, a) : c - engine::Vec2(a, 0);
            const engine::Vec2 to = vertical ? c - engine::Vec2(0, b) : c + engine::Vec2(b, 0);
            overlay_->drawSegment(from, to, 2, kSelectColor);
            overlay_->drawDot(from, 5, kSelectColor);
            overlay_->drawDot(to, 5, kSelectColor);
        }
    }
    if (boxing) {
        // The corners come as screen points, but the overlay is scaled with the world. With scroll
        // 100 and zoom 2, a screen x of 300 becomes 100.
        const engine::Vec2 a = (boxFrom - s->scroll) / s->zoom, b = (boxTo - s->scroll) / s->zoom;
        overlay_->drawRect(a, b, kSelectColor);
    }
    const engine::Vec2 cur(s->cursorX * kCell, s->cursorY * kCell);
    overlay_->drawRect(cur, cur + engine::Vec2(kCell, kCell), kCursorColor);
    overlay_->drawRect(cur + engine::Vec2(2, 2), cur + engine::Vec2(kCell - 2, kCell - 2), kCursorColor);

    // Faults: a red dot with its text, where the fault is.
    int shown = 0;
    for (const levels::Fault& f : faults) {
        const engine::Vec2 at(static_cast<float>(f.x * kCell), static_cast<float>(f.y * kCell));
        overlay_->drawSolidCircle(at, 14, 16, kFaultColor);
        overlay_->drawSolidCircle(at, 5, 8, engine::Color4F(1, 1, 1, 1));
        if (shown++ >= kMarkerTexts) continue;
        engine::Label* label = QZLabelUtils::createLabelWithSizeColorAndOutline(editortext::faultText(f), 18, kFaultInk, 2,
                                                                                 QZLabelUtils::WHITE);
        // The dot is already drawn, so a fault without a label still shows its place.
        if (!label) continue;
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(at + engine::Vec2(18, 0));
        // Must come before the zoom is divided out, as that step builds on the scale the label has
        // by then. At zoom 2 the text is halved and the world doubles it again; below 0.5 the
        // divisor stays at 0.5, so the text shrinks with the piece.
        frontui::fitWidth(label, 320);
        // Marker texts stay readable when zoomed out.
        label->setScale(label->getScale() / std::max(s->zoom, 0.5f));
        markers_->addChild(label);
    }
}

engine::Vec2 EditorCanvas::cellCenter(int c, int r) {
    const EditorSession* s = session();
    return s->scroll + engine::Vec2((c + 0.5f) * kCell, (r + 0.5f) * kCell) * s->zoom;
}

engine::Vec2 EditorCanvas::toCell(const engine::Vec2& screen) {
    const EditorSession* s = session();
    // The inverse of cellCenter, left as a fraction: the centre of cell (3, 2) comes back as (3.5,
    // 2.5). A point off the piece gives values outside its cells.
    return (screen - s->scroll) / (s->zoom * kCell);
}
