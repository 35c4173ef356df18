/*
 * Draws a menu button from a polygon plate and a caption label, without image frames. Each change
 * of state or caption goes through redraw, which clears the plate and picks its colours afresh
 * from the marked, pressed and enabled flags, so no colour has to be restored afterwards.
 */
#include "game/ui/front/PlateButton.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "game/ui/front/FrontUi.h"

namespace {

constexpr float kRadius = 10;
constexpr float kPadding = 10;
constexpr engine::Color4F kPlate(0.96f, 0.84f, 0.62f, 1.0f);
constexpr engine::Color4F kPressed(0.86f, 0.70f, 0.46f, 1.0f);
constexpr engine::Color4F kMarkedPlate(0.80f, 0.22f, 0.12f, 1.0f);
constexpr engine::Color4F kEdge(0.41f, 0.25f, 0.12f, 1.0f);
constexpr engine::Color3B kText(105, 65, 31);
constexpr engine::Color3B kMarkedText(255, 255, 255);
constexpr engine::Color3B kDisabledText(150, 140, 130);

// Outlines the rectangle counterclockwise from the bottom right corner, with seven points per
// corner in 15 degree steps, 28 in all. With w 100, h 40 and r 10 the first corner runs from (90,
// 0) to (100, 10) and the next starts at (100, 30). The straight sides are simply the gaps between
// corners, and the last one is left for the polygon to close.
std::vector<engine::Vec2> roundedRect(float w, float h, float r) {
    std::vector<engine::Vec2> points;
    const engine::Vec2 centres[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
    const float start[4] = {-90, 0, 90, 180};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 6; ++i) {
            const float a = (start[c] + 15.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
            points.emplace_back(centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a));
        }
    return points;
}

}  // namespace

PlateButton* PlateButton::create(const engine::Size& size, engine::Label* caption, engine::MenuCallback callback) {
    return engine::makeAutoreleased<PlateButton>(size, caption, std::move(callback));
}

bool PlateButton::init(const engine::Size& size, engine::Label* caption, engine::MenuCallback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The size has to be set before setCaption and redraw, which both measure from it.
    setContentSize(size);
    plate_ = engine::DrawNode::create();
    addChild(plate_, 0);
    setCaption(caption);
    redraw();
    return true;
}

// The old caption is removed from the button; null leaves the plate bare. A button 200 wide gives
// the new caption 180, the padding being taken off both sides.
void PlateButton::setCaption(engine::Label* caption) {
    if (caption_) caption_->removeFromParent();
    caption_ = caption;
    if (!caption_) return;
    frontui::fitWidth(caption_, getContentSize().width - 2 * kPadding);
    caption_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(caption_, 1);
    redraw();
}

void PlateButton::selected() {
    engine::MenuItem::selected();
    redraw();
}

void PlateButton::unselected() {
    engine::MenuItem::unselected();
    redraw();
}

void PlateButton::setEnabled(bool enabled) {
    engine::MenuItem::setEnabled(enabled);
    redraw();
}

void PlateButton::setMarked(bool marked) {
    if (marked_ == marked) return;
    marked_ = marked;
    redraw();
}

void PlateButton::redraw() {
    if (!plate_) return;
    plate_->clear();
    const engine::Size& size = getContentSize();
    // Marked wins over pressed, so a marked button does not darken under a press.
    const engine::Color4F fill = marked_ ? kMarkedPlate : (isSelected() ? kPressed : kPlate);
    // The radius is held to half the height, so the corner arcs of a low button do not overlap: a
    // height of 12 gives 6 instead of 10.
    plate_->drawPolygon(roundedRect(size.width, size.height, std::min(kRadius, size.height / 2)), fill, 2, kEdge);
    // Disabled wins over marked here, though the plate itself keeps its marked colour.
    if (caption_) caption_->setColor(!isEnabled() ? kDisabledText : (marked_ ? kMarkedText : kText));
}
