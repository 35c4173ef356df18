/*
 * Turns touches and the wheel into pans, zooms, strokes, selections and button presses. What lies
 * under the first finger decides the kind of drag; moved feeds that drag, and ended carries out
 * what waits for the release, so a button or a move of nodes acts at the end while a stroke paints
 * at once. A second finger turns whatever was going on into a pinch. The ids and places of the
 * fingers lie in two lists with the same order, which must change together. Edits go through the
 * screen, except for taking back a stroke that became a pinch.
 */
#include "game/editor/EditorGestures.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "game/editor/EditorCanvas.h"
#include "game/editor/EditorDialogs.h"
#include "game/editor/EditorSession.h"
#include "game/framework/QZSoundEngine.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/KeyBackListener.h"

namespace {

using Tool = EditorSession::Tool;
using Menu = EditorView::Menu;

constexpr float kWheelStep = 60;  // points the piece moves per notch of the wheel
constexpr float kWheelZoom = 1.15f;  // zoom per notch with Ctrl

EditorSession* session() { return EditorSession::getInstance(); }

}  // namespace

// Each change of drag goes through here, so the box flag cannot stay on when a box drag ends or
// becomes a pinch.
void EditorGestures::setDrag(Drag d) {
    drag_ = d;
    ui_.boxing = d == Drag::Box;
}

bool EditorGestures::began(engine::Touch* touch) {
    const engine::Vec2 p = touch->getLocation();
    touches_.push_back(touch->getId());
    touchAt_.push_back(p);
    if (touches_.size() == 2) {
        // A second finger: pinch and pan, whatever the first one was doing.
        // What the first one painted was the start of the pinch, not a stroke.
        if (drag_ == Drag::Paint && strokeSteps_ > 0) {
            // The count comes from countSteps, fed by the layer after each command: a stroke that
            // made 3 steps is taken back three times.
            for (; strokeSteps_ > 0; --strokeSteps_) session()->document.takeBack();
            screen_.changed();
        }
        setDrag(Drag::Pinch);
        // Distance and middle are measured now, so the first move compares with this moment and
        // nothing jumps. During a pinch dragLast_ holds the middle of the two fingers.
        pinchDistance_ = touchAt_[0].distance(touchAt_[1]);
        dragLast_ = (touchAt_[0] + touchAt_[1]) / 2;
        return true;
    }
    if (touches_.size() > 2) return true;
    dragStart_ = dragLast_ = p;
    ui_.boxFrom = ui_.boxTo = p;
    pressed_.clear();
    // Commands from keys and buttons add to this count too; without the reset a pinch would also
    // take back that older work.
    strokeSteps_ = 0;
    if (const EditorView::Button* b = view_.buttonAt(p, ui_.menu != Menu::None)) {
        // The id is kept rather than the pointer, and ended looks it up again, so panels rebuilt
        // during the press leave nothing stale.
        pressed_ = b->id;
        setDrag(Drag::Button);
        return true;
    }
    if (ui_.menu != Menu::None) {
        // A touch beside an open menu only closes it.
        setDrag(Drag::None);
        screen_.closeMenu();
        return true;
    }
    if (dialogs_.isOpen() || !view_.inCanvas(p)) {
        setDrag(Drag::None);
        return true;  // the panels swallow what misses their buttons
    }
    EditorSession* s = session();
    const engine::Vec2 cell = EditorCanvas::toCell(p);
    // floor, not a plain cast: -0.5 becomes -1, outside the piece, where a cast would give column
    // 0.
    const int c = static_cast<int>(std::floor(cell.x)), r = static_cast<int>(std::floor(cell.y));
    dragCellX_ = c;
    dragCellY_ = r;
    switch (s->tool) {
        case Tool::PAN: setDrag(Drag::Pan); break;
        case Tool::PLACE:
        case Tool::ERASE:
            setDrag(Drag::Paint);
            screen_.applyAt(c, r);
            break;
        case Tool::SELECT: {
            const int hit = s->document.nodeAt(cell.x, cell.y);
            // A node already selected keeps the whole selection, so several move together; another
            // node becomes the selection by itself.
            if (hit >= 0 && std::find(s->selection.begin(), s->selection.end(), hit) != s->selection.end()) {
                setDrag(Drag::Move);
            } else if (hit >= 0) {
                s->selection = {hit};
                ui_.focusRow = 0;
                setDrag(Drag::Move);
                view_.rebuildOverlay();
                view_.rebuildUi();
            } else {
                s->selection.clear();
                setDrag(Drag::Box);
                view_.rebuildOverlay();
                view_.rebuildUi();
            }
            break;
        }
    }
    return true;
}

void EditorGestures::moved(engine::Touch* touch) {
    auto it = std::find(touches_.begin(), touches_.end(), touch->getId());
    if (it == touches_.end()) return;
    touchAt_[static_cast<size_t>(it - touches_.begin())] = touch->getLocation();
    EditorSession* s = session();
    const engine::Vec2 p = touch->getLocation();
    switch (drag_) {
        case Drag::Pinch: {
            // When one finger of a pinch lifts, the drag stays a pinch, and the finger left over
            // moves nothing.
            if (touchAt_.size() < 2) return;
            const float d = touchAt_[0].distance(touchAt_[1]);
            const engine::Vec2 mid = (touchAt_[0] + touchAt_[1]) / 2;
            s->scroll += mid - dragLast_;
            dragLast_ = mid;
            // The factor is the change since the last event: from 100 to 110 points zooms by 1.1.
            // Distances of a point or less are passed over, as they would give wild factors.
            if (pinchDistance_ > 1 && d > 1) view_.zoomAt(d / pinchDistance_, mid);
            pinchDistance_ = d;
            view_.applyView();
            return;
        }
        case Drag::Pan:
            s->scroll += p - dragLast_;
            dragLast_ = p;
            view_.applyView();
            return;
        case Drag::Paint: {
            const engine::Vec2 cell = EditorCanvas::toCell(p);
            const int c = static_cast<int>(std::floor(cell.x)), r = static_cast<int>(std::floor(cell.y));
            // Moves within one cell apply nothing more; the tool acts again when the finger enters
            // another cell.
            if (c != dragCellX_ || r != dragCellY_) {
                dragCellX_ = c;
                dragCellY_ = r;
                screen_.applyAt(c, r);
            }
            return;
        }
        case Drag::Box:
            dragLast_ = ui_.boxTo = p;
            view_.rebuildOverlay();
            return;
        default:
            dragLast_ = p;
            return;
    }
}

void EditorGestures::ended(engine::Touch* touch) {
    auto it = std::find(touches_.begin(), touches_.end(), touch->getId());
    if (it == touches_.end()) return;
    // The index is taken before the erase, which makes the iterator invalid.
    const size_t k = static_cast<size_t>(it - touches_.begin());
    touches_.erase(it);
    touchAt_.erase(touchAt_.begin() + static_cast<long>(k));
    if (drag_ == Drag::Pinch) {
        if (touches_.empty()) setDrag(Drag::None);
        return;
    }
    EditorSession* s = session();
    const engine::Vec2 p = touch->getLocation();
    const Drag was = drag_;
    // The drag is over before its effect runs, so what a press or a move sets off finds none under
    // way.
    setDrag(Drag::None);
    switch (was) {
        case Drag::Button: {
            const EditorView::Button* b = view_.findButton(pressed_);
            const std::string id = pressed_;
            pressed_.clear();
            // Lifting the finger away from the button drops the press.
            if (b && b->rect.containsPoint(p)) {
                QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
                screen_.press(id);
            }
            return;
        }
        case Drag::Move: {
            const engine::Vec2 a = EditorCanvas::toCell(dragStart_), b = EditorCanvas::toCell(p);
            // The distance is rounded to whole cells: a drag of 0.4 cells moves nothing, one of
            // 0.6 moves one cell.
            const int dx = static_cast<int>(std::lround(b.x - a.x)), dy = static_cast<int>(std::lround(b.y - a.y));
            if (dx != 0 || dy != 0) screen_.moveSelection(dx, dy);
            return;
        }
        case Drag::Box: {
            const engine::Vec2 a = EditorCanvas::toCell(dragStart_), b = EditorCanvas::toCell(p);
            s->selection = s->document.nodesIn(a.x, a.y, b.x, b.y);
            ui_.focusRow = 0;
            view_.rebuildOverlay();
            view_.rebuildUi();
            return;
        }
        default:
            return;
    }
}

void EditorGestures::wheel(engine::EventMouse* event) {
    const engine::Vec2 at = event->getLocation();
    // A dialog or a prompt over the editor keeps the piece still; so do the panels.
    if (dialogs_.isOpen() || ui_.menu != Menu::None || findKeyBackListener() || !view_.inCanvas(at)) return;
    event->stopPropagation();
    EditorSession* s = session();
    float dx = event->getScrollX(), dy = event->getScrollY();
    if (event->isCtrlDown()) {
        // The notches multiply: 2 give 1.15 * 1.15 = 1.3225, and -1 gives about 0.87, which undoes
        // one notch up.
        if (dy != 0) view_.zoomAt(std::pow(kWheelZoom, dy), at);
        return;
    }
    if (event->getModifiers() & engine::EventMouse::SHIFT) {
        // Shift turns the wheel sideways: up goes left, as in most editors.
        dx = -dy;
        dy = 0;
    }
    // Up and right show what is above and to the right: the piece moves the other way.
    s->scroll += engine::Vec2(-dx, -dy) * kWheelStep;
    view_.applyView();
}

