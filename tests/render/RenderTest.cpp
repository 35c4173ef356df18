/*
 * Draws small scenes through the GL renderer and checks the pixels that come back, covering sprite
 * sheets, tinting, batching, stencil clips, shaders, nine-slice sprites, render textures, image
 * files and partial redraws. A typical test paints a tiny picture with png(), places nodes so that
 * the probe points fall clear of edges, and compares one frame with colours worked out beforehand.
 * SheetRenderTest adds a sprite sheet to the fixture. The retained-frame test compares the
 * renderer with itself instead, and the box-merging test needs no window at all.
 */
#include <SDL2/SDL_image.h>

#include <functional>
#include <vector>

#include "RenderFixture.h"
#include "engine/resources/ShaderCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using Pixel = Image::Pixel;

namespace {
const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};
}

// A sheet whose frame "turned.png" (16 x 8: green left half, blue right half) is
// stored turned clockwise as an 8 x 16 region at (20, 4), next to a plain frame.
class SheetRenderTest : public RenderTest {
protected:
    // The base SetUp can skip, but a skip returns only from that function, so it has to be asked
    // for here before anything goes on to use the asset folder or textures.
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        // y - 4 < 8 picks the upper half of the stored region. A clockwise quarter turn brings the
        // left half to the top, so the upper eight rows are green.
        png("res/sheet.png", 64, 32, [](int x, int y) {
            if (x >= 20 && x < 28 && y >= 4 && y < 20) return y - 4 < 8 ? kGreen : kBlue;
            if (x < 16 && y < 8) return kRed;
            return kClear;
        });
        // The frame's size is the upright 16 x 8, while rotated says that it lies as 8 x 16 in the
        // sheet. Source size equals frame size and the offset is zero, so no trimmed border shifts
        // the probes.
        dir_.write("res/sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>plain.png</key><dict><key>frame</key><string>{{0,0},{16,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{16,8}</string></dict>
<key>turned.png</key><dict><key>frame</key><string>{{20,4},{16,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><true/><key>sourceSize</key><string>{16,8}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>sheet.png</string><key>size</key><string>{64,32}</string></dict></dict></plist>)");
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/sheet.plist"));
    }
};

TEST_F(SheetRenderTest, RotatedFrameDrawsUprightScaledAndTurned) {
    Sprite* s = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(s, nullptr);
    // Without smoothing the probes read plain texels, with no blend from the other half or from
    // neighbours in the sheet.
    s->getTexture()->setAntiAlias(false);
    s->setPosition(100, 100);
    s->setScale(4);  // 64 x 32 on screen
    scene_->addChild(s);
    Image img = frame();
    // At scale 4 the sprite covers x 68 to 132 and y 84 to 116, so x 84 and 116 are the middles of
    // its two halves.
    EXPECT_TRUE(near(at(img, 84, 100), 0, 255, 0)) << "left half";
    EXPECT_TRUE(near(at(img, 116, 100), 0, 0, 255)) << "right half";
    EXPECT_TRUE(near(at(img, 100, 120), 0, 0, 0)) << "above the 32-point-high sprite";
    EXPECT_TRUE(near(at(img, 60, 100), 0, 0, 0)) << "left of it";

    s->setRotation(90);  // clockwise: the left half goes up
    img = frame();
    EXPECT_TRUE(near(at(img, 100, 116), 0, 255, 0));
    EXPECT_TRUE(near(at(img, 100, 84), 0, 0, 255));
    EXPECT_TRUE(near(at(img, 80, 100), 0, 0, 0)) << "turned, it is 32 points wide";

    s->setRotation(0);
    s->setFlippedX(true);
    img = frame();
    EXPECT_TRUE(near(at(img, 84, 100), 0, 0, 255));
    EXPECT_TRUE(near(at(img, 116, 100), 0, 255, 0));
}

TEST_F(SheetRenderTest, ColourAndOpacityTintTheTexels) {
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(50, 50);
    s->setScale(4);
    s->setColor(Color3B(128, 255, 255));
    s->setOpacity(128);
    scene_->addChild(s);
    Image img = frame();
    // Red is 255 * 128/255 * 128/255, about 64: once for the tint and once for the opacity over
    // black. Green and blue stay 0 because the texel has none.
    EXPECT_TRUE(near(at(img, 50, 50), 64, 0, 0, 4));
}

TEST_F(SheetRenderTest, OneSheetIsOneDrawCall) {
    // Positions, angles and the two frames vary, yet the sprites share one texture, so none of
    // this may split the batch.
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(i % 2 ? "plain.png" : "turned.png");
        s->setPosition(float(i % 20) * 10, float(i / 20) * 10);
        s->setRotation(float(i * 7));
        scene_->addChild(s);
    }
    frame();
    EXPECT_EQ(renderer()->getDrawCalls(), 1u);
    // A second texture between them breaks the batch.
    png("other.png", 4, 4, [](int, int) { return kRed; });
    Sprite* other = Sprite::create("other.png");
    ASSERT_NE(other, nullptr);
    scene_->addChild(other);
    // Sheet, other, sheet: this sprite can't join the first batch, since it must be drawn after
    // the one between them.
    scene_->addChild(Sprite::createWithSpriteFrameName("plain.png"));
    frame();
    EXPECT_EQ(renderer()->getDrawCalls(), 3u);
}

// A disc stencil of radius 40 at the centre over a full red layer.
TEST_F(RenderTest, StencilDiscHidesWhatIsOutside) {
    EXPECT_GE(renderer()->getStencilBits(), 8);
    struct Case {
        bool inverted;
        bool centreRed, cornerRed;
    };
    for (Case c : {Case{false, true, false}, Case{true, false, true}}) {
        scene_->removeAllChildren();
        DrawNode* disc = DrawNode::create();
        disc->drawDot(Vec2(100, 100), 40, Color4F(1, 1, 1, 1));
        ClippingNode* clip = ClippingNode::create(disc);
        clip->setInverted(c.inverted);
        clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 200, 200));
        scene_->addChild(clip);
        scene_->addChild(DrawNode::create());  // drawing goes on normally after the clip
        Image img = frame();
        int centre = c.centreRed ? 255 : 0, corner = c.cornerRed ? 255 : 0;
        // The first three probes lie 0, 30 and 50 points from the centre, either side of the
        // radius of 40; the last is near the corner. The disc is white but must not show: where
        // the layer is hidden, black is expected.
        EXPECT_TRUE(near(at(img, 100, 100), centre, 0, 0)) << "inverted " << c.inverted;
        EXPECT_TRUE(near(at(img, 130, 100), centre, 0, 0)) << "inside the edge";
        EXPECT_TRUE(near(at(img, 100, 150), corner, 0, 0)) << "outside the edge";
        EXPECT_TRUE(near(at(img, 5, 5), corner, 0, 0));
    }
}

TEST_F(RenderTest, StencilSpriteWithAlphaThresholdAndNestedClips) {
    // Left half opaque, right half transparent.
    png("half.png", 20, 20, [](int x, int) { return x < 10 ? kGreen : kClear; });
    Sprite* stencil = Sprite::create("half.png");
    ASSERT_NE(stencil, nullptr);
    stencil->getTexture()->setAntiAlias(false);
    stencil->setPosition(100, 100);
    stencil->setScale(8);  // 160 x 160 around the centre
    ClippingNode* outer = ClippingNode::create(stencil);
    // A transparent texel still marks the stencil unless the threshold drops it. With 0.5 just the
    // opaque left half, x 20 to 100, lets children through; without it the whole square would.
    outer->setAlphaThreshold(0.5f);
    DrawNode* band = DrawNode::create();
    band->drawSolidRect(Vec2(0, 80), Vec2(200, 120), Color4F(1, 1, 1, 1));
    ClippingNode* inner = ClippingNode::create(band);
    inner->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 200, 200));
    // Nesting leaves the overlap of both stencils: x 20 to 100 within y 80 to 120. The last probe,
    // (60, 150), is inside the outer one alone.
    outer->addChild(inner);
    scene_->addChild(outer);
    Image img = frame();
    EXPECT_TRUE(near(at(img, 60, 100), 0, 0, 255)) << "opaque half, inside the band";
    EXPECT_TRUE(near(at(img, 140, 100), 0, 0, 0)) << "transparent half";
    EXPECT_TRUE(near(at(img, 60, 150), 0, 0, 0)) << "outside the band";
}

TEST_F(RenderTest, GreyShaderTurnsRedGrey) {
    std::string base = std::string(CLOUDSTEP_ASSET_DIR) + "/shaders/gray";
    if (!FileUtils::getInstance()->isFileExist(base + ".vsh")) base = std::string(CLOUDSTEP_TEST_DATA) + "/gray";
    ShaderProgram* grey = ShaderCache::getInstance()->loadProgram("test-gray", base + ".vsh", base + ".fsh");
    ASSERT_NE(grey, nullptr) << base;
    png("red.png", 8, 8, [](int, int) { return kRed; });
    Sprite* plain = Sprite::create("red.png");
    Sprite* grayed = Sprite::create("red.png");
    plain->setPosition(50, 100);
    grayed->setPosition(150, 100);
    grayed->setShaderProgram(grey);
    plain->setScale(4);
    grayed->setScale(4);
    scene_->addChild(plain);
    scene_->addChild(grayed);
    Image img = frame();
    EXPECT_TRUE(near(at(img, 50, 100), 255, 0, 0));
    Pixel p = at(img, 150, 100);
    // Comparing green and blue with the pixel's own red tests that it is grey at any level; the
    // level is checked next, 0.299 * 255 being about 76.
    EXPECT_TRUE(near(p, p.r, p.r, p.r, 1)) << "grey";
    EXPECT_NEAR(p.r, 76, 4) << "the luminance of red";
    // Both sprites show the same picture, so the program alone is what splits them.
    EXPECT_EQ(renderer()->getDrawCalls(), 2u) << "another program is another batch";
}

TEST_F(RenderTest, ProgramThatFailsToCompileFallsBackToTheDefault) {
    ShaderProgram* broken = ShaderCache::getInstance()->loadProgram("test-broken", std::string(CLOUDSTEP_TEST_DATA) + "/gray.vsh",
                                                                    std::string(CLOUDSTEP_TEST_DATA) + "/broken.fsh");
    ASSERT_NE(broken, nullptr);
    png("red.png", 8, 8, [](int, int) { return kRed; });
    Sprite* s = Sprite::create("red.png");
    s->setPosition(100, 100);
    s->setShaderProgram(broken);
    scene_->addChild(s);
    Image img = frame();
    EXPECT_TRUE(broken->compileFailed());
    EXPECT_TRUE(near(at(img, 100, 100), 255, 0, 0));
}

TEST_F(RenderTest, NineSliceStretchesToItsPreferredSize) {
    // 12 x 12: red corners of 4, green edges, blue centre.
    png("nine.png", 12, 12, [](int x, int y) {
        bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
        if (edgeX && edgeY) return kRed;
        if (edgeX || edgeY) return kGreen;
        return kBlue;
    });
    // The inner rectangle leaves a border of 4 on all sides. At 120 x 60 the corners stay 4 x 4
    // and the centre grows from 4 x 4 to 112 x 52.
    Scale9Sprite* nine = Scale9Sprite::create("nine.png", Rect(4, 4, 4, 4));
    ASSERT_NE(nine, nullptr);
    nine->getSpriteFrame()->getTexture()->setAntiAlias(false);
    nine->setPreferredSize(Size(120, 60));
    nine->setPosition(100, 100);  // spans x 40..160, y 70..130
    scene_->addChild(nine);
    Image img = frame();
    EXPECT_TRUE(near(at(img, 42, 72), 255, 0, 0)) << "corner keeps its 4 points";
    // If the whole picture were stretched, the corner would be 40 x 20 points and this probe red.
    EXPECT_TRUE(near(at(img, 46, 76), 0, 0, 255)) << "centre starts 4 points in";
    EXPECT_TRUE(near(at(img, 100, 72), 0, 255, 0)) << "bottom edge";
    EXPECT_TRUE(near(at(img, 42, 100), 0, 255, 0)) << "left edge";
    EXPECT_TRUE(near(at(img, 100, 100), 0, 0, 255));
    EXPECT_TRUE(near(at(img, 157, 127), 255, 0, 0)) << "far corner";
    EXPECT_TRUE(near(at(img, 162, 100), 0, 0, 0)) << "outside";
    EXPECT_TRUE(near(at(img, 100, 133), 0, 0, 0));
}

TEST_F(RenderTest, RenderTextureSnapshotEqualsTheScreen) {
    scene_->addChild(LayerGradient::create(Color4B(255, 128, 0, 255), Color4B(0, 64, 255, 255), Vec2(1, -1)));
    DrawNode* shapes = DrawNode::create();
    Vec2 star[] = {{40, 40}, {160, 60}, {120, 170}, {50, 140}};
    shapes->drawPolygon(star, 4, Color4F(0, 1, 0, 0.5f), 3, Color4F(1, 1, 1, 1));
    shapes->drawSegment(Vec2(10, 190), Vec2(190, 10), 4, Color4F(1, 0, 1, 0.8f));
    scene_->addChild(shapes);
    Image screen = frame();

    RefPtr<RenderTexture> rt = RenderTexture::create(kSize, kSize);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 1);
    rt->visitRunningScene();
    rt->end();
    Image snap = rt->newImage();
    ASSERT_EQ(snap.getWidth(), screen.getWidth());
    ASSERT_EQ(snap.getHeight(), screen.getHeight());
    int worst = 0;
    // Steps over four bytes a pixel and compares three, leaving alpha out. The sizes were asserted
    // first, so one index means the same pixel in both.
    for (size_t i = 0; i < snap.getData().size(); i += 4)
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(snap.getData()[i + c]) - int(screen.getData()[i + c])));
    EXPECT_LE(worst, 2);
    EXPECT_TRUE(near(at(snap, 100, 100), at(screen, 100, 100).r, at(screen, 100, 100).g, at(screen, 100, 100).b, 2));

    // Its sprite shows the snapshot the right way up.
    scene_->removeAllChildren();
    rt->setPosition(100, 100);
    scene_->addChild(rt.get());
    Image shown = frame();
    // Both probes lie on the drawn segment, where x + y = 200. Upside down it would run along x =
    // y and miss them, so a flipped picture fails.
    EXPECT_TRUE(near(at(shown, 20, 180), at(screen, 20, 180).r, at(screen, 20, 180).g, at(screen, 20, 180).b, 3));
    EXPECT_TRUE(near(at(shown, 180, 20), at(screen, 180, 20).r, at(screen, 180, 20).g, at(screen, 180, 20).b, 3));

    ASSERT_TRUE(rt->saveToFile(dir_.file("snap.png")));
    SDL_Surface* loaded = IMG_Load(dir_.file("snap.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, kSize);
    EXPECT_EQ(loaded->h, kSize);
    SDL_FreeSurface(loaded);
    // A folder that doesn't exist makes the save fail; it isn't created.
    EXPECT_FALSE(rt->saveToFile(dir_.file("no/such/folder/snap.png")));
}

TEST_F(RenderTest, ScreenshotWritesTheRunningScene) {
    scene_->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 100, 200));
    ASSERT_TRUE(platform_->saveScreenshot(dir_.file("shot.png")));
    SDL_Surface* loaded = IMG_Load(dir_.file("shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order to red, green, blue, alpha whatever format the file was loaded
    // in, so + 2 below is blue. Rows are pitch bytes apart, which may be more than 4 * w.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kSize);
    const unsigned char* row = static_cast<unsigned char*>(rgba->pixels) + 100 * rgba->pitch;
    EXPECT_EQ(row[10 * 4 + 2], 255) << "left half blue";
    EXPECT_EQ(row[150 * 4 + 2], 0) << "right half black";
    SDL_FreeSurface(rgba);
}

// The desktop's picture hook reads back what the engine writes, pixel for
// pixel, and names the fault of a file that is no picture.
TEST_F(RenderTest, PictureHookDecodesWhatImageWrites) {
    std::vector<unsigned char> rgba(3 * 2 * 4);
    // The 24 bytes run from 0 to 253 without wrapping, so they all differ and a swapped channel or
    // row would show. The alphas are partial, which also shows that colours come back without
    // having been multiplied by them.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 11);
    const Image written(3, 2, rgba);
    ASSERT_TRUE(written.saveToFile(dir_.file("tiny.png")));
    Image read;
    std::string error;
    ASSERT_TRUE(Image::decodeFile(dir_.file("tiny.png"), read, error)) << error;
    EXPECT_EQ(read.getWidth(), 3);
    EXPECT_EQ(read.getHeight(), 2);
    EXPECT_EQ(read.getData(), rgba);

    dir_.write("fake.png", "not a picture");
    EXPECT_FALSE(Image::decodeFile(dir_.file("fake.png"), read, error));
    EXPECT_FALSE(error.empty());
}

// Retained frames: a frame that redraws only its changed regions must show
// exactly what drawing it whole shows, through moves, fades, clips, a render
// target's new pixels, added and removed nodes; and an unchanged frame draws
// nothing. The test never swaps, so the screen keeps its pixels as a
// preserving swap does.
TEST_F(RenderTest, RetainedFrameRedrawsOnlyWhatChangedAndShowsTheSame) {
    GlRenderer* r = renderer();
    // The renderer is shared with the suite's other tests, so its settings are put back at the
    // end.
    const bool wasRetained = r->isRetained(), wasPreserved = r->isPreserved();
    png("disc.png", 16, 16, [](int x, int y) {
        const int dx = x - 8, dy = y - 8;
        // Opaque inside a radius of 7 and transparent in the corners, so what lies behind a disc
        // has to be redrawn along with it.
        return dx * dx + dy * dy < 49 ? Pixel{255, 200, 40, 255} : Pixel{0, 0, 0, 0};
    });
    scene_->addChild(LayerGradient::create(Color4B(40, 80, 160, 255), Color4B(200, 220, 255, 255)));
    std::vector<Sprite*> discs;
    for (int i = 0; i < 6; ++i) {
        Sprite* s = Sprite::create("disc.png");
        ASSERT_NE(s, nullptr);
        s->setPosition(20.0f + 30.0f * float(i), 40.0f + 20.0f * float(i % 3));
        scene_->addChild(s);
        discs.push_back(s);
    }
    DrawNode* hole = DrawNode::create();
    hole->drawDot(Vec2(0, 0), 25, Color4F(1, 1, 1, 1));
    hole->setPosition(140, 140);
    ClippingNode* clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->addChild(LayerColor::create(Color4B(0, 120, 0, 160), 200, 60));
    clip->setPosition(0, 110);
    scene_->addChild(clip);
    RefPtr<RenderTexture> target = RenderTexture::create(32, 32);
    ASSERT_TRUE(target);
    target->clear(1, 0, 0, 1);
    target->setPosition(40, 160);
    scene_->addChild(target.get());

    struct Step {
        const char* what;
        std::function<void()> change;
        bool partial;  // expected to redraw less than the whole screen
    };
    Sprite* added = nullptr;
    // The steps build on each other: each changes the scene that the one before left. The hole
    // must move before the clip goes, as it belongs to the clip.
    const std::vector<Step> steps = {
        {"a disc moves a fraction of a point", [&] { discs[1]->setPositionX(discs[1]->getPositionX() + 0.4f); }, true},
        {"a disc fades", [&] { discs[3]->setOpacity(120); }, true},
        {"nothing changes", [] {}, true},
        {"two discs move apart", [&] { discs[0]->setPositionY(20); discs[5]->setPositionY(180); }, true},
        {"a disc goes behind the others", [&] { discs[2]->setLocalZOrder(-1); }, true},
        {"the clip's hole moves", [&] { hole->setPositionX(120); }, true},
        {"the render target gets new pixels", [&] { target->clear(0, 0, 1, 1); }, true},
        {"a disc is added", [&] {
             added = Sprite::create("disc.png");
             added->setPosition(170, 20);
             scene_->addChild(added);
         }, true},
        {"a disc is removed", [&] { discs[4]->removeFromParent(); }, true},
        {"the clip goes", [&] { clip->removeFromParent(); }, false},
    };
    r->setRetained(true, true);
    frame();
    const long long whole = static_cast<long long>(kSize) * kSize;
    EXPECT_EQ(r->getRedrawnPixels(), whole) << "the first frame is drawn whole";
    for (const Step& step : steps) {
        step.change();
        Image partial = frame();
        // Read before the second frame, which sets the count anew. Invalidating then forces the
        // same scene to be drawn whole, as the reference for the partial one.
        const long long redrawn = r->getRedrawnPixels();
        r->invalidateScreen();
        Image full = frame();
        EXPECT_EQ(r->getRedrawnPixels(), whole);
        ASSERT_EQ(partial.getData().size(), full.getData().size());
        size_t differing = 0;
        for (size_t i = 0; i < full.getData().size(); ++i) differing += partial.getData()[i] != full.getData()[i];
        EXPECT_EQ(differing, 0u) << step.what;
        // The bound is half the screen, 20000 of 40000 pixels, which is tighter than being less
        // than the whole.
        if (step.partial) {
            EXPECT_LT(redrawn, whole / 2) << step.what;
        }
    }
    // Unchanged, nothing is drawn again, and the picture stays.
    Image before = frame();
    // Nothing was changed between the last step's reference frame and this one, so neither a
    // change nor a pixel may be reported.
    EXPECT_FALSE(r->frameChanged());
    EXPECT_EQ(r->getRedrawnPixels(), 0);
    discs[0]->setPositionX(discs[0]->getPositionX() + 1);
    frame();
    EXPECT_TRUE(r->frameChanged());

    // The same frame drawn without retaining, and without a preserving swap.
    r->setRetained(false, false);
    Image plain = frame();
    r->setRetained(true, false);
    Image kept = frame();
    EXPECT_TRUE(plain.getData() == kept.getData());
    frame();
    EXPECT_FALSE(r->frameChanged()) << "an unchanged frame needs no swap";
    discs[1]->setOpacity(50);
    frame();
    EXPECT_EQ(r->getRedrawnPixels(), whole) << "without a preserving swap a changed frame is drawn whole";
    r->setRetained(wasRetained, wasPreserved);
}

TEST(PixelBoxes, MergeWhatIsCheaperAsOneAndKeepAtMostTheLimit) {
    using Box = GlRenderer::PixelBox;
    // A box is x0, y0, x1, y1. One pass over both overlapping boxes covers 15 * 15 = 225 pixels
    // against 100 + 100 apart, and is still preferred, so the choice isn't by area alone.
    std::vector<Box> boxes = {{0, 0, 10, 10}, {5, 5, 15, 15}, {500, 500, 600, 600}};
    GlRenderer::mergeBoxes(boxes, 6);
    ASSERT_EQ(boxes.size(), 2u) << "the two overlapping ones are one pass";
    EXPECT_EQ(boxes[0].x0, 0);
    EXPECT_EQ(boxes[0].x1, 15);
    std::vector<Box> far;
    for (int i = 0; i < 10; ++i) far.push_back({i * 1000, 0, i * 1000 + 50, 50});
    // These lie 950 apart, so merging them wastes pixels, but the limit forces ten down to four.
    // The area can't fall below the 25000 they had, or some box would have been dropped.
    GlRenderer::mergeBoxes(far, 4);
    EXPECT_EQ(far.size(), 4u);
    long long covered = 0;
    for (const Box& b : far) covered += b.area();
    EXPECT_GE(covered, 10 * 50 * 50);
    // Ninety-nine equal boxes collapse into one. The last then joins it too, though 30 * 40 = 1200
    // is more than 1 + 400; x1 = 30 and y1 = 40 show that it wasn't lost.
    std::vector<Box> many(100, Box{0, 0, 1, 1});
    many[99] = {10, 20, 30, 40};
    GlRenderer::mergeBoxes(many, 6);
    ASSERT_EQ(many.size(), 1u);
    EXPECT_EQ(many[0].x1, 30);
    EXPECT_EQ(many[0].y1, 40);
}
