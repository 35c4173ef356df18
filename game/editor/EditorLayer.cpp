#include "game/editor/EditorLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/device/Clipboard.h"
#include "engine/device/TextEntry.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorPad.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSession.h"
#include "game/editor/PieceLink.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/hero/Hero.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/level/LevelCatalog.h"
#include "game/level/QZMapReader.h"
#include "game/shell/GameLogic.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/GamepadMeaning.h"
#include "game/ui/front/KeyBackListener.h"
#include "game/ui/front/PromptLayer.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/world/MapAdorment.h"

namespace {

// What the device's keyboard typed, as the name box takes it: letters (small),
// digits, '_' (also for a space) and '-', no longer than a name may be.
std::string nameFromTyped(const std::string& typed) {
    std::string name;
    for (char c : typed) {
        if (name.size() >= EditorFiles::kMaxNameLength) break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == ' ') c = '_';
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') name += c;
    }
    return name;
}

using levels::FaultKind;
using Tool = EditorSession::Tool;

constexpr engine::Color4B kInk(84, 39, 26, 255);
constexpr engine::Color4B kFaultInk(200, 20, 20, 255);
// Opaque: a zoomed piece passes under the bars, the palette and the panel.
constexpr engine::Color4F kBarColor(0.35f, 0.16f, 0.08f, 1.0f);
constexpr engine::Color4F kButtonColor(0.98f, 0.86f, 0.55f, 1.0f);
constexpr engine::Color4F kButtonOn(1.0f, 0.62f, 0.2f, 1.0f);
constexpr engine::Color4F kButtonEdge(0.55f, 0.3f, 0.1f, 1.0f);
constexpr engine::Color4F kPanelColor(1.0f, 0.95f, 0.82f, 1.0f);
constexpr engine::Color4F kFlashBack(0.16f, 0.07f, 0.03f, 0.9f);
constexpr engine::Color4F kGridColor(1, 1, 1, 0.25f);
constexpr engine::Color4F kPieceEdge(1, 1, 1, 0.8f);
constexpr engine::Color4F kSelectColor(0.1f, 0.9f, 1.0f, 1.0f);
constexpr engine::Color4F kCursorColor(1.0f, 0.85f, 0.1f, 1.0f);
constexpr engine::Color4F kReachColor(1.0f, 1.0f, 0.4f, 0.8f);
constexpr engine::Color4F kFaultColor(0.9f, 0.1f, 0.1f, 0.85f);
constexpr engine::Color4F kMissingColor(1.0f, 0.0f, 1.0f, 0.6f);
constexpr int kMarkerTexts = 12;  // markers with their text; the rest show only the dot
constexpr int kGroupCount = 7;
constexpr int kPaletteColumns = 2;
constexpr int kOpenRows = 8;
constexpr float kPanStep = 3;  // cells per arrow press when the cursor leaves the view
constexpr float kWheelStep = 60;  // points the piece moves per notch of the wheel
constexpr float kWheelZoom = 1.15f;  // zoom per notch with Ctrl
constexpr float kKeepInView = 120;   // points of the piece that always stay on the screen
constexpr int kPadPriority = -200;   // before the focus's listener, which makes keys of the pad
constexpr float kFlashTime = 2.0f;   // seconds a command's line stays over the piece
constexpr float kLetterRest = 0.6f;  // seconds after a text field closes before letters are commands again
constexpr float kKeyHints = 46;      // room under the palette for its keys

const char* const kGroupKeys[kGroupCount] = {"editor_group_0", "editor_group_1", "editor_group_2", "editor_group_3",
                                             "editor_group_4", "editor_group_5", "editor_group_6"};

// The text key of each fault; "%d" in a text takes the fault's value.
const char* faultKey(FaultKind k) {
    switch (k) {
        case FaultKind::GridSize: return "editor_fault_size";
        case FaultKind::Order:
        case FaultKind::Outside:
        case FaultKind::UnknownType:
        case FaultKind::BadValue: return "editor_fault_bad";
        case FaultKind::FrameMissing:
        case FaultKind::StepFrames:
        case FaultKind::EnemyPicture:
        case FaultKind::PropPicture: return "editor_fault_picture";
        case FaultKind::CustomSize:
        case FaultKind::CustomOutside: return "editor_fault_custom";
        case FaultKind::UnknownProp:
        case FaultKind::UnknownEnemy:
        case FaultKind::BossUnknown: return "editor_fault_unknown";
        case FaultKind::EnemyOtherMap: return "editor_fault_other_map";
        case FaultKind::EnemyInBlock: return "editor_fault_in_block";
        case FaultKind::EnemyNoFloor:
        case FaultKind::EnemyNeedsBlock: return "editor_fault_no_floor";
        case FaultKind::EnemyPipe:
        case FaultKind::EnemyPipeRise: return "editor_fault_pipe";
        case FaultKind::HangerDirection:
        case FaultKind::HangerRange:
        case FaultKind::FlierRange: return "editor_fault_range";
        case FaultKind::FlierPathBlocked:
        case FaultKind::BoardPathBlocked: return "editor_fault_path_blocked";
        case FaultKind::BossOutsideBossPiece: return "editor_fault_boss_piece";
        case FaultKind::BossNoDirection:
        case FaultKind::BoardNoDirection: return "editor_fault_direction";
        case FaultKind::BossNoFloor: return "editor_fault_boss_floor";
        case FaultKind::BossFloorNarrow: return "editor_fault_boss_narrow";
        case FaultKind::BossCount: return "editor_fault_boss_count";
        case FaultKind::BoardPathOutside: return "editor_fault_path_out";
        case FaultKind::NoFloorFirst: return "editor_fault_first";
        case FaultKind::NoFloorLast: return "editor_fault_last";
        case FaultKind::HoleTooWide: return "editor_fault_hole";
        case FaultKind::NoStartFloor:
        case FaultKind::NoStartRoom:
        case FaultKind::StartAbove: return "editor_fault_start";
    }
    return "editor_fault_bad";
}

void box(engine::DrawNode* d, const engine::Rect& r, const engine::Color4F& fill, const engine::Color4F& edge) {
    d->drawSolidRect(r.origin, engine::Vec2(r.getMaxX(), r.getMaxY()), edge);
    d->drawSolidRect(r.origin + engine::Vec2(2, 2), engine::Vec2(r.getMaxX() - 2, r.getMaxY() - 2), fill);
}

std::string withValue(const std::string& format, const std::string& value) {
    const size_t at = format.find_first_of('%');
    if (at == std::string::npos || at + 1 >= format.size()) return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

int boardCells(const levels::Node& n) { return n.frame.find("_3.png") != std::string::npos ? 3 : 2; }

}  // namespace

// ---------------------------------------------------------------- set-up

EditorLayer* EditorLayer::create(EditorScene* scene) {
    auto* layer = new EditorLayer();
    if (!layer->initWithScene(scene)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

EditorLayer::~EditorLayer() {
    if (dialog_ == Dialog::SAVE_AS) engine::TextEntry::end();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (touchListener_ && touchListener_->isRegistered()) dispatcher->removeEventListener(touchListener_.get());
    if (keyListener_ && keyListener_->isRegistered()) dispatcher->removeEventListener(keyListener_.get());
    if (mouseListener_ && mouseListener_->isRegistered()) dispatcher->removeEventListener(mouseListener_.get());
    if (padListener_ && padListener_->isRegistered()) dispatcher->removeEventListener(padListener_.get());
}

bool EditorLayer::initWithScene(EditorScene* scene) {
    if (!engine::Layer::init()) return false;
    scene_ = scene;
    EditorSession* s = session();
    if (!s->pendingOpen.empty()) {
        const std::string file = s->pendingOpen;
        s->pendingOpen.clear();
        const bool link = PieceLink::looksLikeLink(file);
        EditorFiles::Opened opened = link                           ? PieceLink::open(file, s->document.getMap())
                                     : EditorFiles::isValidName(file) ? EditorFiles::openName(file)
                                                                    : EditorFiles::openPath(file, s->document.getMap());
        if (opened.ok && link) {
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
            s->savedAs = own;
            s->fromLink = false;
            s->selection.clear();
            s->hasView = false;
        }
        s->pendingNotice = opened.problems;
    }

    world_ = engine::Node::create();
    addChild(world_, 0);
    overlay_ = engine::DrawNode::create();
    world_->addChild(overlay_, 100);
    markers_ = engine::Node::create();
    world_->addChild(markers_, 101);
    ui_ = engine::Node::create();
    addChild(ui_, 10);

    if (!s->hasView) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        s->zoom = std::clamp((win.height - kBarHeight - kStatusHeight) / (piece().rows * kCell), kMinZoom, 1.0f);
        s->scroll = engine::Vec2(kPaletteWidth + 10, kStatusHeight + 4);
        s->hasView = true;
    }
    rebuildAll();

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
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
        flash(text("editor_link_opened"));
        lastNotice_ = "editor_link_opened";
    }
    if (!s->pendingNotice.empty()) {
        const std::vector<std::string> keysToShow = s->pendingNotice;
        s->pendingNotice.clear();
        notice(keysToShow);
    }
    return true;
}

EditorSession* EditorLayer::session() const { return EditorSession::getInstance(); }

levels::Piece& EditorLayer::piece() const { return const_cast<levels::Piece&>(session()->document.getPiece()); }

std::string EditorLayer::text(const std::string& key) const { return QZTextManager::getInstance()->getStringByName(key); }

std::string EditorLayer::npcName(int id) const {
    const std::string key = "npc_name_" + std::to_string(id);
    const std::string name = text(key);
    return name.empty() || name == key ? std::to_string(id) : name;
}

std::string EditorLayer::itemName(const EditorPalette::Item& item) const {
    if (item.node.type == NODE_ENEMY || item.node.type == NODE_BOSS) return npcName(item.node.id);
    return item.label;
}

engine::Node* EditorLayer::pictureNode(const std::string& picture) const {
    if (engine::Node* sign = MapAdorment::signpostPicture(picture, piece().map)) return sign;
    if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) return nullptr;
    return engine::Sprite::createWithSpriteFrameName(picture);
}

std::string EditorLayer::faultText(const levels::Fault& f) const {
    return withValue(text(faultKey(f.kind)), std::to_string(f.value));
}

// ---------------------------------------------------------------- drawing

void EditorLayer::rebuildAll() {
    const int map = session()->document.getMap();
    if (map != builtMap_) {
        builtMap_ = map;
        if (scene_) scene_->useMap(map);
        palette_ = EditorPalette(map);
        frames_ = EditorPalette::sheetFrames(map);
        if (sky_) sky_->removeFromParent();
        sky_ = engine::Node::create();
        GameMainLayer::addSkyOfMap(sky_, map, 0);
        addChild(sky_, -1);
    }
    faults_ = session()->document.check(frames_);
    rebuildWorld();
    rebuildOverlay();
    rebuildUi();
}

void EditorLayer::relayoutScreen(const engine::Size&, const engine::Size& to) {
    setContentSize(to);
    builtMap_ = -1;  // the sky too
    rebuildAll();
}

void EditorLayer::changed() {
    EditorSession* s = session();
    const int n = static_cast<int>(piece().nodes.size());
    s->selection.erase(std::remove_if(s->selection.begin(), s->selection.end(), [n](int i) { return i < 0 || i >= n; }),
                       s->selection.end());
    rebuildAll();
}

void EditorLayer::applyView() {
    EditorSession* s = session();
    // However far the wheel, a drag or a pinch throws it, a strip of the piece stays in view.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = piece().columns * kCell * s->zoom, h = piece().rows * kCell * s->zoom;
    const float mx = std::min(kKeepInView, w), my = std::min(kKeepInView, h);
    s->scroll.x = std::clamp(s->scroll.x, kPaletteWidth + mx - w, std::max(kPaletteWidth + mx - w, win.width - mx));
    s->scroll.y = std::clamp(s->scroll.y, kStatusHeight + my - h, std::max(kStatusHeight + my - h, win.height - kBarHeight - my));
    world_->setScale(s->zoom);
    world_->setPosition(s->scroll);
}

void EditorLayer::rebuildWorld() {
    applyView();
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
        engine::Node* shown = pictureNode(picture);
        if (shown) {
            if (n.type == NODE_BOSS) shown->setScale(1.5f);
        } else {
            // A picture the map's sheets lack: a plain square, so the node can still be found and fixed.
            auto* square = engine::DrawNode::create();
            square->drawSolidRect(engine::Vec2(-20, -20), engine::Vec2(20, 20), kMissingColor);
            shown = square;
        }
        shown->setPosition(static_cast<float>(n.x * kCell), static_cast<float>(n.y * kCell));
        world_->addChild(shown, n.z);
    }
}

void EditorLayer::rebuildOverlay() {
    EditorSession* s = session();
    const levels::Piece& p = piece();
    overlay_->clear();
    markers_->removeAllChildren();
    const float W = p.columns * kCell, H = p.rows * kCell;
    if (s->showGrid) {
        for (int c = 0; c <= p.columns; ++c)
            overlay_->drawSegment(engine::Vec2(c * kCell, 0), engine::Vec2(c * kCell, H), c % 5 == 0 ? 1.2f : 0.6f, kGridColor);
        for (int r = 0; r <= p.rows; ++r)
            overlay_->drawSegment(engine::Vec2(0, r * kCell), engine::Vec2(W, r * kCell), r % 5 == 0 ? 1.2f : 0.6f, kGridColor);
    }
    overlay_->drawRect(engine::Vec2(0, 0), engine::Vec2(W, H), kPieceEdge);

    // The hero where the game will put it, and how far it jumps from there.
    const bool water = levels::isUnderWater(p.map);
    int sc = 0, sr = 0;
    if (levels::startPlace(p, water, 2, sc, sr)) {
        const engine::Vec2 feet((sc + 0.5f) * kCell, sr * kCell);
        overlay_->drawSolidRect(feet + engine::Vec2(-18, 0), feet + engine::Vec2(18, 90), engine::Color4F(1, 1, 1, 0.35f));
        overlay_->drawRect(feet + engine::Vec2(-18, 0), feet + engine::Vec2(18, 90), kCursorColor);
        addText(markers_, text("editor_start"), 18, feet + engine::Vec2(0, 96), engine::Vec2(0.5f, 0), 200);
        if (s->showReach) {
            const Hero::JumpRules j = Hero::getJumpRules(water);
            // Both ways from the start: one jump, and a second at the top of the first.
            for (int side : {1, -1}) {
                engine::Vec2 last = feet;
                const float v2 = j.jumpSpeed * j.lastJumpShare, top = j.jumpSpeed / -j.gravity;
                const float total = top + (v2 + std::sqrt(v2 * v2 + 2 * -j.gravity * (j.jumpSpeed * top / 2))) / -j.gravity;
                for (float t = 0.04f; t <= total; t += 0.04f) {
                    float y;
                    if (t <= top) y = j.jumpSpeed * t + j.gravity * t * t / 2;
                    else {
                        const float u = t - top;
                        y = j.jumpSpeed * top / 2 + v2 * u + j.gravity * u * u / 2;
                    }
                    if (y < -2 * kCell) break;
                    const engine::Vec2 at(feet.x + side * j.maxSpeed * t, feet.y + y);
                    overlay_->drawSegment(last, at, 1.5f, kReachColor);
                    last = at;
                }
            }
        }
    }

    // Selection, the keyboard's cursor and the box being dragged.
    for (int i : s->selection) {
        if (i < 0 || i >= static_cast<int>(p.nodes.size())) continue;
        const levels::Node& n = p.nodes[static_cast<size_t>(i)];
        float hw = 25, hh = 25;
        if (n.type == NODE_CUSTOM_BLOCK) hw = static_cast<float>(n.range1 * 25), hh = static_cast<float>(n.range2 * 25);
        if (isBoardType(n.type)) hw = boardCells(n) * 25.0f, hh = 12;
        if (n.type == NODE_BOSS) hw = hh = 60;
        const engine::Vec2 c(static_cast<float>(n.x * kCell), static_cast<float>(n.y * kCell));
        overlay_->drawRect(c - engine::Vec2(hw + 3, hh + 3), c + engine::Vec2(hw + 3, hh + 3), kSelectColor);
        overlay_->drawRect(c - engine::Vec2(hw + 1, hh + 1), c + engine::Vec2(hw + 1, hh + 1), kSelectColor);
        // A moving board or enemy shows its path.
        if ((n.type == NODE_ENEMY || (isBoardType(n.type) && n.moving)) && n.direction <= 3) {
            const bool vertical = n.direction >= 2;
            const float a = static_cast<float>(std::trunc(n.range1) * kCell), b = static_cast<float>(std::trunc(n.range2) * kCell);
            const engine::Vec2 from = vertical ? c + engine::Vec2(0, a) : c - engine::Vec2(a, 0);
            const engine::Vec2 to = vertical ? c - engine::Vec2(0, b) : c + engine::Vec2(b, 0);
            overlay_->drawSegment(from, to, 2, kSelectColor);
            overlay_->drawDot(from, 5, kSelectColor);
            overlay_->drawDot(to, 5, kSelectColor);
        }
    }
    if (drag_ == Drag::BOX) {
        const engine::Vec2 a = (dragStart_ - s->scroll) / s->zoom, b = (dragLast_ - s->scroll) / s->zoom;
        overlay_->drawRect(a, b, kSelectColor);
    }
    const engine::Vec2 cur(s->cursorX * kCell, s->cursorY * kCell);
    overlay_->drawRect(cur, cur + engine::Vec2(kCell, kCell), kCursorColor);
    overlay_->drawRect(cur + engine::Vec2(2, 2), cur + engine::Vec2(kCell - 2, kCell - 2), kCursorColor);

    // Faults: a red dot with its text, where the fault is.
    int shown = 0;
    for (const levels::Fault& f : faults_) {
        const engine::Vec2 at(static_cast<float>(f.x * kCell), static_cast<float>(f.y * kCell));
        overlay_->drawSolidCircle(at, 14, 16, kFaultColor);
        overlay_->drawSolidCircle(at, 5, 8, engine::Color4F(1, 1, 1, 1));
        if (shown++ >= kMarkerTexts) continue;
        engine::Label* label = QZLabelUtils::createLabelWithSizeColorAndOutline(faultText(f), 18, kFaultInk, 2,
                                                                                 QZLabelUtils::WHITE);
        if (!label) continue;
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(at + engine::Vec2(18, 0));
        frontui::fitWidth(label, 320);
        // Marker texts stay readable when zoomed out.
        label->setScale(label->getScale() / std::max(session()->zoom, 0.5f));
        markers_->addChild(label);
    }
}

namespace {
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

engine::Label* EditorLayer::addInk(engine::Node* parent, const std::string& s, float size, const engine::Vec2& at,
                                   const engine::Vec2& anchor, float maxWidth) {
    return placeLabel(QZLabelUtils::createLabelWithFontSizeAndColor(s, size, kInk), parent, at, anchor, maxWidth);
}

engine::Label* EditorLayer::addText(engine::Node* parent, const std::string& s, float size, const engine::Vec2& at,
                                    const engine::Vec2& anchor, float maxWidth) {
    return placeLabel(QZLabelUtils::createLabelWithSizeColorAndOutline(s, size, QZLabelUtils::WHITE, 2, kInk), parent,
                      at, anchor, maxWidth);
}

EditorLayer::Button& EditorLayer::addButton(engine::Node* parent, const std::string& id, const std::string& caption,
                                            const engine::Rect& rect, std::function<void()> action, bool on) {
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
            scale = label->getScale();
            parent->addChild(label, 2);
        }
    }
    buttons_.push_back(Button{id, rect, std::move(action), scale});
    return buttons_.back();
}

void EditorLayer::rebuildUi() {
    ui_->removeAllChildren();
    buttons_.clear();
    addBar();
    addPalette();
    addPanel();
    addStatus();
    addDialog();
    addMenu();
}

void EditorLayer::addBar() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EditorSession* s = session();
    auto* bg = engine::DrawNode::create();
    bg->drawSolidRect(engine::Vec2(0, win.height - kBarHeight), engine::Vec2(win.width, win.height), kBarColor);
    ui_->addChild(bg);
    struct B {
        const char* key;
        std::string caption;
        std::function<void()> action;
        bool on;
        Menu menu;
    };
    const engine::Vec2 middle(kPaletteWidth + (win.width - kPaletteWidth) / 2, kStatusHeight + (win.height - kBarHeight - kStatusHeight) / 2);
    std::vector<B> bar = {
        {"editor_back", text("editor_back"), [this] { leave(); }, false, Menu::NONE},
        {"editor_menu_file", text("editor_menu_file"), [this] { openMenu(menu_ == Menu::FILES ? Menu::NONE : Menu::FILES); },
         menu_ == Menu::FILES, Menu::FILES},
        {"editor_menu_piece", text("editor_menu_piece"), [this] { openMenu(menu_ == Menu::PIECE ? Menu::NONE : Menu::PIECE); },
         menu_ == Menu::PIECE, Menu::PIECE},
        {"editor_undo", text("editor_undo"), [this] { undo(); }, false, Menu::NONE},
        {"editor_redo", text("editor_redo"), [this] { redo(); }, false, Menu::NONE},
        {"editor_select", text("editor_select"), [this] { setTool(static_cast<int>(Tool::SELECT)); }, s->tool == Tool::SELECT, Menu::NONE},
        {"editor_erase", text("editor_erase"), [this] { setTool(static_cast<int>(Tool::ERASE)); }, s->tool == Tool::ERASE, Menu::NONE},
        {"editor_pan", text("editor_pan"), [this] { setTool(static_cast<int>(Tool::PAN)); }, s->tool == Tool::PAN, Menu::NONE},
        {"editor_zoomout", "-", [this, middle] { zoomAt(0.8f, middle); }, false, Menu::NONE},
        {"editor_zoomin", "+", [this, middle] { zoomAt(1.25f, middle); }, false, Menu::NONE},
        {"editor_play", text("editor_play"), [this] { play(); }, false, Menu::NONE},
    };
    if (s->fromLink) bar.insert(bar.end() - 1, {"editor_keep", text("editor_keep"), [this] { keepShared(); }, false, Menu::NONE});
    // Each button as wide as its caption wants, the room left shared out; only
    // when even that does not fit do the captions shrink, all alike.
    constexpr float gap = 4, pad = 22, narrow = 44;
    std::vector<float> widths;
    float wanted = 0;
    for (const B& b : bar) {
        float w = narrow;
        if (b.caption.size() > 1)
            if (engine::Label* probe = QZLabelUtils::createLabelWithSizeColorAndOutline(b.caption, 20, kInk, 0, kInk))
                w = std::max(narrow, probe->getContentSize().width + pad);
        widths.push_back(w);
        wanted += w;
    }
    const float room = win.width - gap * static_cast<float>(bar.size() + 1);
    const auto worded = static_cast<float>(std::count_if(bar.begin(), bar.end(), [](const B& b) { return b.caption.size() > 1; }));
    const float share = wanted < room ? (room - wanted) / worded : 0;  // "-" and "+" stay narrow
    const float shrink = wanted > room ? room / wanted : 1;
    float x = gap;
    for (size_t i = 0; i < bar.size(); ++i) {
        const B& b = bar[i];
        const float w = widths[i] * shrink + (b.caption.size() > 1 ? share : 0);
        Button& made = addButton(ui_, b.key, b.caption, engine::Rect(x, win.height - kBarHeight + 6, w, kBarHeight - 12), b.action, b.on);
        made.inMenu = b.menu != Menu::NONE;
        if (b.menu != Menu::NONE) {
            // A small arrow under the caption says it opens a list.
            auto* arrow = engine::DrawNode::create();
            const float ax = x + w / 2, ay = win.height - kBarHeight + 9;
            arrow->drawTriangle(engine::Vec2(ax - 6, ay + 5), engine::Vec2(ax + 6, ay + 5), engine::Vec2(ax, ay), kButtonEdge);
            ui_->addChild(arrow, 3);
        }
        x += w + gap;
    }
}

std::vector<EditorLayer::MenuEntry> EditorLayer::menuEntries(Menu menu) const {
    auto* self = const_cast<EditorLayer*>(this);
    const EditorSession* s = EditorSession::getInstance();
    if (menu == Menu::FILES)
        return {
            {"editor_new", text("editor_new"), [self] { self->newPiece(); }, false, false},
            {"editor_open", text("editor_open"), [self] { self->openDialog(); }, false, false},
#ifndef __EMSCRIPTEN__
            // In a browser a link is opened as the page's address.
            {"editor_paste_link", text("editor_paste_link"), [self] { self->pasteLink(); }, false, false},
#endif
            {"editor_share", text("editor_share"), [self] { self->share(); }, false, false},
            {"editor_save", text("editor_save"), [self] { self->save(); }, false, false},
            {"editor_saveas", text("editor_saveas"), [self] { self->saveAs(); }, false, false},
        };
    if (menu == Menu::PIECE)
        return {
            {"editor_map", withValue(text("editor_map"), std::to_string(piece().map + 1)), [self] { self->nextMap(); }, false, true},
            {"editor_bosspiece", text("editor_bosspiece"),
             [self] {
                 self->session()->document.setBoss(!self->piece().boss);
                 self->changed();
             },
             piece().boss, true},
            {"editor_grid", text("editor_grid"),
             [self] {
                 self->session()->showGrid = !self->session()->showGrid;
                 self->rebuildOverlay();
                 self->rebuildUi();
             },
             s->showGrid, true},
            {"editor_reach", text("editor_reach"),
             [self] {
                 self->session()->showReach = !self->session()->showReach;
                 self->rebuildOverlay();
                 self->rebuildUi();
             },
             s->showReach, true},
        };
    return {};
}

void EditorLayer::addMenu() {
    if (menu_ == Menu::NONE) return;
    const std::vector<MenuEntry> entries = menuEntries(menu_);
    const engine::Vec2 under = buttonCenter(menu_ == Menu::FILES ? "editor_menu_file" : "editor_menu_piece");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    constexpr float width = 260, rowHeight = 50;
    const float height = rowHeight * static_cast<float>(entries.size()) + 8;
    const float x0 = std::clamp(under.x - 40, 4.0f, win.width - width - 4), top = win.height - kBarHeight;
    auto* bg = engine::DrawNode::create();
    box(bg, engine::Rect(x0, top - height, width, height), kPanelColor, kButtonEdge);
    ui_->addChild(bg, 7);
    engine::Node* layer = engine::Node::create();
    ui_->addChild(layer, 8);
    menuFocus_ = std::clamp(menuFocus_, 0, static_cast<int>(entries.size()) - 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        const engine::Rect r(x0 + 6, top - 4 - rowHeight * static_cast<float>(i + 1) + 3, width - 12, rowHeight - 6);
        std::function<void()> act = e.action;
        std::function<void()> run = e.keepsOpen ? act : [this, act] {
            closeMenu();
            act();
        };
        Button& made = addButton(layer, e.id, e.caption, r, run, e.on);
        made.inMenu = true;
        if (static_cast<int>(i) == menuFocus_) {
            auto* focus = engine::DrawNode::create();
            focus->drawRect(r.origin - engine::Vec2(2, 2), engine::Vec2(r.getMaxX() + 2, r.getMaxY() + 2), kSelectColor);
            focus->drawRect(r.origin - engine::Vec2(3, 3), engine::Vec2(r.getMaxX() + 3, r.getMaxY() + 3), kSelectColor);
            layer->addChild(focus, 3);
        }
    }
}

void EditorLayer::openMenu(Menu menu) {
    if (menu != menu_) menuFocus_ = 0;
    menu_ = menu;
    rebuildUi();
}

void EditorLayer::closeMenu() {
    if (menu_ == Menu::NONE) return;
    menu_ = Menu::NONE;
    rebuildUi();
}

void EditorLayer::menuKey(int code) {
    using K = engine::KeyCode;
    const std::vector<MenuEntry> entries = menuEntries(menu_);
    const int n = static_cast<int>(entries.size());
    switch (code) {
        case K::UP_ARROW: menuFocus_ = (menuFocus_ + n - 1) % n; break;
        case K::DOWN_ARROW: menuFocus_ = (menuFocus_ + 1) % n; break;
        case K::LEFT_ARROW:
        case K::RIGHT_ARROW:
            menu_ = menu_ == Menu::FILES ? Menu::PIECE : Menu::FILES;
            menuFocus_ = 0;
            break;
        case K::ENTER:
        case K::SPACE: {
            const MenuEntry& e = entries[static_cast<size_t>(std::clamp(menuFocus_, 0, n - 1))];
            const std::function<void()> act = e.action;
            if (!e.keepsOpen) menu_ = Menu::NONE;
            act();
            break;
        }
        case K::BACK:
        case K::MENU:
        case K::TAB: menu_ = Menu::NONE; break;
        default: return;
    }
    rebuildUi();
}

std::vector<int> EditorLayer::groupItems() const {
    std::vector<int> out;
    const auto& items = palette_.getItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (static_cast<int>(items[i].group) == session()->group) out.push_back(static_cast<int>(i));
    return out;
}

void EditorLayer::addPalette() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EditorSession* s = session();
    const float top = win.height - kBarHeight, bottom = kStatusHeight;
    auto* bg = engine::DrawNode::create();
    bg->drawSolidRect(engine::Vec2(0, bottom), engine::Vec2(kPaletteWidth, top), kPanelColor);
    bg->drawSegment(engine::Vec2(kPaletteWidth, bottom), engine::Vec2(kPaletteWidth, top), 2, kButtonEdge);
    ui_->addChild(bg);
    addButton(ui_, "editor_group_prev", "<", engine::Rect(4, top - 40, 30, 34), [this] { stepGroup(-1); });
    addButton(ui_, "editor_group_next", ">", engine::Rect(kPaletteWidth - 34, top - 40, 30, 34), [this] { stepGroup(1); });
    addInk(ui_, text(kGroupKeys[s->group]), 22, engine::Vec2(kPaletteWidth / 2, top - 23), engine::Vec2(0.5f, 0.5f), kPaletteWidth - 76);
    // The keys that pick from the palette (with a node picked they change its properties).
    if (s->selection.size() != 1 || panelRows().empty()) {
        addInk(ui_, text("editor_key_item"), 16, engine::Vec2(kPaletteWidth / 2, bottom + kKeyHints * 0.72f), engine::Vec2(0.5f, 0.5f), kPaletteWidth - 10);
        addInk(ui_, text("editor_key_group"), 16, engine::Vec2(kPaletteWidth / 2, bottom + kKeyHints * 0.28f), engine::Vec2(0.5f, 0.5f), kPaletteWidth - 10);
    }
    const std::vector<int> items = groupItems();
    const float cellW = (kPaletteWidth - 12) / kPaletteColumns;
    const float cellH = std::min(86.0f, (top - 48 - bottom - kKeyHints - 6) / ((static_cast<float>(items.size()) + 1) / kPaletteColumns));
    for (size_t k = 0; k < items.size(); ++k) {
        const int index = items[k];
        const EditorPalette::Item& item = palette_.getItems()[static_cast<size_t>(index)];
        const float x = 6 + (k % kPaletteColumns) * cellW, y = top - 48 - (k / kPaletteColumns + 1) * cellH;
        const engine::Rect r(x + 2, y + 2, cellW - 4, cellH - 4);
        const bool on = s->tool == Tool::PLACE && s->item == index;
        addButton(ui_, "item:" + std::to_string(index), "", r, [this, index] {
            session()->item = index;
            setTool(static_cast<int>(Tool::PLACE));
        }, on);
        // A name too long for one line takes two, and the picture makes room.
        const std::string name = itemName(item);
        engine::Label* caption = name.empty() ? nullptr : addInk(ui_, name, 15, engine::Vec2(r.getMidX(), r.getMinY() + 2), engine::Vec2(0.5f, 0), 0);
        float captionHeight = 22;
        if (caption && caption->getContentSize().width > r.size.width - 4 && name.find(' ') != std::string::npos) {
            caption->setFontSize(13);
            caption->setWidth(r.size.width - 4);
            caption->setHorizontalAlignment(engine::TextHAlignment::CENTER);
            frontui::fitWidth(caption, r.size.width - 4);
            captionHeight = std::max(captionHeight, caption->getBoundingBox().size.height + 4);
        } else if (caption) {
            frontui::fitWidth(caption, r.size.width - 4);
        }
        if (engine::Node* pic = pictureNode(item.picture)) {
            const engine::Size size = pic->getContentSize();
            const float fit = std::min({1.0f, (r.size.width - 10) / std::max(size.width, 1.0f),
                                        (r.size.height - captionHeight) / std::max(size.height, 1.0f)});
            pic->setScale(fit);
            pic->setPosition(r.getMidX(), r.getMinY() + captionHeight + (r.size.height - captionHeight) / 2 - 2);
            ui_->addChild(pic, 2);
        }
    }
}

std::vector<EditorLayer::Row> EditorLayer::panelRows() const {
    std::vector<Row> rows;
    const EditorSession* s = EditorSession::getInstance();
    if (s->selection.size() != 1) return rows;
    const int index = s->selection.front();
    const levels::Node n = piece().nodes[static_cast<size_t>(index)];
    const int map = piece().map;
    auto commit = [this, index](const levels::Node& changed) {
        EditorSession* es = session();
        es->document.replace(index, changed);
        const int now = es->document.indexOf(changed);
        es->selection = now >= 0 ? std::vector<int>{now} : std::vector<int>{};
    };
    auto cycle = [](const std::vector<int>& values, int current, int delta) {
        auto it = std::find(values.begin(), values.end(), current);
        int k = it == values.end() ? 0 : static_cast<int>(it - values.begin()) + delta;
        const int count = static_cast<int>(values.size());
        return values[static_cast<size_t>(((k % count) + count) % count)];
    };
    auto dirRow = [&](std::vector<int> dirs) {
        rows.push_back({"editor_prop_dir", text("editor_dir_" + std::to_string(std::clamp(n.direction, 0, 4))),
                        [n, commit, cycle, dirs](int d) {
                            levels::Node m = n;
                            m.direction = cycle(dirs, n.direction, d);
                            commit(m);
                        }});
    };
    auto rangeRow = [&](const char* key, double levels::Node::*field) {
        rows.push_back({key, std::to_string(static_cast<int>(n.*field)), [n, commit, field](int d) {
                            levels::Node m = n;
                            m.*field = std::clamp(std::trunc(n.*field) + d, 0.0, 99.0);
                            commit(m);
                        }});
    };
    switch (n.type) {
        case NODE_ENEMY: {
            rows.push_back({"editor_prop_enemy", npcName(n.id), [n, commit, cycle, map](int d) {
                                levels::Node m = n;
                                m.id = cycle(levels::mapEnemyIds(map), n.id, d);
                                if (const levels::EnemyInfo* e = levels::findEnemy(m.id)) m.frame = std::string(e->pic) + "_0.png";
                                commit(m);
                            }});
            dirRow({0, 1, 2, 3, 4});
            rangeRow("editor_prop_range1", &levels::Node::range1);
            rangeRow("editor_prop_range2", &levels::Node::range2);
            break;
        }
        case NODE_BOSS:
            rows.push_back({"editor_prop_boss", npcName(n.id), [n, commit, cycle, map](int d) {
                                levels::Node m = n;
                                m.id = cycle(levels::mapBosses(map), n.id, d);
                                commit(m);
                            }});
            dirRow({0, 1});
            break;
        case NODE_PRIZE_BLOCK:
            rows.push_back({"editor_prop_prize", n.id == 0 ? text("editor_prize_any") : std::to_string(n.id),
                            [n, commit, cycle](int d) {
                                levels::Node m = n;
                                m.id = cycle({0, PROP_LIFE, PROP_BLOOD, PROP_SHELLS, PROP_INVINCIBLE}, n.id, d);
                                commit(m);
                            }});
            break;
        case NODE_PROP:
            rows.push_back({"editor_prop_item", std::to_string(n.id), [n, commit, cycle](int d) {
                                levels::Node m = n;
                                m.id = cycle({PROP_COIN, PROP_LIFE, PROP_BLOOD, PROP_SHELLS, PROP_INVINCIBLE}, n.id, d);
                                if (const levels::PropInfo* p = levels::findProp(m.id)) m.frame = p->frame;
                                commit(m);
                            }});
            break;
        default:
            if (isBoardType(n.type)) {
                rows.push_back({"editor_prop_kind", std::to_string(n.type), [n, commit, map](int d) {
                                    levels::Node m = n;
                                    m.type = NODE_BOARD + ((n.type - NODE_BOARD + d) % 5 + 5) % 5;
                                    m.frame = levels::frameName(map, "board_" + std::to_string(m.type) + "_" + std::to_string(boardCells(n)));
                                    commit(m);
                                }});
                rows.push_back({"editor_prop_moving", text(n.moving ? "editor_yes" : "editor_no"), [n, commit](int) {
                                    levels::Node m = n;
                                    m.moving = n.moving ? 0 : 1;
                                    if (m.moving && m.direction > 3) m.direction = 1;
                                    commit(m);
                                }});
                dirRow({0, 1, 2, 3, 4});
                rangeRow("editor_prop_range1", &levels::Node::range1);
                rangeRow("editor_prop_range2", &levels::Node::range2);
                // Boards move at the game's one speed; shown so a player knows it.
                rows.push_back({"editor_prop_speed", "100", nullptr});
            }
            break;
    }
    return rows;
}

void EditorLayer::stepRow(int row, int delta) {
    std::vector<Row> rows = panelRows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || !rows[static_cast<size_t>(row)].step) return;
    rows[static_cast<size_t>(row)].step(delta);
    changed();
}

void EditorLayer::addPanel() {
    const std::vector<Row> rows = panelRows();
    if (rows.empty()) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float x0 = win.width - kPanelWidth, top = win.height - kBarHeight - 8;
    const float height = 50 + rows.size() * 64.0f + kKeyHints;
    auto* bg = engine::DrawNode::create();
    box(bg, engine::Rect(x0, top - height, kPanelWidth - 6, height), kPanelColor, kButtonEdge);
    ui_->addChild(bg);
    // The keys that change the picked node (J and 1 2 pick from the palette otherwise).
    const float hints = top - height + kKeyHints / 2;
    addInk(ui_, text("editor_key_row"), 16, engine::Vec2(x0 + kPanelWidth / 2 - 3, hints + 10), engine::Vec2(0.5f, 0.5f), kPanelWidth - 20);
    addInk(ui_, text("editor_key_value"), 16, engine::Vec2(x0 + kPanelWidth / 2 - 3, hints - 10), engine::Vec2(0.5f, 0.5f), kPanelWidth - 20);
    const levels::Node& n = piece().nodes[static_cast<size_t>(session()->selection.front())];
    const std::string title = text("editor_node_" + std::to_string(n.type == NODE_ENEMY ? 13 : n.type == NODE_BOSS ? 17
                                                                       : n.type == NODE_PRIZE_BLOCK ? 10 : n.type == NODE_PROP ? 12 : 5));
    addInk(ui_, title, 24, engine::Vec2(x0 + kPanelWidth / 2 - 3, top - 24), engine::Vec2(0.5f, 0.5f), kPanelWidth - 20);
    focusRow_ = std::clamp(focusRow_, 0, static_cast<int>(rows.size()) - 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = top - 50 - i * 64.0f;
        const int row = static_cast<int>(i);
        if (row == focusRow_) {
            auto* focus = engine::DrawNode::create();
            focus->drawRect(engine::Vec2(x0 + 4, y - 60), engine::Vec2(win.width - 10, y + 2), kSelectColor);
            ui_->addChild(focus, 3);
        }
        addInk(ui_, text(rows[i].key), 18, engine::Vec2(x0 + 10, y - 12), engine::Vec2(0, 0.5f), kPanelWidth - 24);
        if (rows[i].step) {
            addButton(ui_, "prop:" + std::to_string(i) + ":-", "-", engine::Rect(x0 + 10, y - 56, 44, 32), [this, row] {
                focusRow_ = row;
                stepRow(row, -1);
            });
            addButton(ui_, "prop:" + std::to_string(i) + ":+", "+", engine::Rect(win.width - 60, y - 56, 44, 32), [this, row] {
                focusRow_ = row;
                stepRow(row, 1);
            });
        }
        addInk(ui_, rows[i].value, 20, engine::Vec2(x0 + kPanelWidth / 2 - 3, y - 40), engine::Vec2(0.5f, 0.5f), kPanelWidth - 130);
    }
}

void EditorLayer::addStatus() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* bg = engine::DrawNode::create();
    bg->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(win.width, kStatusHeight), kBarColor);
    ui_->addChild(bg);
    const EditorDocument& doc = session()->document;
    std::string left;
    if (faults_.empty()) left = text("editor_no_faults");
    else left = withValue(text("editor_faults"), std::to_string(faults_.size())) + ": " + faultText(faults_.front());
    engine::Label* l = addText(ui_, left, 20, engine::Vec2(10, kStatusHeight / 2), engine::Vec2(0, 0.5f), win.width * 0.62f);
    if (l && !faults_.empty()) l->setTextColor(engine::Color4B(255, 200, 180, 255));
    std::string right = doc.getName().empty() ? text("editor_untitled") : doc.getName();
    if (doc.isDirty()) right += " *";
    right += "  " + std::to_string(piece().columns) + "x" + std::to_string(piece().rows);
    addText(ui_, right, 20, engine::Vec2(win.width - 10, kStatusHeight / 2), engine::Vec2(1, 0.5f), win.width * 0.34f);
}

void EditorLayer::addDialog() {
    if (dialog_ == Dialog::NONE) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 140));
    ui_->addChild(dim, 5);
    const float w = 620, h = dialog_ == Dialog::OPEN ? 600 : 260;
    const engine::Rect panel((win.width - w) / 2, (win.height - h) / 2, w, h);
    engine::Node* layer = engine::Node::create();
    ui_->addChild(layer, 6);
    auto* bg = engine::DrawNode::create();
    box(bg, panel, kPanelColor, kButtonEdge);
    layer->addChild(bg);
    const float cx = panel.getMidX();
    if (dialog_ == Dialog::SAVE_AS) {
        addInk(layer, text("editor_saveas"), 28, engine::Vec2(cx, panel.getMaxY() - 34), engine::Vec2(0.5f, 0.5f), w - 40);
        auto* field = engine::DrawNode::create();
        box(field, engine::Rect(panel.getMinX() + 40, panel.getMidY() - 20, w - 80, 52), engine::Color4F(1, 1, 1, 1), kButtonEdge);
        layer->addChild(field);
        engine::Label* name = QZLabelUtils::createLabelWithFontSizeAndColor(nameEntry_ + "|", 28, kInk);  // "_" could be typed
        if (name) {
            name->setAnchorPoint(engine::Vec2(0, 0.5f));
            name->setPosition(panel.getMinX() + 52, panel.getMidY() + 6);
            layer->addChild(name, 2);
        }
        addInk(layer, text("editor_name_hint"), 20, engine::Vec2(cx, panel.getMidY() - 42), engine::Vec2(0.5f, 0.5f), w - 40);
        addButton(layer, "editor_ok", text("editor_ok"), engine::Rect(cx - 170, panel.getMinY() + 14, 150, 46), [this] { confirmSaveAs(); });
        addButton(layer, "editor_cancel", text("editor_cancel"), engine::Rect(cx + 20, panel.getMinY() + 14, 150, 46), [this] {
            closeNameDialog();
        });
        return;
    }
    // Open: the player's pieces on the left, the game's pieces on the right.
    addInk(layer, text("editor_open_title"), 28, engine::Vec2(cx, panel.getMaxY() - 30), engine::Vec2(0.5f, 0.5f), w - 40);
    addInk(layer, text("editor_open_mine"), 22, engine::Vec2(panel.getMinX() + 160, panel.getMaxY() - 70), engine::Vec2(0.5f, 0.5f), 280);
    const std::vector<std::string> names = EditorFiles::listNames();
    const int pages = std::max(1, static_cast<int>((names.size() + kOpenRows - 1) / kOpenRows));
    if (openChoice_ >= static_cast<int>(names.size())) openChoice_ = names.empty() ? -1 : static_cast<int>(names.size()) - 1;
    if (openChoice_ >= 0) openPage_ = openChoice_ / kOpenRows;
    openPage_ = std::clamp(openPage_, 0, pages - 1);
    // The keys' choice: a frame round a piece of the player's, or round the game's Open.
    auto frameRound = [layer](const engine::Rect& r) {
        auto* focus = engine::DrawNode::create();
        focus->drawRect(r.origin - engine::Vec2(3, 3), engine::Vec2(r.getMaxX() + 3, r.getMaxY() + 3), kSelectColor);
        focus->drawRect(r.origin - engine::Vec2(4, 4), engine::Vec2(r.getMaxX() + 4, r.getMaxY() + 4), kSelectColor);
        layer->addChild(focus, 3);
    };
    for (int k = 0; k < kOpenRows; ++k) {
        const size_t i = static_cast<size_t>(openPage_ * kOpenRows + k);
        if (i >= names.size()) break;
        const std::string name = names[i];
        const engine::Rect r(panel.getMinX() + 20, panel.getMaxY() - 130 - k * 50.0f, 280, 44);
        addButton(layer, "open:" + name, name, r, [this, name] { openName(name); });
        if (static_cast<int>(i) == openChoice_) frameRound(r);
    }
    if (names.empty()) addInk(layer, text("editor_open_none"), 20, engine::Vec2(panel.getMinX() + 160, panel.getMaxY() - 120), engine::Vec2(0.5f, 0.5f), 270);
    if (pages > 1) {
        addButton(layer, "open_prev", "<", engine::Rect(panel.getMinX() + 20, panel.getMinY() + 76, 60, 40), [this, pages] { turnOpenPage(-1, pages); });
        addButton(layer, "open_next", ">", engine::Rect(panel.getMinX() + 240, panel.getMinY() + 76, 60, 40), [this, pages] { turnOpenPage(1, pages); });
    }
    const float gx = panel.getMaxX() - 160;
    addInk(layer, text("editor_open_game"), 22, engine::Vec2(gx, panel.getMaxY() - 70), engine::Vec2(0.5f, 0.5f), 280);
    addButton(layer, "open_map_prev", "<", engine::Rect(gx - 140, panel.getMaxY() - 160, 44, 44), [this] { openMap_ = (openMap_ + 5) % 6; openPiece_ = 0; rebuildUi(); });
    addButton(layer, "open_map_next", ">", engine::Rect(gx + 96, panel.getMaxY() - 160, 44, 44), [this] { openMap_ = (openMap_ + 1) % 6; openPiece_ = 0; rebuildUi(); });
    addInk(layer, text("map_name_" + std::to_string(openMap_)), 20, engine::Vec2(gx, panel.getMaxY() - 138), engine::Vec2(0.5f, 0.5f), 180);
    const int count = GameMapHandler::getPieceCount(openMap_);
    addButton(layer, "open_piece_prev", "<", engine::Rect(gx - 140, panel.getMaxY() - 230, 44, 44), [this, count] { openPiece_ = (openPiece_ + count - 1) % count; rebuildUi(); });
    addButton(layer, "open_piece_next", ">", engine::Rect(gx + 96, panel.getMaxY() - 230, 44, 44), [this, count] { openPiece_ = (openPiece_ + 1) % count; rebuildUi(); });
    addInk(layer, withValue(text("editor_piece"), std::to_string(openPiece_ + 1)), 20, engine::Vec2(gx, panel.getMaxY() - 208), engine::Vec2(0.5f, 0.5f), 180);
    const engine::Rect openGame(gx - 100, panel.getMaxY() - 300, 200, 46);
    addButton(layer, "open_game", text("editor_open"), openGame, [this] { openGamePiece(openMap_, openPiece_); });
    if (openChoice_ < 0) frameRound(openGame);
    addButton(layer, "editor_cancel", text("editor_cancel"), engine::Rect(cx - 75, panel.getMinY() + 14, 150, 46), [this] {
        dialog_ = Dialog::NONE;
        rebuildUi();
    });
}

// ---------------------------------------------------------------- coordinates

engine::Vec2 EditorLayer::buttonCenter(const std::string& id) const {
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if (it->id == id) return engine::Vec2(it->rect.getMidX(), it->rect.getMidY());
    return engine::Vec2(-1, -1);
}

float EditorLayer::captionScale(const std::string& id) const {
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if (it->id == id) return it->captionScale;
    return 0;
}

engine::Rect EditorLayer::buttonRect(const std::string& id) const {
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if (it->id == id) return it->rect;
    return engine::Rect();
}

engine::Vec2 EditorLayer::cellCenter(int c, int r) const {
    const EditorSession* s = EditorSession::getInstance();
    return s->scroll + engine::Vec2((c + 0.5f) * kCell, (r + 0.5f) * kCell) * s->zoom;
}

engine::Vec2 EditorLayer::toCell(const engine::Vec2& screen) const {
    const EditorSession* s = EditorSession::getInstance();
    return (screen - s->scroll) / (s->zoom * kCell);
}

bool EditorLayer::inCanvas(const engine::Vec2& p) const {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (p.y < kStatusHeight || p.y > win.height - kBarHeight || p.x < kPaletteWidth) return false;
    if (!panelRows().empty() && p.x > win.width - kPanelWidth) return false;
    return true;
}

void EditorLayer::zoomAt(float factor, const engine::Vec2& screen) {
    EditorSession* s = session();
    const float zoom = std::clamp(s->zoom * factor, kMinZoom, kMaxZoom);
    // The point under the pinch or the pointer stays where it is.
    s->scroll = screen - (screen - s->scroll) * (zoom / s->zoom);
    s->zoom = zoom;
    applyView();
    rebuildOverlay();
}

void EditorLayer::showCursor() {
    // Keep the keyboard's cursor in view.
    EditorSession* s = session();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 at = cellCenter(s->cursorX, s->cursorY);
    const float step = kPanStep * kCell * s->zoom;
    const float right = win.width - (panelRows().empty() ? 0 : kPanelWidth);
    if (at.x < kPaletteWidth + 30) s->scroll.x += step;
    if (at.x > right - 30) s->scroll.x -= step;
    if (at.y < kStatusHeight + 30) s->scroll.y += step;
    if (at.y > win.height - kBarHeight - 30) s->scroll.y -= step;
    applyView();
    rebuildOverlay();
}

// ---------------------------------------------------------------- input

bool EditorLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    touches_.push_back(touch->getId());
    touchAt_.push_back(p);
    if (touches_.size() == 2) {
        // A second finger: pinch and pan, whatever the first one was doing.
        // What the first one painted was the start of the pinch, not a stroke.
        if (drag_ == Drag::PAINT && strokeSteps_ > 0) {
            for (; strokeSteps_ > 0; --strokeSteps_) session()->document.takeBack();
            changed();
        }
        drag_ = Drag::PINCH;
        pinchDistance_ = touchAt_[0].distance(touchAt_[1]);
        dragLast_ = (touchAt_[0] + touchAt_[1]) / 2;
        return true;
    }
    if (touches_.size() > 2) return true;
    dragStart_ = dragLast_ = p;
    pressed_.clear();
    strokeSteps_ = 0;
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if (it->rect.containsPoint(p) && (menu_ == Menu::NONE || it->inMenu)) {
            pressed_ = it->id;
            drag_ = Drag::BUTTON;
            return true;
        }
    if (menu_ != Menu::NONE) {
        // A touch beside an open menu only closes it.
        drag_ = Drag::NONE;
        closeMenu();
        return true;
    }
    if (dialog_ != Dialog::NONE || !inCanvas(p)) {
        drag_ = Drag::NONE;
        return true;  // the panels swallow what misses their buttons
    }
    EditorSession* s = session();
    const engine::Vec2 cell = toCell(p);
    const int c = static_cast<int>(std::floor(cell.x)), r = static_cast<int>(std::floor(cell.y));
    dragCellX_ = c;
    dragCellY_ = r;
    switch (s->tool) {
        case Tool::PAN: drag_ = Drag::PAN; break;
        case Tool::PLACE:
        case Tool::ERASE:
            drag_ = Drag::PAINT;
            applyAt(c, r, true);
            break;
        case Tool::SELECT: {
            const int hit = s->document.nodeAt(cell.x, cell.y);
            if (hit >= 0 && std::find(s->selection.begin(), s->selection.end(), hit) != s->selection.end()) {
                drag_ = Drag::MOVE;
            } else if (hit >= 0) {
                s->selection = {hit};
                focusRow_ = 0;
                drag_ = Drag::MOVE;
                rebuildOverlay();
                rebuildUi();
            } else {
                s->selection.clear();
                drag_ = Drag::BOX;
                rebuildOverlay();
                rebuildUi();
            }
            break;
        }
    }
    return true;
}

void EditorLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    auto it = std::find(touches_.begin(), touches_.end(), touch->getId());
    if (it == touches_.end()) return;
    touchAt_[static_cast<size_t>(it - touches_.begin())] = touch->getLocation();
    EditorSession* s = session();
    const engine::Vec2 p = touch->getLocation();
    switch (drag_) {
        case Drag::PINCH: {
            if (touchAt_.size() < 2) return;
            const float d = touchAt_[0].distance(touchAt_[1]);
            const engine::Vec2 mid = (touchAt_[0] + touchAt_[1]) / 2;
            s->scroll += mid - dragLast_;
            dragLast_ = mid;
            if (pinchDistance_ > 1 && d > 1) zoomAt(d / pinchDistance_, mid);
            pinchDistance_ = d;
            applyView();
            return;
        }
        case Drag::PAN:
            s->scroll += p - dragLast_;
            dragLast_ = p;
            applyView();
            return;
        case Drag::PAINT: {
            const engine::Vec2 cell = toCell(p);
            const int c = static_cast<int>(std::floor(cell.x)), r = static_cast<int>(std::floor(cell.y));
            if (c != dragCellX_ || r != dragCellY_) {
                dragCellX_ = c;
                dragCellY_ = r;
                applyAt(c, r, false);
            }
            return;
        }
        case Drag::BOX:
            dragLast_ = p;
            rebuildOverlay();
            return;
        default:
            dragLast_ = p;
            return;
    }
}

void EditorLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    auto it = std::find(touches_.begin(), touches_.end(), touch->getId());
    if (it == touches_.end()) return;
    const size_t k = static_cast<size_t>(it - touches_.begin());
    touches_.erase(it);
    touchAt_.erase(touchAt_.begin() + static_cast<long>(k));
    if (drag_ == Drag::PINCH) {
        if (touches_.empty()) drag_ = Drag::NONE;
        return;
    }
    EditorSession* s = session();
    const engine::Vec2 p = touch->getLocation();
    const Drag was = drag_;
    drag_ = Drag::NONE;
    switch (was) {
        case Drag::BUTTON:
            for (auto b = buttons_.rbegin(); b != buttons_.rend(); ++b)
                if (b->id == pressed_ && b->rect.containsPoint(p)) {
                    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
                    const std::function<void()> action = b->action;  // the action may rebuild the buttons
                    if (action) action();
                    break;
                }
            pressed_.clear();
            return;
        case Drag::MOVE: {
            const engine::Vec2 a = toCell(dragStart_), b = toCell(p);
            const int dx = static_cast<int>(std::lround(b.x - a.x)), dy = static_cast<int>(std::lround(b.y - a.y));
            if (dx != 0 || dy != 0) nudgeSelection(dx, dy);
            return;
        }
        case Drag::BOX: {
            const engine::Vec2 a = toCell(dragStart_), b = toCell(p);
            s->selection = s->document.nodesIn(a.x, a.y, b.x, b.y);
            focusRow_ = 0;
            rebuildOverlay();
            rebuildUi();
            return;
        }
        default:
            return;
    }
}

void EditorLayer::onMouseScroll(engine::EventMouse* event) {
    const engine::Vec2 at = event->getLocation();
    // A dialog or a prompt over the editor keeps the piece still; so do the panels.
    if (dialog_ != Dialog::NONE || menu_ != Menu::NONE || findKeyBackListener() || !inCanvas(at)) return;
    event->stopPropagation();
    EditorSession* s = session();
    float dx = event->getScrollX(), dy = event->getScrollY();
    if (event->isCtrlDown()) {
        if (dy != 0) zoomAt(std::pow(kWheelZoom, dy), at);
        return;
    }
    if (event->getModifiers() & engine::EventMouse::SHIFT) {
        // Shift turns the wheel sideways: up goes left, as in most editors.
        dx = -dy;
        dy = 0;
    }
    // Up and right show what is above and to the right: the piece moves the other way.
    s->scroll += engine::Vec2(-dx, -dy) * kWheelStep;
    applyView();
}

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
    padHeld_.push_back(code);
    using W = editorpad::Where;
    const W where = dialog_ == Dialog::SAVE_AS ? W::NAME_DIALOG
                    : dialog_ == Dialog::OPEN  ? W::OPEN_DIALOG
                    : menu_ != Menu::NONE      ? W::MENU
                                               : W::PIECE;
    const int key = editorpad::keyFor(code, where);
    if (key > 0) onKeyPressedHandler(key, event);
}

void EditorLayer::onKeyPressedHandler(int code, engine::Event* event) {
    using K = engine::KeyCode;
    EditorSession* s = session();
    const auto* keyEvent = dynamic_cast<const engine::EventKeyboard*>(event);
    const char typed = keyEvent ? keyEvent->getTyped() : 0;
    if (dialog_ == Dialog::SAVE_AS) {
        if (code == K::ENTER) confirmSaveAs();
        else if ((code == K::BACK && typed == '\b') || code == K::LEFT_ARROW) {
            // Backspace (and the pad's left) takes a letter; an empty field stays open.
            if (!nameEntry_.empty()) nameEntry_.pop_back();
            engine::TextEntry::set(nameEntry_);
            rebuildUi();
        } else if (code == K::BACK) {
            closeNameDialog();  // Escape, the device's Back, the pad's B
        } else if (nameEntry_.size() < EditorFiles::kMaxNameLength) {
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
                const size_t next = (at == std::string::npos ? 0 : at) + (code == K::UP_ARROW ? 1 : abc.size() - 1);
                nameEntry_.back() = abc[next % abc.size()];
            } else if (code == K::RIGHT_ARROW) c = 'a';
            if (c) nameEntry_ += c;
            engine::TextEntry::set(nameEntry_);
            rebuildUi();
        }
        return;
    }
    if (dialog_ == Dialog::OPEN) {
        const std::vector<std::string> names = EditorFiles::listNames();
        const int mine = static_cast<int>(names.size());
        if (code == K::BACK) {
            dialog_ = Dialog::NONE;
            rebuildUi();
        } else if ((code == K::TAB || code == K::J) && mine > 0) {
            // Across between the player's pieces and the game's.
            openChoice_ = openChoice_ >= 0 ? -1 : std::clamp(openPage_ * kOpenRows, 0, mine - 1);
            rebuildUi();
        } else if (openChoice_ >= 0 && openChoice_ < mine) {
            if (code == K::UP_ARROW || code == K::DOWN_ARROW) openChoice_ = (openChoice_ + (code == K::DOWN_ARROW ? 1 : mine - 1)) % mine;
            else if (code == K::LEFT_ARROW) openChoice_ = std::max(0, openChoice_ - kOpenRows);
            else if (code == K::RIGHT_ARROW) openChoice_ = std::min(mine - 1, openChoice_ + kOpenRows);
            else if (code == K::ENTER || code == K::SPACE) return openName(names[static_cast<size_t>(openChoice_)]);
            rebuildUi();
        } else if (code == K::LEFT_ARROW || code == K::RIGHT_ARROW) {
            const int count = GameMapHandler::getPieceCount(openMap_);
            openPiece_ = (openPiece_ + (code == K::RIGHT_ARROW ? 1 : count - 1)) % count;
            rebuildUi();
        } else if (code == K::UP_ARROW || code == K::DOWN_ARROW) {
            openMap_ = (openMap_ + (code == K::UP_ARROW ? 1 : 5)) % 6;
            openPiece_ = 0;
            rebuildUi();
        } else if (code == K::ENTER || code == K::SPACE) {
            openGamePiece(openMap_, openPiece_);
        }
        return;
    }
    if (findKeyBackListener()) {
        // A prompt is up: Back closes it, Enter is its OK.
        if (code == K::BACK) routeKeyBack([] {});
        return;
    }
    if (menu_ != Menu::NONE) return menuKey(code);
    // Letters typed on after a name was confirmed or dropped are not commands.
    const bool arrow = code == K::LEFT_ARROW || code == K::RIGHT_ARROW || code == K::UP_ARROW || code == K::DOWN_ARROW;
    if (lettersResting_ && !arrow) return;
    const bool onePicked = s->selection.size() == 1 && !panelRows().empty();
    switch (code) {
        case K::BACK: leave(); return;
        case K::MENU:
        case K::TAB: openMenu(Menu::FILES); return;
        case K::LEFT_ARROW: s->cursorX = std::max(0, s->cursorX - 1); break;
        case K::RIGHT_ARROW: s->cursorX = std::min(piece().columns - 1, s->cursorX + 1); break;
        case K::UP_ARROW: s->cursorY = std::min(piece().rows - 1, s->cursorY + 1); break;
        case K::DOWN_ARROW: s->cursorY = std::max(0, s->cursorY - 1); break;
        case K::SPACE: applyAt(s->cursorX, s->cursorY, true); return;
        case K::K: {
            setTool((static_cast<int>(s->tool) + 1) % 4);
            static const char* const kTools[] = {"editor_select", "editor_place", "editor_erase", "editor_pan"};
            flash(text(kTools[static_cast<int>(s->tool)]));
            return;
        }
        case K::J:
            if (onePicked) {
                focusRow_ = (focusRow_ + 1) % static_cast<int>(panelRows().size());
                rebuildUi();
                flash(text(panelRows()[static_cast<size_t>(focusRow_)].key));
            } else {
                stepItem(1);
                if (s->item >= 0 && s->item < static_cast<int>(palette_.getItems().size()))
                    flash(itemName(palette_.getItems()[static_cast<size_t>(s->item)]));
            }
            return;
        case K::NUM_1:
        case K::NUM_2:
            if (onePicked) {
                stepRow(focusRow_, code == K::NUM_1 ? -1 : 1);
                const std::vector<Row> rows = panelRows();
                if (focusRow_ < static_cast<int>(rows.size()))
                    flash(text(rows[static_cast<size_t>(focusRow_)].key) + ": " + rows[static_cast<size_t>(focusRow_)].value);
            } else {
                stepGroup(code == K::NUM_1 ? -1 : 1);
                flash(text(kGroupKeys[s->group]));
            }
            return;
        case K::Z: undo(); flash(text("editor_undo")); return;
        case K::Y: redo(); flash(text("editor_redo")); return;
        case K::X: {
            const size_t gone = s->selection.size();
            deleteSelection();
            flash(withValue(text("editor_deleted"), std::to_string(gone)));
            return;
        }
        case K::G: s->showGrid = !s->showGrid; rebuildOverlay(); rebuildUi(); flashSwitch("editor_grid", s->showGrid); return;
        case K::R: s->showReach = !s->showReach; rebuildOverlay(); rebuildUi(); flashSwitch("editor_reach", s->showReach); return;
        case K::Q: zoomAt(0.8f, cellCenter(s->cursorX, s->cursorY)); flash(text("editor_zoomout")); return;
        case K::E: zoomAt(1.25f, cellCenter(s->cursorX, s->cursorY)); flash(text("editor_zoomin")); return;
        case K::S: save(); return;
        case K::O: openDialog(); return;
        case K::N: newPiece(); return;
        case K::M: nextMap(); flash(withValue(text("editor_map"), std::to_string(piece().map + 1))); return;
        case K::B: s->document.setBoss(!piece().boss); changed(); flashSwitch("editor_bosspiece", piece().boss); return;
        case K::ENTER:
        case K::P: play(); return;
        default: return;
    }
    showCursor();
}

// ---------------------------------------------------------------- commands

void EditorLayer::applyAt(int c, int r, bool fresh) {
    if (c < 0 || r < 0 || c >= piece().columns || r >= piece().rows) return;
    EditorSession* s = session();
    s->cursorX = c;
    s->cursorY = r;
    switch (s->tool) {
        case Tool::PLACE: placeAt(c, r); break;
        case Tool::ERASE: eraseAt(c, r); break;
        case Tool::SELECT: selectAt(c, r, fresh); break;
        case Tool::PAN: rebuildOverlay(); break;
    }
}

void EditorLayer::placeAt(int c, int r) {
    EditorSession* s = session();
    const auto& items = palette_.getItems();
    if (s->item < 0 || s->item >= static_cast<int>(items.size())) return;
    const EditorPalette::Item& item = items[static_cast<size_t>(s->item)];
    const levels::Node n = EditorPalette::place(item, c, r);
    const levels::Piece& p = piece();
    // One of a kind per cell: painting over the same thing adds nothing.
    for (const levels::Node& o : p.nodes)
        if (static_cast<int>(std::floor(o.x)) == static_cast<int>(std::floor(n.x)) &&
            static_cast<int>(std::floor(o.y)) == static_cast<int>(std::floor(n.y)) &&
            (o.type == n.type || (isStaticBlockType(o.type) && isStaticBlockType(n.type))))
            return;
    if (n.x >= p.columns || n.y >= p.rows) return;
    s->document.add(n);
    ++strokeSteps_;
    // A boss makes a boss piece.
    if (n.type == NODE_BOSS && !p.boss) {
        s->document.setBoss(true);
        ++strokeSteps_;
    }
    s->selection.clear();
    changed();
}

void EditorLayer::eraseAt(int c, int r) {
    const int hit = session()->document.nodeAt(c + 0.5, r + 0.5);
    if (hit < 0) return;
    session()->document.remove({hit});
    ++strokeSteps_;
    session()->selection.clear();
    changed();
}

void EditorLayer::selectAt(int c, int r, bool) {
    EditorSession* s = session();
    const int hit = s->document.nodeAt(c + 0.5, r + 0.5);
    if (hit < 0 && s->selection.size() >= 1) {
        // Keys and a gamepad carry the selection: it goes where the cursor is.
        const levels::Node& first = piece().nodes[static_cast<size_t>(s->selection.front())];
        nudgeSelection(c - static_cast<int>(std::floor(first.x)), r - static_cast<int>(std::floor(first.y)));
        return;
    }
    s->selection = hit >= 0 ? std::vector<int>{hit} : std::vector<int>{};
    focusRow_ = 0;
    rebuildOverlay();
    rebuildUi();
}

void EditorLayer::nudgeSelection(int dx, int dy) {
    EditorSession* s = session();
    std::vector<levels::Node> moved;
    for (int i : s->selection) {
        levels::Node n = piece().nodes[static_cast<size_t>(i)];
        const double x = n.x + dx, y = n.y + dy;
        if (x >= 0 && y >= 0 && x < piece().columns && y < piece().rows) {
            n.x = x;
            n.y = y;
        }
        moved.push_back(n);
    }
    s->document.move(s->selection, dx, dy);
    s->selection.clear();
    for (const levels::Node& n : moved) {
        const int i = s->document.indexOf(n);
        if (i >= 0) s->selection.push_back(i);
    }
    changed();
}

void EditorLayer::deleteSelection() {
    EditorSession* s = session();
    if (s->selection.empty()) return;
    s->document.remove(s->selection);
    s->selection.clear();
    changed();
}

void EditorLayer::undo() {
    session()->document.undo();
    session()->selection.clear();
    changed();
}

void EditorLayer::redo() {
    session()->document.redo();
    session()->selection.clear();
    changed();
}

void EditorLayer::setTool(int tool) {
    session()->tool = static_cast<Tool>(std::clamp(tool, 0, 3));
    if (session()->tool != Tool::SELECT) session()->selection.clear();
    rebuildOverlay();
    rebuildUi();
}

void EditorLayer::stepGroup(int delta) {
    EditorSession* s = session();
    s->group = ((s->group + delta) % kGroupCount + kGroupCount) % kGroupCount;
    const std::vector<int> items = groupItems();
    if (!items.empty()) s->item = items.front();
    s->tool = Tool::PLACE;
    s->selection.clear();
    rebuildOverlay();
    rebuildUi();
}

void EditorLayer::stepItem(int delta) {
    EditorSession* s = session();
    const std::vector<int> items = groupItems();
    if (items.empty()) return;
    auto it = std::find(items.begin(), items.end(), s->item);
    const int k = it == items.end() ? 0 : static_cast<int>(it - items.begin()) + delta;
    const int n = static_cast<int>(items.size());
    s->item = items[static_cast<size_t>((k % n + n) % n)];
    s->tool = Tool::PLACE;
    rebuildUi();
}

void EditorLayer::newPiece() {
    auto start = [this] {
        EditorSession* s = session();
        s->document.reset(s->document.getMap());
        s->savedAs.clear();
        s->fromLink = false;
        s->selection.clear();
        changed();
        flash(text("editor_new"));
    };
    if (!session()->document.isDirty()) return start();
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return;
    prompt->setContent(text("editor_discard"));
    prompt->setOKCallback(start);
    prompt->showPrompt();
}

void EditorLayer::save() {
    const std::string name = session()->document.getName();
    if (name.empty()) return saveAs();
    saveUnder(name);
}

void EditorLayer::saveUnder(const std::string& name) {
    // The piece's own file is written at once; another of the player's only when they say so.
    if (name == session()->savedAs || !EditorFiles::exists(name)) return writeTo(name);
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return;
    lastNotice_ = "editor_replace";
    prompt->setContent(withValue(text("editor_replace"), name));
    prompt->setOKCallback([this, name] { writeTo(name); });
    prompt->showPrompt();
}

void EditorLayer::writeTo(const std::string& name) {
    EditorDocument& doc = session()->document;
    if (EditorFiles::save(name, doc.getPiece())) {
        doc.setName(name);
        doc.markSaved();
        session()->savedAs = name;
        session()->fromLink = false;
        rebuildUi();
        flash(text("editor_saved") + ": " + name);
        lastNotice_ = "editor_saved";
    } else {
        notice({"editor_save_failed"});
    }
}

void EditorLayer::saveAs() {
    const std::string& name = session()->document.getName();
    nameEntry_ = name.empty() ? EditorFiles::freeName() : name;
    dialog_ = Dialog::SAVE_AS;
    // A phone's keyboard types into a field of the device's own (keys come as keys elsewhere too).
    engine::TextEntry::begin(nameEntry_, [this](const std::string& typed) {
        nameEntry_ = nameFromTyped(typed);
        if (nameEntry_ != typed) engine::TextEntry::set(nameEntry_);
        rebuildUi();
    });
    rebuildUi();
}

void EditorLayer::confirmSaveAs() {
    if (!EditorFiles::isValidName(nameEntry_)) {
        lastNotice_ = "editor_err_name";
        flash(text("editor_err_name"));
        return;
    }
    closeNameDialog();
    saveUnder(nameEntry_);
}

void EditorLayer::closeNameDialog() {
    engine::TextEntry::end();
    dialog_ = Dialog::NONE;
    rebuildUi();
    lettersResting_ = true;
    scheduleOnce([this](float) { lettersResting_ = false; }, kLetterRest, "lettersResting");
}

void EditorLayer::flash(const std::string& message) {
    if (flash_) flash_->removeFromParent();
    flash_ = nullptr;
    flashText_ = message;
    unschedule("flash");
    if (message.empty()) return;
    engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(message, 22, QZLabelUtils::WHITE);
    if (!label) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    frontui::fitWidth(label, win.width - kPaletteWidth - 60);
    const engine::Size size = label->getBoundingBox().size;
    engine::Node* line = engine::Node::create();
    auto* back = engine::DrawNode::create();
    back->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(size.width + 28, size.height + 12), kFlashBack);
    line->addChild(back);
    const float cx = kPaletteWidth + (win.width - kPaletteWidth) / 2;
    line->setPosition(cx - (size.width + 28) / 2, kStatusHeight + 14);
    label->setPosition((size.width + 28) / 2, (size.height + 12) / 2);
    line->addChild(label, 1);
    addChild(line, 20);
    flash_ = line;
    scheduleOnce([this](float) { flash(""); }, kFlashTime, "flash");
}

void EditorLayer::flashSwitch(const std::string& captionKey, bool on) {
    flash(text(captionKey) + ": " + text(on ? "editor_yes" : "editor_no"));
}

void EditorLayer::turnOpenPage(int delta, int pages) {
    openPage_ = std::clamp(openPage_ + delta, 0, pages - 1);
    if (openChoice_ >= 0) openChoice_ = openPage_ * kOpenRows;  // the keys' choice turns with the page
    rebuildUi();
}

void EditorLayer::openDialog() {
    openMap_ = piece().map;
    openPage_ = 0;
    openChoice_ = EditorFiles::listNames().empty() ? -1 : 0;
    dialog_ = Dialog::OPEN;
    rebuildUi();
}

void EditorLayer::openName(const std::string& name) {
    EditorFiles::Opened opened = EditorFiles::openName(name);
    dialog_ = Dialog::NONE;
    if (opened.ok) {
        session()->document.load(opened.piece, opened.map, name);
        session()->savedAs = name;
        session()->fromLink = false;
        session()->selection.clear();
    }
    changed();
    if (!opened.problems.empty()) notice(opened.problems);
}

void EditorLayer::openGamePiece(int map, int pieceIndex) {
    const std::string file = engine::FileUtils::getInstance()->fullPathForFilename(QZMapReader::mapFileName(map, pieceIndex, 0));
    EditorFiles::Opened opened = EditorFiles::openPath(file, map);
    dialog_ = Dialog::NONE;
    if (opened.ok) {
        // A copy to change: it gets a name of its own when saved.
        session()->document.load(opened.piece, map, "");
        session()->savedAs.clear();
        session()->fromLink = false;
        session()->selection.clear();
    }
    changed();
    if (!opened.problems.empty()) notice(opened.problems);
}

void EditorLayer::share() {
    const std::string link = PieceLink::pageAddress() + PieceLink::encode(piece());
    lastLink_ = link;
    if (link.size() > PieceLink::kMaxLinkChars || !engine::Clipboard::setText(link)) {
        lastNotice_ = "editor_share_failed";
        flash(text("editor_share_failed"));
        return;
    }
    lastNotice_ = "editor_shared";
    flash(text("editor_shared"));
}

void EditorLayer::pasteLink() {
    const std::string link = engine::Clipboard::getText();
    auto go = [this, link] { openLink(link); };
    if (!session()->document.isDirty()) return go();
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return;
    prompt->setContent(text("editor_discard"));
    prompt->setOKCallback(go);
    prompt->showPrompt();
}

void EditorLayer::openLink(const std::string& link) {
    EditorFiles::Opened opened = PieceLink::open(link, piece().map);
    if (opened.ok) {
        EditorSession* s = session();
        s->document.load(opened.piece, opened.map, "");
        s->savedAs.clear();
        s->fromLink = true;
        s->selection.clear();
        flash(text("editor_link_opened"));
    }
    changed();
    if (!opened.problems.empty()) notice(opened.problems);
}

void EditorLayer::keepShared() {
    // Never over a piece of the player's: a name none has yet.
    const std::string name = EditorFiles::freeNameLike("shared");
    if (!EditorFiles::save(name, piece())) return notice({"editor_save_failed"});
    EditorSession* s = session();
    s->document.setName(name);
    s->document.markSaved();
    s->savedAs = name;
    s->fromLink = false;
    rebuildUi();
    flash(text("editor_saved") + ": " + name);
    lastNotice_ = "editor_kept";
}

void EditorLayer::nextMap() {
    EditorSession* s = session();
    s->document.setMap((s->document.getMap() + 1) % kMapCount);
    s->group = 0;
    s->item = 0;
    changed();
}

void EditorLayer::play() {
    EditorSession* s = session();
    // The piece as it is now, saved or not, in a file of its own the player never sees.
    const std::string file = EditorFiles::folder() + ".play" + EditorFiles::kExtension;
    if (!engine::FileUtils::getInstance()->writeStringToFile(levels::toJson(piece()), file)) {
        notice({"editor_save_failed"});
        return;
    }
    GameLogic::getInstance()->playCustomRun(s->document.getMap(), {file}, true);
}

void EditorLayer::leave() {
    auto go = [] { GameLogic::getInstance()->gotoSceneById(SCENE_MENU); };
    if (!session()->document.isDirty()) return go();
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return go();
    prompt->setContent(text("editor_leave_unsaved"));
    prompt->setOKCallback(go);
    prompt->showPrompt();
}

void EditorLayer::notice(const std::vector<std::string>& keys) {
    std::string message;
    for (const std::string& k : keys) {
        const size_t bar = k.find('|');
        const std::string key = k.substr(0, bar);
        lastNotice_ = key;
        const std::string t = text(key);
        message += (message.empty() ? "" : "\\") + (bar == std::string::npos ? t : withValue(t, k.substr(bar + 1)));
    }
    if (message.empty()) return;
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return;
    prompt->setContent(message);
    if (!engine::Director::getInstance()->getRunningScene() && scene_) {
        // Built before its scene runs (--edit): show it with the scene.
        prompt->setTag(kKeyBackTag);
        scene_->addChild(prompt, 99);
        prompt->showBg();
        return;
    }
    prompt->showPrompt();
}
