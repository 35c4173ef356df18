/*
 * Builds the chapter map and carries a tap on a map through to the play scene. init lays sky,
 * clouds, world and menus inside a clipping stage cut by the iris, and updateMenu fills the map
 * menu from the player data, again whenever that data reports a change. A tap reaches onChapter,
 * which offers a locked map for gold, waits for files that are not ready, or starts the zoom. Each
 * rebuild replaces the map buttons, so code that runs later finds them by tag, and starting_ keeps
 * a second start out.
 */
#include "game/editor/MyLevelsRow.h"
#include "game/ui/front/ChapterLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Language.h"
#include "engine/resources/ShaderCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/framework/QZAnimationManager.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/platform/PlatformHandler.h"
#include "game/shell/GameLogic.h"
#include "game/ui/front/BeatAction.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/KeyBackListener.h"
#include "game/ui/front/MapLoadLayer.h"
#include "game/ui/front/PromptLayer.h"

namespace {

constexpr float kMapPositions[ChapterLayer::kMapCount][2] = {{610, 528}, {288, 465}, {151, 205},
                                                             {780, 223}, {514, 300}, {490, 605}};
constexpr engine::Color4B kSkyTop(98, 184, 255, 255);
constexpr engine::Color4B kSkyBottom(178, 230, 255, 255);
constexpr engine::Color4B kNumberColor(254, 253, 99, 255);
constexpr engine::Color4B kLockedNumberColor(166, 166, 166, 255);
constexpr engine::Color4B kNameColor(58, 32, 16, 255);  // the painted names' ink
constexpr engine::Color4B kLockedNameColor(96, 96, 96, 255);
constexpr float kCloudRingDrop = 1470;  // centre of the ring below the top edge
constexpr float kCloudRingRadius = 1400;
constexpr float kBackMargin = 20;
constexpr float kEdgeMargin = 4;  // between a name plate and the window's edge
constexpr int kMenuZ = 1;
// The zoom aims just above the button's centre.
constexpr float kZoomOffsetX = 50, kZoomOffsetY = 100;

// Layout of the screen: design x follows the window width, design y the
// layout factor of the player data.
struct Layout {
    float w, h, s;
    float x(float designX) const { return designX * w / 1024.0f; }
    float y(float designY) const { return designY * s; }
    engine::Vec2 at(float designX, float designY) const { return engine::Vec2(x(designX), y(designY)); }
    // Takes s back out, so a picture whose size already carries s ends at the window's own
    // stretch: 2048 wide with s 1.5 gives 1.33, and 1.5 x 1.33 is the 2 that x() uses.
    float fillX() const { return w / 1024.0f / s; }
    float fillY() const { return h / 768.0f / s; }
};

Layout layout() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    float s = GameData::getInstance()->getScreenScale();
    // fillX and fillY divide by s, so a factor of zero or less becomes 1.
    if (s <= 0) s = 1;
    return Layout{win.width, win.height, s};
}

void playClick() { QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound); }

std::string text(const std::string& key) { return QZTextManager::getInstance()->getStringByName(key); }

// Fills the %s of a text of the language files in turn. Only %s and %% are
// read, so a stray conversion in a translation cannot read past the arguments.
std::string fillText(const std::string& format, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                // A %s beyond the last argument yields nothing: "%s: %s" with one argument "A"
                // gives "A: ".
                if (next != args.end()) out += *next++;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        // Everything else is copied as it stands, a lone % at the end or a "%d" included.
        out += format[i];
    }
    return out;
}

void grey(engine::Node* node, engine::ShaderProgram* program) {
    if (node && program) node->setShaderProgram(program);
}

engine::Sprite* frame(const std::string& name) { return frontui::createFrameSprite(name); }

void playForever(engine::Node* sprite, const std::string& animation, int frames, float delay) {
    // Without the animation the sprite keeps the still frame it was created with.
    if (engine::Animation* a = QZAnimationManager::getInstance()->getAnimationByName(animation.c_str(), frames, delay))
        sprite->runAction(BeatAction::create(engine::RepeatForever::create(engine::Animate::create(a))));
}

// There and back again, forever.
void swing(engine::Node* node, engine::ActionInterval* there) {
    // The reverse undoes the way there, so a cycle ends where it began and the node does not
    // drift. That holds for relative actions, and the callers pass MoveBy and ScaleBy.
    engine::ActionInterval* back = there->reverse();
    node->runAction(BeatAction::create(engine::RepeatForever::create(engine::Sequence::create(there, back))));
}

void pulse(engine::Node* node) { swing(node, engine::ScaleBy::create(1.0f, 1.1f, 0.95f)); }

std::string numbered(const char* format, int n) {
    char name[64];
    // The format must hold exactly one int conversion; a result over 63 characters would be cut,
    // not overrun the buffer.
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// The plate of a map's name in the player's language: the scroll plate
// stretched round the name (two lines for a long one), ink on cream as the
// painted names are.
engine::Node* namePlate(int map, bool locked, engine::Node*& name, float maxLine = 230) {
    constexpr float kRods = 44, kPadY = 14;
    const std::string text = QZTextManager::getInstance()->getStringByName(numbered("map_name_%d", map).c_str());
    engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(text, 26, locked ? kLockedNameColor : kNameColor);
    // The caller positions and adds the name without a check, so it gets an empty label rather
    // than null.
    if (!label) label = engine::Label::create();
    // Only a name wider than the limit gets a fixed width and wraps; a shorter one keeps its
    // natural width, and the plate fits it closely.
    if (label->getContentSize().width > maxLine) {
        label->setWidth(maxLine);
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    }
    frontui::fitWidth(label, maxLine);
    name = label;
    engine::Scale9Sprite* plate = engine::Scale9Sprite::createWithSpriteFrameName("c_title_bg.png");
    // The name is already handed out here, so the caller can still hang it on this blank node.
    if (!plate) return engine::Node::create();
    const engine::Size art = plate->getContentSize();
    const engine::Size text2 = label->getBoundingBox().size;
    // The plate grows with the name but never shrinks below its picture: a name 200 wide asks for
    // 244. The bounding box is used because, unlike the content size, it counts the label's scale.
    plate->setContentSize(engine::Size(std::max(art.width, text2.width + kRods), std::max(art.height, text2.height + kPadY)));
    return plate;
}


}  // namespace

engine::Vec2 ChapterLayer::getMapDesignPosition(int map) {
    // An index outside the table gives the origin, which getMapZOrder turns into 700.
    if (map < 0 || map >= kMapCount) return engine::Vec2::ZERO;
    return engine::Vec2(kMapPositions[map][0], kMapPositions[map][1]);
}

// Map 2 at y 205 gets 495 and map 1 at y 465 gets 235, so map 2 is drawn over it. The highest map,
// at y 605, still gets 95, so the order stays positive.
int ChapterLayer::getMapZOrder(int map) { return static_cast<int>(700.0f - getMapDesignPosition(map).y); }

bool ChapterLayer::init() {
    if (!engine::Layer::init()) return false;
    const Layout L = layout();

    // The stage comes first: all the scenery and both menus go into it, so that the iris can clip
    // the whole picture.
    stage_ = cicle();
    if (!stage_) return false;
    addChild(stage_);

    if (auto* sky = engine::LayerGradient::create(kSkyTop, kSkyBottom)) stage_->addChild(sky);

    engine::Node* ring = engine::Node::create();
    // The centre lies far below the window, and only the top of the ring shows: 1470 - 1400 leaves
    // the uppermost cloud's centre 70 design units under the top edge.
    ring->setPosition(L.w / 2, L.h - kCloudRingDrop * L.s);
    const float r = kCloudRingRadius * L.s;
    const engine::Vec2 spots[4] = {{0, r}, {r, 0}, {0, -r}, {-r, 0}};
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* cloud = frame(numbered("c_cloud_%d.png", i % 2));
        cloud->setPosition(spots[i]);
        // Each cloud turns with its place on the ring, a quarter turn per step, so the same side
        // of it faces outwards; the two pictures alternate.
        cloud->setRotation(90.0f * static_cast<float>(i));
        ring->addChild(cloud);
    }
    // One turn takes 100 seconds, so the next cloud reaches the top every 25.
    ring->runAction(BeatAction::create(engine::RepeatForever::create(engine::RotateBy::create(kCloudRingTurn, 360))));
    stage_->addChild(ring);

    if (engine::Sprite* world = engine::Sprite::create("imgs/chapter_bg.png")) {
        world->setPosition(L.w / 2, L.h / 2);
        world->setScale(L.fillX(), L.fillY());
        stage_->addChild(world);
    } else {
        engine::log("ChapterLayer: imgs/chapter_bg.png is missing");
    }

    backButton_ = QZButtonUtils::createIconBtn("btn_back_nor.png", "btn_back_dow.png");
    std::vector<engine::MenuItem*> back;
    if (backButton_) {
        // Anchored at its lower right corner, so the margin is measured from the button's edges
        // whatever its size.
        backButton_->setAnchorPoint(engine::Vec2(1, 0));
        backButton_->setPosition(L.w - kBackMargin, kBackMargin);
        backButton_->setCallback([this](engine::Ref* sender) { onBackCallback(sender); });
        back.push_back(backButton_);
    }
    engine::Menu* backMenu = engine::Menu::createWithArray(back);
    // A menu at the origin lets its items be placed in the stage's own coordinates.
    backMenu->setPosition(0, 0);
    stage_->addChild(backMenu, kMenuZ);

    mapMenu_ = engine::Menu::create();
    mapMenu_->setPosition(0, 0);
    stage_->addChild(mapMenu_, kMenuZ);
    // The arrows walk the maps along the path (and on to the back button).
    focus_ = FocusGroup::attachTo(this);
    // The focus group has to exist before updateMenu runs below, since that call fills it.
    focus_->setOrder(FocusGroup::Order::PATH);
    if (engine::Node* mine = createMyLevelsRow()) {
        stage_->addChild(mine, kMenuZ);
        // The row's buttons come after the six maps on the focus's path.
        std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* item = dynamic_cast<engine::MenuItem*>(child))
                    myLevelButtons_.pushBack(item);
                else
                    collect(child);
            }
        };
        // The walk stops at each menu item and does not look inside it. The list is gathered once
        // and kept, because updateMenu clears the focus group and has to add these buttons again
        // on every rebuild.
        collect(mine);
    }
    updateMenu();
    const int last = GameData::getInstance()->getMapIndex();
    // The focus starts on the map played last, provided it is there and unlocked. This must follow
    // updateMenu, which creates the buttons.
    if (engine::MenuItemSprite* map = getMapButton(last); map && !GameData::getInstance()->isMapLocked(last))
        focus_->focusItem(map);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, engine::Event* event) { onKeyReleasedHandler(code, event); };
    keyListener_ = keys;
    // Tied to this layer's place in the scene graph, so the listener follows the layer's life on
    // the stage.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void ChapterLayer::onEnter() {
    engine::Layer::onEnter();
    GameData::getInstance()->addAListener(this);
    // The maps the player can start come in the background, the last one played first.
    GameData* data = GameData::getInstance();
    // The clamp keeps a stored index outside 0 to 5 from reaching the loader.
    MapLoadLayer::prefetch(std::clamp(data->getMapIndex(), 0, kMapCount - 1));
    for (int j = 0; j < kMapCount; ++j)
        if (!data->isMapLocked(j)) MapLoadLayer::prefetch(j);
}

void ChapterLayer::onExit() {
    // Pairs with the registration in onEnter: data changes rebuild the menu only while the layer
    // is on the stage.
    GameData::getInstance()->removeAListener(this);
    engine::Layer::onExit();
}

engine::ClippingNode* ChapterLayer::cicle() {
    const Layout L = layout();
    // Half the window's diagonal, the distance from the centre to a corner: 640 for 1024 x 768. At
    // scale 1 the iris therefore spans the window; onChapter works out its closing scale from the
    // same diagonal.
    const float radius = std::sqrt(L.w * L.w + L.h * L.h) / 2;
    std::vector<engine::Vec2> points;
    points.reserve(kIrisPoints);
    for (int k = 0; k < kIrisPoints; ++k) {
        const float angle = static_cast<float>(k) * 2.0f * static_cast<float>(M_PI) / kIrisPoints;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    const engine::Color4F black(0, 0, 0, 1);
    iris_ = engine::DrawNode::create();
    iris_->drawPolygon(points, black, 0, black);
    iris_->setPosition(L.w / 2, L.h / 2);
    // The disc is the stencil: the stage's children show only inside it, so shrinking the disc
    // closes the picture.
    engine::ClippingNode* clip = engine::ClippingNode::create(iris_);
    if (!clip) return nullptr;
    // As a child too, so the iris's actions run while the stage is on the stage.
    clip->addChild(iris_);
    return clip;
}

engine::MenuItemSprite* ChapterLayer::getMapButton(int map) const {
    // updateMenu tags each button with its map's index. The result is null before the menu exists
    // and for an index without a button, and it holds only until the next rebuild.
    return mapMenu_ ? dynamic_cast<engine::MenuItemSprite*>(mapMenu_->getChildByTag(map)) : nullptr;
}

void ChapterLayer::updateMenu() {
    if (!mapMenu_) return;
    const Layout L = layout();
    // Remembered as an index because the buttons themselves are about to go; the last line of this
    // method puts the focus back on the same place.
    const int focused = focus_ ? focus_->getFocusedIndex() : -1;
    // Emptied before the buttons are removed, so that the group does not go on listing items that
    // have left the menu.
    if (focus_) focus_->clear();
    mapMenu_->removeAllChildren();
    engine::ShaderProgram* gray = engine::ShaderCache::getInstance()->getProgram(engine::ShaderCache::GRAY);
    GameData* data = GameData::getInstance();

    for (int j = 0; j < kMapCount; ++j) {
        const bool locked = data->isMapLocked(j);
        const std::string image = numbered("c_%d.png", j);
        // Two sprites of the same picture, since a node can have only one parent.
        engine::Sprite* normal = frame(image);
        engine::Sprite* pressed = frame(image);
        for (engine::Sprite* s : {normal, pressed}) {
            s->setScale(L.fillX(), L.fillY());
            if (locked) grey(s, gray);
        }
        engine::MenuItemSprite* button = engine::MenuItemSprite::create(
            normal, pressed, nullptr, [this](engine::Ref* sender) { onChapter(sender); });
        if (!button) continue;
        // The tag is how onChapter learns which map was tapped and how getMapButton finds the
        // button.
        button->setTag(j);
        const engine::Vec2 design = getMapDesignPosition(j);
        button->setPosition(L.at(design.x, design.y));
        mapMenu_->addChild(button, getMapZOrder(j), j);

        const engine::Size b = button->getContentSize();
        if (!locked) {
            engine::Sprite* ring = frame("choosen_circle.png");
            // The x takes the same w / 1024 / s stretch as the picture: a button 200 wide, in a
            // window 1280 wide with s 1, has its ring at 125.
            ring->setPosition(b.width * 0.5f * (L.w / 1024.0f) / L.s, b.height * 0.35f);
            button->addChild(ring, -1);
            engine::Node* target = ring;
            // The ring grows and fades for a second, rests unseen for half a second, then jumps
            // back to full size and opacity. Without that reset the next round would start at 1.2
            // and invisible, with nothing left to change.
            ring->runAction(BeatAction::create(engine::RepeatForever::create(engine::Sequence::create(
                engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.2f), engine::FadeOut::create(1.0f)),
                engine::DelayTime::create(0.5f), engine::CallFunc::create([target] {
                    target->setScale(1.0f);
                    target->setOpacity(255);
                })))));
        }

        addDecorations(button, j, locked);

        // Chinese reads the painted names; every other language its own text on
        // a plate stretched to hold it. A plate the window's top edge would cut
        // takes longer lines (fewer of them), and only then moves down.
        const bool painted = engine::getCurrentLanguageCode() == "zh";
        // Ends with exactly one plate on the button. The painted plate always leaves in the first
        // round, moved down if it has to be; a text plate that is cut in the first round is thrown
        // away and built again with lines up to 420, and the second round always ends the loop.
        for (float maxLine : {230.0f, 420.0f}) {
            engine::Node* plate = nullptr;
            engine::Node* name = nullptr;
            if (painted) {
                plate = frame("c_title_bg.png");
                name = frame(numbered("c_str_%d.png", j));
            } else {
                plate = namePlate(j, locked, name, maxLine);
            }
            // The offset places the plate to the upper right of the button's middle. If it is 30
            // taller than the painted one, the lines below raise its centre by 15, which leaves
            // its lower edge where it was.
            plate->setPosition(b.width * 0.5f + 50, b.height * 0.5f + 100 * L.s);
            // A plate taller than the painted one grows upwards, off the map's picture.
            if (const float extra = plate->getContentSize().height - frame("c_title_bg.png")->getContentSize().height; extra > 0)
                plate->setPositionY(plate->getPositionY() + extra / 2);
            button->addChild(plate, 1);
            const engine::Size p = plate->getContentSize();
            name->setPosition(p.width / 2, p.height / 2);
            plate->addChild(name);
            engine::Sprite* numberPlate = frame("c_num_bg.png");
            // Centred on the plate's upper right corner, so half of the number plate stands out
            // above the plate.
            numberPlate->setPosition(p.width, p.height);
            plate->addChild(numberPlate, 1);
            const engine::Size n = numberPlate->getContentSize();
            if (engine::Label* number = QZLabelUtils::createLabelWithFontSizeAndColor(
                    std::to_string(j + 1), 24, locked ? kLockedNumberColor : kNumberColor)) {
                number->setPosition(n.width / 2, n.height / 2);
                numberPlate->addChild(number);
            }
            // The shader is set on each part in turn, and the number's label is left out because
            // it already has its own locked colour.
            if (locked) {
                grey(plate, gray);
                grey(name, gray);
                grey(numberPlate, gray);
            }
            // The highest point of the group in the button's coordinates: the plate's upper edge
            // plus the half of the number plate above it, plus the margin.
            const float top = plate->getPositionY() + p.height / 2 + n.height / 2 + kEdgeMargin;
            // Goes through world space into the layer's coordinates, where the window's top edge
            // is at L.h: a top at 780 in a window 768 high is 12 over.
            const float over = convertToNodeSpace(button->convertToWorldSpace(engine::Vec2(0, top))).y - L.h;
            if (over <= 0) break;
            if (painted || maxLine > 230.0f) {
                // The excess is in layer units but the plate moves in the button's, so it is
                // divided by the button's scale: 12 over at scale 2 moves it 6. The lower bound
                // keeps a scale of zero from dividing.
                plate->setPositionY(plate->getPositionY() - over / std::max(button->getScaleY(), 0.01f));
                break;
            }
            plate->removeFromParent();  // again, on longer lines
        }
        // Added in map order, which makes the path run from the first map to the last.
        if (focus_) focus_->add(button);
    }
    if (focus_) {
        // The clear above dropped these too, so they go back in behind the maps, with the back
        // button last. The order has to be the same on each rebuild, or the remembered index would
        // point at another button.
        for (engine::MenuItem* item : myLevelButtons_) focus_->add(item);
        focus_->add(backButton_);
        focus_->focusIndex(focused);
    }
}

void ChapterLayer::addDecorations(engine::Node* button, int map, bool locked) {
    const Layout L = layout();
    engine::ShaderProgram* gray = engine::ShaderCache::getInstance()->getProgram(engine::ShaderCache::GRAY);
    // Places a part in the button's coordinates and greys it on a locked map. The sprite is
    // returned so that the caller can decide whether it moves.
    auto add = [&](const std::string& name, float x, float y, int z = 0) {
        engine::Sprite* sprite = frame(name);
        sprite->setPosition(L.at(x, y));
        button->addChild(sprite, z);
        if (locked) grey(sprite, gray);
        return sprite;
    };
    switch (map) {
        case 0: {
            // The third number is the drawing order: -1 puts a part behind the map's picture, 1 in
            // front of it.
            const float spots[3][3] = {{72.9f, 149.8f, -1}, {17.82f, 77.0f, -1}, {56.7f, 49.0f, 1}};
            for (int n = 0; n < 3; ++n) {
                engine::Sprite* s = add(numbered("c0_%d_0.png", n), spots[n][0], spots[n][1], static_cast<int>(spots[n][2]));
                if (!locked) playForever(s, numbered("c0_%d", n), 3, 0.2f);
            }
            break;
        }
        case 1: {
            engine::Sprite* fall = add("c1_0_0.png", 98.4f, 139.7f);
            engine::Sprite* left = add("c1_1.png", 20.5f, 50.8f);
            engine::Sprite* right = add("c1_2.png", 143.5f, 25.4f);
            if (!locked) {
                playForever(fall, "c1_0", 5, 0.2f);
                pulse(left);
                pulse(right);
            }
            break;
        }
        case 2: {
            engine::Sprite* top = add("c2_0.png", 95, 150);
            engine::Sprite* fire = add("c2_2_0.png", 88.65f, 70.4f);
            if (!locked) {
                swing(top, engine::MoveBy::create(1.0f, engine::Vec2(0, -5)));
                playForever(fire, "c2_2", 3, 0.2f);
                // Decoration only: when the particle file cannot be loaded, the map does without
                // it.
                if (engine::ParticleSystem* dots = engine::ParticleSystem::create("particles/dot.plist")) {
                    dots->setPosition(L.at(157.6f, 80));
                    button->addChild(dots);
                }
            }
            break;
        }
        case 3: {
            engine::Sprite* s = add("c3_0_0.png", 88.5f, 105.6f);
            if (!locked) playForever(s, "c3_0", 2, 0.5f);
            // The bobbing runs on a locked map as well; only the change of frames waits for the
            // unlock.
            swing(s, engine::MoveBy::create(0.5f, engine::Vec2(0, 10 * L.s)));
            break;
        }
        case 4: {
            engine::Sprite* base = frame("c4_0.png");
            // Anchored at the bottom near the left edge, so the scaling holds that point still and
            // the picture breathes away from it.
            base->setAnchorPoint(engine::Vec2(0.07f, 0));
            base->setPosition(0, -40 * L.s);
            button->addChild(base);
            if (locked)
                grey(base, gray);
            else
                swing(base, engine::ScaleBy::create(2.0f, 0.9f));
            const float spots[5][2] = {{85.5f, 56}, {25.65f, 84}, {145.35f, 70}, {85.5f, 14}, {119.7f, 21}};
            for (int n = 0; n < 5; ++n) pulse(add(numbered("c4_%d.png", n + 1), spots[n][0], spots[n][1]));
            // Moves the button itself, so its plate, number and decorations ride along. Its
            // position therefore changes over time, and onChapter reads it at the moment of the
            // tap.
            swing(button, engine::MoveBy::create(2.0f, engine::Vec2(0, 20 * L.s)));
            break;
        }
        case 5: {
            // These stay in colour and moving even while the map is locked.
            const float spots[3][2] = {{33, 30}, {188.7f, 91.2f}, {44.4f, 91.2f}};
            for (int n = 0; n < 3; ++n) {
                // Not made through add, which would grey it on a locked map.
                engine::Sprite* s = frame(numbered("c5_%d_0.png", n));
                s->setPosition(L.at(spots[n][0], spots[n][1]));
                button->addChild(s);
                playForever(s, numbered("c5_%d", n), 3, 0.2f);
            }
            break;
        }
        default:
            break;
    }
}

void ChapterLayer::onChapter(engine::Ref* sender) {
    playClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int j = button->getTag();
    GameData* data = GameData::getInstance();

    if (data->isMapLocked(j)) {
        // The prompt's callback takes no arguments, so the map in question is kept here for
        // onBuyMap.
        mapToBuy_ = j;
        const std::string name = text(numbered("map_name_%d", j));
        const std::string price = std::to_string(kMapPrice) + " " + text("str_gold");
        PromptLayer* prompt = PromptLayer::create();
        if (!prompt) return;
        prompt->setContent(fillText(text("purchase_map_info"), {name, price}));
        prompt->setOKCallback([this] { onBuyMap(); });
        prompt->setSpendsGold();
        prompt->showPrompt();
        return;
    }
    // Set both while files are awaited and during the zoom, so further taps on unlocked maps do
    // nothing in either case.
    if (starting_) return;
    if (!MapLoadLayer::isReady(j)) {
        // The map's files are still on their way (the browser): the zoom waits for them.
        starting_ = true;
        // Both callbacks clear starting_, so after a failure the player can tap again. On success
        // it has to be cleared before onChapter is called, which would otherwise return at the
        // check above. The button is looked up afresh because updateMenu may have replaced it
        // during the wait.
        MapLoadLayer::whenReady(
            j,
            [this, j] {
                starting_ = false;
                if (engine::MenuItemSprite* again = getMapButton(j)) onChapter(again);
            },
            [this] { starting_ = false; });
        return;
    }
    // From here on nothing in this layer clears the flag: the zoom ends in the change of scene.
    starting_ = true;
    if (focus_) focus_->setEnabled(false);  // the zoom into the map is on its way
    // The next visit reads this index to choose the map that gets the focus and is fetched first.
    data->setMapIndex(j);

    const Layout L = layout();
    const engine::Vec2 P = button->getPosition() + engine::Vec2(kZoomOffsetX, kZoomOffsetY);
    // Our layers place their origin at the position whatever the anchor, so
    // the zoom pivots by anchoring the layer at P: P then stays where it is
    // on screen, moves to the centre and grows threefold around itself.
    stopAllActions();
    setIgnoreAnchorPointForPosition(false);
    // With P at (256, 192) in a 1024 x 768 window the anchor is (0.25, 0.25), and a layer at the
    // origin is placed at (256, 192), so nothing jumps before the move to (512, 384) begins.
    setAnchorPoint(engine::Vec2(P.x / L.w, P.y / L.h));
    setPosition(P + getPosition());
    // The zoom and the iris run without BeatAction, so they advance on each frame rather than on
    // the beat.
    runAction(engine::Spawn::create(engine::MoveTo::create(kZoomTime, engine::Vec2(L.w / 2, L.h / 2)),
                                    engine::ScaleTo::create(kZoomTime, kZoomScale)));

    const float diagonal = std::sqrt(L.w * L.w + L.h * L.h);
    iris_->stopAllActions();
    iris_->setPosition(P);
    // The disc's radius is half the diagonal, so this scale brings it to 85 points: 170 / 1280 =
    // 0.133, times 640. The layer's zoom makes that 255 on screen. Closing, holding and shutting
    // take 0.5 + 0.5 + 0.1 seconds, and the scene changes only after that, once the threefold zoom
    // is complete.
    iris_->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kIrisTime, 2 * kIrisRadius / diagonal), engine::DelayTime::create(kIrisHold),
        engine::ScaleTo::create(kIrisCloseTime, 0),
        engine::CallFunc::create([] { GameLogic::getInstance()->gotoSceneById(SCENE_GAME); })));
}

void ChapterLayer::onBuyMap() {
    GameData* data = GameData::getInstance();
    // Unlocked meanwhile (a second question answered first): nothing to pay for.
    if (!data->isMapLocked(mapToBuy_)) {
        updateMenu();
        return;
    }
    // The map is unlocked only if the payment went through; the rebuild then shows it in colour.
    if (data->spendGolds(kMapPrice)) {
        data->unlockMap(mapToBuy_);
        updateMenu();
        return;
    }
    PromptLayer* prompt = PromptLayer::create();
    if (!prompt) return;
    // Without an ad network there is no video to offer: gold comes from play.
    const bool ads = PlatformHandler::hasRewardAds();
    prompt->setContent(text(ads ? "prompt_no_money" : "prompt_no_gold"));
    // Only the offer of a video gets an OK action; the other text is a plain notice.
    if (ads) prompt->setOKCallback([] { PlatformHandler::showRewardAd(); });
    prompt->showPrompt();
}

void ChapterLayer::onBackCallback(engine::Ref*) {
    playClick();
    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
}

void ChapterLayer::onKeyReleasedHandler(int keyCode, engine::Event*) {
    if (keyCode != engine::KeyCode::BACK) return;
    // Takes the same way out as the back button, click sound included; the callback ignores its
    // sender, so null will do.
    routeKeyBack([this] { onBackCallback(nullptr); });
}

// Any reported change rebuilds all the map buttons, so a pointer to one must not be kept across a
// call that changes the player data.
void ChapterLayer::dataChangeHandler() { updateMenu(); }
