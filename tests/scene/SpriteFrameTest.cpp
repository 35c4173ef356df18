/*
 * Checks the path from files on disk through the texture and frame caches to sprites, and ends
 * with render textures that need no files. The tests that load files write them through a
 * SheetAssets of their own, whose destructor clears the shared caches, so names such as s.png can
 * recur with other contents. Where failures are expected, a LogCapture takes the log lines, and
 * some tests count them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SheetFixture.h"
#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The sink holds a pointer to this object, so it must stay where it was built until the destructor
// takes the sink away. The destructor installs an empty sink, not the previous one, so captures do
// not nest.
class LogCapture {
public:
    LogCapture() { setLogSink([this](const std::string& line) { lines.push_back(line); }); }
    ~LogCapture() { setLogSink({}); }
    std::vector<std::string> lines;
};

}  // namespace

TEST(Texture, SizeComesFromThePngHeaderWithoutAGpu) {
    SheetAssets assets;
    assets.png("imgs/wide.png", 37, 5);
    // Longer than the 24 bytes a PNG needs to reach the end of its height field, so it has to be
    // refused for its content, not its length.
    assets.dir().write("imgs/fake.png", "not a png at all, just text that is long enough");
    Texture2D* t = TextureCache::getInstance()->addImage("imgs/wide.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 37);
    EXPECT_EQ(t->getPixelsHigh(), 5);
    // The same file by relative and full name is one texture.
    EXPECT_EQ(TextureCache::getInstance()->addImage(assets.dir().file("imgs/wide.png")), t);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("imgs/wide.png"), t);

    LogCapture log;
    EXPECT_EQ(TextureCache::getInstance()->addImage("imgs/fake.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage("imgs/none.png"), nullptr);
    EXPECT_EQ(Sprite::create("imgs/none.png"), nullptr);
    // Three loads failed above, but the bound is two, which leaves open whether the repeated
    // missing name is logged again.
    EXPECT_GE(log.lines.size(), 2u);

    // The signature, the chunk length 13 and the type IHDR make 16 bytes, ending just where the
    // width would start. Reading the size anyway would run past the array.
    const unsigned char truncated[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    int w = 0, h = 0;
    EXPECT_FALSE(Texture2D::readPngSize(truncated, sizeof truncated, w, h));
}

TEST(TextureCache, RemoveUnusedKeepsTexturesInUse) {
    SheetAssets assets;
    assets.png("a.png", 4, 4);
    assets.png("b.png", 4, 4);
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Texture2D> held = cache->addImage("a.png");
    cache->addImage("b.png");
    // A reference still waiting in the pool would make b.png count as in use, so the pool is
    // emptied before the sweep. After that only a.png has a holder outside the cache.
    AutoreleasePool::getInstance().clear();  // the end of the frame
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("a.png"), held.get());
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    // Removal by name, unlike the sweep, does not spare a texture in use: the cache forgets it,
    // and the holder's reference keeps the object valid.
    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(held->getPixelsWide(), 4);  // still alive through the holder
}

TEST(SpriteFrameCache, ReadsFramesRotationTrimAndExtraPages) {
    SheetAssets assets;
    assets.png("res/ui.png", 64, 64);
    assets.png("res/ui_1.png", 32, 32);
    // Texture and page are named without the res/ folder, so they have to be found beside the
    // sheet. The test loads only this plist itself; page2.png can arrive only through the page
    // list.
    assets.plist("res/ui.plist",
                 {{"plain.png", "{{0,0},{10,20}}", "{0,0}", "{10,20}", false},
                  {"trim.png", "{{12,0},{6,8}}", "{2,-1}", "{16,12}", false},
                  {"turned.png", "{{30,0},{20,10}}", "{0,0}", "{20,10}", true}},
                 "ui.png", {"ui_1.plist"});
    assets.plist("res/ui_1.plist", {{"page2.png", "{{0,0},{5,5}}", "{0,0}", "{5,5}", false}}, "ui_1.png");

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("res/ui.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("res/ui.plist"));

    SpriteFrame* trim = cache->getSpriteFrameByName("trim.png");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->getRect(), Rect(12, 0, 6, 8));
    EXPECT_EQ(trim->getOffset(), Vec2(2, -1));
    EXPECT_EQ(trim->getOriginalSize(), Size(16, 12));

    SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // Stored turned clockwise: the frame's top-left is the page region's top-right.
    Vec2 uv[4];
    // The frame is 20 by 10 but lies on the page as 10 by 20 from (30,0), so it spans x 30 to 40
    // and y 0 to 20. Its top-left corner is therefore at (40,0) and its bottom-right, uv[3], at
    // (30,20), both divided by the page size 64.
    turned->texCoordsOf(Rect(0, 0, 20, 10), uv);
    EXPECT_FLOAT_EQ(uv[0].x, 40 / 64.f);
    EXPECT_FLOAT_EQ(uv[0].y, 0);
    EXPECT_FLOAT_EQ(uv[3].x, 30 / 64.f);
    EXPECT_FLOAT_EQ(uv[3].y, 20 / 64.f);

    SpriteFrame* page2 = cache->getSpriteFrameByName("page2.png");
    ASSERT_NE(page2, nullptr);
    // The second page is 32 wide and the first 64, so this shows that the frame uses its own
    // page's texture.
    EXPECT_EQ(page2->getTexture()->getPixelsWide(), 32);

    // Removing the main sheet must also drop the frames that came from its extra page.
    cache->removeSpriteFramesFromFile("res/ui.plist");
    LogCapture log;
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("page2.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), nullptr);
    // Three lookups miss but only two names are involved, so the second request for plain.png adds
    // no line.
    EXPECT_EQ(log.lines.size(), 2u) << "each missing name is logged once";
}

TEST(SpriteFrameCache, BadSheetsFailCleanly) {
    SheetAssets assets;
    assets.png("s.png", 8, 8);
    assets.dir().write("broken.plist", "<plist><dict><key>frames</key>");
    assets.plist("notex.plist", {{"a.png", "{{0,0},{1,1}}", "{0,0}", "{1,1}", false}}, "missing.png");
    // The x stands where a number belongs. The load reports false although ok.png is added, so a
    // false result does not mean that the cache is unchanged.
    assets.plist("badrect.plist", {{"b.png", "{{0,0},{x,1}}", "{0,0}", "{1,1}", false},
                                   {"ok.png", "{{0,0},{2,2}}", "{0,0}", "{2,2}", false}}, "s.png");
    assets.plist("loop.plist", {{"c.png", "{{0,0},{1,1}}", "{0,0}", "{1,1}", false}}, "s.png", {"loop2.plist"});
    assets.plist("loop2.plist", {{"d.png", "{{0,0},{1,1}}", "{0,0}", "{1,1}", false}}, "s.png", {"loop.plist"});
    LogCapture log;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("nothere.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("broken.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("notex.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("badrect.plist"));
    EXPECT_NE(cache->getSpriteFrameByName("ok.png"), nullptr) << "good frames of a partly bad sheet still load";
    // Pages naming each other end instead of recursing for ever.
    cache->addSpriteFramesWithFile("loop.plist");
    // d.png is defined only in loop2.plist, so finding it shows that the page link was followed
    // before the cycle ended.
    EXPECT_NE(cache->getSpriteFrameByName("d.png"), nullptr);
}

TEST(Sprite, SizeIsTheUntrimmedFrameAndTheQuadSitsByTheOffset) {
    SheetAssets assets;
    assets.png("s.png", 64, 64);
    assets.plist("s.plist",
                 {{"trim.png", "{{0,0},{6,8}}", "{2,-1}", "{16,12}", false},
                  {"turned.png", "{{20,0},{20,10}}", "{0,0}", "{20,10}", true}},
                 "s.png");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s.plist"));

    Sprite* s = Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(16, 12));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Centred (5, 2) plus the offset (2, -1).
    EXPECT_EQ(s->getQuadRect(), Rect(7, 1, 6, 8));
    // Mirrored inside the untrimmed width of 16, the left edge moves to 16 - 7 - 6 = 3. The
    // vertical position stays the same.
    s->setFlippedX(true);
    EXPECT_EQ(s->getQuadRect(), Rect(3, 1, 6, 8)) << "a flipped sprite mirrors its trim";

    ASSERT_TRUE(s->setSpriteFrame("turned.png"));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    // A failed change must leave the sprite with the frame it had, hence the same size below.
    EXPECT_FALSE(s->setSpriteFrame("nope.png"));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);

    // Unlike the plain sprite, this one takes the trimmed 6 by 8 as its size, not 16 by 12. The
    // inner rect leaves a border of 2 on all four sides: 6 - 2 - 2 across and 8 - 2 - 4 down.
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName("trim.png", Rect(2, 2, 2, 4));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getContentSize(), Size(6, 8));
    nine->setPreferredSize(Size(100, 40));
    EXPECT_EQ(nine->getContentSize(), Size(100, 40));
}

TEST(RenderTexture, HeadlessHasASpriteOfItsSize) {
    RenderTexture* rt = RenderTexture::create(120, 80);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(120, 80));
    // Drawing without a GPU has no picture to compare: the calls must simply return, and the image
    // read back afterwards is empty although the sprite keeps its 120 by 80.
    rt->beginWithClear(0, 0, 0, 1);
    rt->visitRunningScene();
    rt->end();
    EXPECT_TRUE(rt->newImage().empty());
    // A zero width gives null, not an empty texture, so callers have to check the result.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}
