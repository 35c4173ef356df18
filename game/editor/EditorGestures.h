#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/editor/EditorView.h"

namespace engine {
class EventMouse;
class Touch;
}
class EditorDialogs;

// What the fingers and the mouse do on the editor: a tap on a button, a
// stroke of the place or erase tool, a drag that moves the selection or boxes
// a new one, a pan, a two-finger pinch (which takes back what the first finger
// painted), and the wheel that scrolls and, with Ctrl, zooms.
class EditorGestures {
public:
    // What the gestures ask of the screen they work on.
    class Screen {
    public:
        virtual void press(const std::string& buttonId) = 0;  // a tap that began and ended on the button
        virtual void applyAt(int c, int r) = 0;               // the tool at a cell
        virtual void moveSelection(int dx, int dy) = 0;
        virtual void closeMenu() = 0;
        virtual void changed() = 0;  // the document changed: check it again and redraw

    protected:
        ~Screen() = default;
    };

    EditorGestures(Screen& screen, EditorView& view, EditorView::State& ui, const EditorDialogs& dialogs)
        : screen_(screen), view_(view), ui_(ui), dialogs_(dialogs) {}

    bool began(engine::Touch* touch);
    void moved(engine::Touch* touch);
    void ended(engine::Touch* touch);
    void wheel(engine::EventMouse* event);
    // Steps of undo a command made: a pinch takes back those of the stroke it interrupts.
    void countSteps(int steps) { strokeSteps_ += steps; }

private:
    enum class Drag { None, Button, Paint, Move, Box, Pan, Pinch };
    void setDrag(Drag d);

    Screen& screen_;
    EditorView& view_;
    EditorView::State& ui_;
    const EditorDialogs& dialogs_;
    Drag drag_ = Drag::None;
    std::string pressed_;  // id of the button under the touch
    engine::Vec2 dragStart_, dragLast_;
    int dragCellX_ = 0, dragCellY_ = 0;
    std::vector<int> touches_;
    std::vector<engine::Vec2> touchAt_;
    float pinchDistance_ = 0;
    int strokeSteps_ = 0;  // document steps the current paint stroke made
};
