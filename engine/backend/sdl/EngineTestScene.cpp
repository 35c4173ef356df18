/*
 * Builds a scene that exercises gradients, tinted and rotating sprites, drawn shapes, clipping and
 * a stretched panel, using only pixels and geometry made in code. One disc texture serves both the
 * sprites and the panel. Positions mostly follow the Director's window size, read once at
 * creation, so a later resize does not move anything. Two kinds of scheduled callback animate it:
 * the sprites turn and the clip shape pulses.
 */
#include "engine/backend/sdl/EngineTestScene.h"

#include <cmath>
#include <vector>

#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/loop/Director.h"

namespace engine {

namespace {

// A 64 x 64 cloud-ish disc, drawn in code so the scene needs no assets.
Texture2D* makeDiscTexture() {
    const int n = 64;
    std::vector<unsigned char> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured from the pixel's centre, so the disc is symmetric about the middle of the
            // even-sized image.
            float dx = float(x) + 0.5f - n / 2.f, dy = float(y) + 0.5f - n / 2.f;
            float d = std::sqrt(dx * dx + dy * dy) / (n / 2.f);
            unsigned char* p = &px[(size_t(y) * n + size_t(x)) * 4];
            p[0] = static_cast<unsigned char>(255 - y * 2);
            p[1] = static_cast<unsigned char>(200 + x / 2);
            p[2] = 255;
            // Opaque up to 0.9 of the radius, then a linear fade to 0 at the rim: a distance of
            // 0.95 gives about 127.
            p[3] = d < 0.9f ? 255 : (d < 1 ? static_cast<unsigned char>((1 - d) * 2550) : 0);
        }
    return Texture2D::createWithRGBA(px.data(), n, n);
}

}  // namespace

Scene* createEngineTestScene() {
    Scene* scene = Scene::create();
    Size win = Director::getInstance()->getWinSize();
    scene->addChild(LayerGradient::create(Color4B(40, 60, 140, 255), Color4B(230, 140, 60, 255)));

    Texture2D* disc = makeDiscTexture();
    for (int i = 0; i < 12; ++i) {
        Sprite* s = Sprite::createWithTexture(disc);
        // The row runs from 0.08 to 0.905 of the width, with the sine lifting or lowering each
        // sprite by up to 40.
        s->setPosition(win.width * (0.08f + 0.075f * float(i)), win.height * 0.75f + 40 * std::sin(float(i)));
        s->setScale(0.5f + 0.1f * float(i % 5));
        s->setColor(Color3B(255, static_cast<unsigned char>(150 + i * 8), 255));
        s->setOpacity(static_cast<uint8_t>(160 + i * 8));
        // Turns 1, 2 or 3 degrees per call and ignores the time passed, so the angle depends on
        // the number of calls.
        s->schedule([s, i](float) { s->setRotation(s->getRotation() + 1.0f + float(i % 3)); }, "spin");
        scene->addChild(s);
    }

    DrawNode* shapes = DrawNode::create();
    std::vector<Vec2> hexagon;
    for (int k = 0; k < 6; ++k)
        hexagon.push_back(Vec2(200 + 90 * std::cos(kPi / 3 * float(k)), 250 + 90 * std::sin(kPi / 3 * float(k))));
    shapes->drawPolygon(hexagon, Color4F(0.2f, 0.8f, 0.4f, 0.8f), 4, Color4F(1, 1, 1, 1));
    shapes->drawSegment(Vec2(50, 80), Vec2(win.width - 50, 120), 6, Color4F(1, 0.9f, 0.2f, 1));
    shapes->drawDot(Vec2(win.width - 120, 260), 30, Color4F(1, 0.3f, 0.3f, 1));
    scene->addChild(shapes);

    // The iris: a growing disc that clips a striped layer.
    DrawNode* iris = DrawNode::create();
    // Centred on the node's own origin so that scaling grows it around its position.
    iris->drawDot(Vec2::ZERO, 100, Color4F(1, 1, 1, 1));
    iris->setPosition(win.width / 2, win.height * 0.4f);
    ClippingNode* clip = ClippingNode::create(iris);
    DrawNode* stripes = DrawNode::create();
    // Stripes 10 wide, 20 apart, reach at least 190 sideways and 150 up and down from the iris
    // centre, more than its largest radius of 100.
    for (int k = 0; k < 20; ++k)
        stripes->drawSolidRect(Vec2(win.width / 2 - 200 + 20 * float(k), win.height * 0.4f - 150),
                               Vec2(win.width / 2 - 190 + 20 * float(k), win.height * 0.4f + 150), Color4F(1, 1, 1, 0.9f));
    clip->addChild(stripes);
    scene->addChild(clip);
    float t = 0;
    // The lambda owns its copy of t, and mutable lets it add up between calls; the local t stays
    // 0. The scale swings between 0.2 and 1, a radius of 20 to 100.
    iris->schedule([iris, t](float dt) mutable {
        t += dt;
        iris->setScale(0.6f + 0.4f * std::sin(t * 2));
    }, "pulse");

    // The middle 16 x 16 leaves a border of 24 on each side of the 64 x 64 image.
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(disc, Rect(0, 0, 64, 64)), Rect(24, 24, 16, 16));
    panel->setPreferredSize(Size(260, 90));
    panel->setPosition(win.width - 200, win.height * 0.4f);
    panel->setOpacity(200);
    scene->addChild(panel);
    return scene;
}

}  // namespace engine
