/*
 * Draws text and particles over a blue background and judges them by the pixels read back. The
 * fixture adds a font renderer and an opaque blue layer to the base set-up, so any other colour
 * comes from what the test drew.
 */
#include "RenderFixture.h"
#include "engine/backend/sdl/SdlFontRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

namespace {

class TextRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base set-up returns only from that function, so it has to be checked
        // before anything touches scene_.
        if (IsSkipped()) return;
        auto fonts = createSdlFontRenderer();
        ASSERT_NE(fonts, nullptr);
        FontRenderer::setInstance(std::move(fonts));
        scene_->addChild(LayerColor::create(Color4B(0, 0, 255, 255), kSize, kSize));
    }
    void TearDown() override {
        FontRenderer::setInstance(nullptr);
        RenderTest::TearDown();
    }
};

TEST_F(TextRenderTest, OutlinedLabelShowsFillAndOutlineInsideItsBox) {
    Label* label = Label::createWithSystemFont("HI", "", 60);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->enableOutline(Color4B(255, 255, 255, 255), 3);
    label->setPosition(100, 100);
    scene_->addChild(label);
    Image image = frame();
    Rect box = label->getBoundingBox();
    int red = 0, white = 0, strayOutside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Image::Pixel p = at(image, x, y);
            // Pixels are tested at their centre, so one cut by the box's edge counts by where its
            // middle lies.
            bool inside = box.containsPoint(Vec2(x + 0.5f, y + 0.5f));
            bool blue = p.r < 10 && p.g < 10 && p.b > 245;
            if (!inside) strayOutside += !blue;
            red += inside && p.r > 240 && p.g < 20 && p.b < 20;
            white += inside && p.r > 240 && p.g > 240 && p.b > 240;
        }
    }
    EXPECT_GT(red, 100) << "the red fill";
    EXPECT_GT(white, 100) << "the white outline";
    EXPECT_EQ(strayOutside, 0) << "nothing drawn outside the label's box";
}

TEST_F(TextRenderTest, AdditiveParticlesBrightenTheBackground) {
    ParticleSystem::Config c;
    // At 100 per second the ten frames below give about 16 particles, under the limit of 30, and a
    // life of 5 seconds outlasts the test.
    c.totalParticles = 30;
    c.emissionRate = 100;
    c.life = 5;
    c.startSize = 40;
    c.startColor = Color4F(1, 0, 0, 1);
    c.endColor = c.startColor;
    c.additive = true;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setPosition(100, 100);
    scene_->addChild(p);
    for (int i = 0; i < 10; ++i) Director::getInstance()->mainLoop(1 / 60.f);
    Image image = frame();
    EXPECT_GT(at(image, 100, 100).r, 200) << "red added onto blue";
    // Ordinary blending would cover the blue with opaque red; adding keeps both channels high.
    EXPECT_GT(at(image, 100, 100).b, 200);
    EXPECT_TRUE(near(at(image, 10, 10), 0, 0, 255)) << "far from the emitter";
}

}  // namespace
