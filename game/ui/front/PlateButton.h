#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Menu.h"

namespace engine {
class DrawNode;
class Label;
}

// A button of a fixed size: a rounded plate with a caption centred on it, the
// caption shrunk to fit. It darkens while pressed; a marked button (the
// language in use, a key being set) has a plate of its own colour.
class PlateButton : public engine::MenuItem {
public:
    static PlateButton* create(const engine::Size& size, engine::Label* caption, engine::MenuCallback callback);
    using engine::MenuItem::init;
    bool init(const engine::Size& size, engine::Label* caption, engine::MenuCallback callback);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // Replaces the caption (made by the caller, in the font its text needs).
    void setCaption(engine::Label* caption);
    engine::Label* getCaption() const { return caption_; }
    void setMarked(bool marked);
    bool isMarked() const { return marked_; }

private:
    void redraw();

    engine::DrawNode* plate_ = nullptr;  // children
    engine::Label* caption_ = nullptr;
    bool marked_ = false;
};
