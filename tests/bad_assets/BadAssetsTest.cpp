// A missing or damaged asset of any kind is logged once with its name and the
// caller gets an empty result, or a visible placeholder for a picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/device/AudioEngine.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "tests/media/MediaFixture.h"

using namespace engine;

namespace {

// A 1x1 PNG header is all the loaders read.
std::string tinyPng(int w, int h) {
    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 8 bytes of signature, 4 of chunk length and 4 of chunk type make 16.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width, then height, each as four bytes with the highest first: 16 is written as 0, 0, 0, 16.
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xff));
    // The explicit length keeps the three trailing zeros, which would otherwise be cut off.
    png += std::string("\x08\x06\0\0\0", 5);
    return png;
}

// One 8 by 8 frame, ok.png, on the page page.png. The tests write this sheet to res/good.plist and
// its page beside it, as res/page.png.
const char* const kGoodSheet = R"(<plist><dict><key>frames</key><dict>
  <key>ok.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
</dict><key>metadata</key><dict><key>textureFileName</key><string>page.png</string></dict></dict></plist>)";

// Empties the shared caches after each test, so that frames, textures and armatures loaded by one
// test cannot satisfy a lookup in the next. The base class is torn down last, once nothing cached
// is left from its assets.
class BadAssets : public MediaTest {
protected:
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        ArmatureDataManager::destroyInstance();
        AudioEngine::end();
        MediaTest::TearDown();
    }
};

// One row of the table: an asset name, the bytes to put there, and the loader to try on it. The
// kind only labels failures.
struct Case {
    const char* kind;
    const char* name;      // the asset asked for
    const char* contents;  // nullptr: the file is missing
    // true when the call came back empty (false, nullptr, -1).
    std::function<bool(const std::string& name)> loadsNothing;
};

TEST_F(BadAssets, EachKindIsReportedOnceAndGivesAnEmptyResult) {
    // The page for the good sheet at the end of the test; the sheet in the table that parses names
    // gone.png instead, which is not written.
    assets.write("res/page.png", tinyPng(16, 16));
    const auto sheet = [](const std::string& n) { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile(n); };
    const auto image = [](const std::string& n) { return Sprite::create(n) == nullptr; };
    const auto sound = [](const std::string& n) { return AudioEngine::play2d(n) == AudioEngine::INVALID_AUDIO_ID; };
    const auto armature = [](const std::string& n) { return !ArmatureDataManager::getInstance()->addArmatureFileInfo(n); };
    const auto particle = [](const std::string& n) { return ParticleSystem::create(n) == nullptr; };
    const auto frame = [](const std::string& n) { return Sprite::createWithSpriteFrameName(n) == nullptr; };
    // The rows cover files that are absent, files that do not parse or stop midway, and files that
    // parse but cannot be used, such as a particle count of 0.
    const Case cases[] = {
        {"sheet", "res/none.plist", nullptr, sheet},
        {"sheet", "res/garbage.plist", "\x01\x02 not xml <<", sheet},
        {"sheet", "res/nopage.plist",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict>"
         "<key>textureFileName</key><string>gone.png</string></dict></dict></plist>",
         sheet},
        {"image", "imgs/none.png", nullptr, image},
        {"image", "imgs/text.png", "this is no PNG", image},
        {"sound", "sounds/none.wav", nullptr, sound},
        {"armature", "animations/none.ExportJson", nullptr, armature},
        {"armature", "animations/cut.ExportJson", R"({"format":"cloudstep-armature","version":1,"armatures":[{"na)", armature},
        {"particle", "particles/none.plist", nullptr, particle},
        {"particle", "particles/cut.plist", "<plist><dict><key>maxParticles</key><integer>", particle},
        {"particle", "particles/zero.plist", "<plist><dict><key>maxParticles</key><integer>0</integer></dict></plist>",
         particle},
        {"frame", "none_frame.png", nullptr, frame},
    };
    // Names differ from row to row, by folder where the file name repeats: a line about
    // particles/none.plist does not count for res/none.plist.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.name);
        if (c.contents) assets.write(c.name, c.contents);
        // Asking three times shows two things: a failed load stays a failure on repeated calls,
        // and the repeats add no further log lines.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.loadsNothing(c.name));
        EXPECT_EQ(logsContaining(c.name), 1) << "once, naming the file";
    }
    // The broken sheet's neighbour still loads.
    assets.write("res/good.plist", kGoodSheet);
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/good.plist"));
    EXPECT_NE(Sprite::createWithSpriteFrameName("ok.png"), nullptr);
}

TEST_F(BadAssets, AMissingPictureCanShowAsAMagentaBox) {
    // Both sprites are created before the loop body first runs, one by frame name and one by image
    // path. They must end up with the same shared placeholder frame.
    for (Sprite* s : {Sprite::createWithSpriteFrameNameOrPlaceholder("no_such_frame.png"),
                      Sprite::createOrPlaceholder("imgs/no_such_image.png")}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getSpriteFrame(), SpriteFrameCache::getInstance()->getPlaceholderFrame());
        EXPECT_EQ(s->getContentSize(), Size(SpriteFrameCache::kPlaceholderSize, SpriteFrameCache::kPlaceholderSize));
        const std::vector<unsigned char>& px = s->getTexture()->getPixels();
        // Byte offset of the pixel at row 16, column 16 in a picture 32 pixels wide with four
        // bytes to a pixel: 528 * 4 = 2112. The index relies on that width, so a placeholder of
        // another size needs a new one.
        const size_t centre = (16 * 32 + 16) * 4;
        // The checks below read up to centre + 3, so the test stops here if the pixel data is
        // shorter.
        ASSERT_GT(px.size(), centre + 3);
        // Adding 0 turns the unsigned char into an int, so a failure prints a plain number.
        EXPECT_EQ(px[centre] + 0, 255);
        EXPECT_EQ(px[centre + 1] + 0, 0);
        EXPECT_EQ(px[centre + 2] + 0, 255);
        EXPECT_EQ(px[centre + 3] + 0, 255);
    }
    EXPECT_EQ(logsContaining("no_such_frame.png"), 1);
    EXPECT_EQ(logsContaining("no_such_image.png"), 1);
    // A found picture is not replaced.
    assets.write("res/good.plist", kGoodSheet);
    assets.write("res/page.png", tinyPng(16, 16));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/good.plist"));
    // 8 by 8 is the size of the frame's rectangle in the sheet, not of its 16 by 16 page.
    EXPECT_EQ(Sprite::createWithSpriteFrameNameOrPlaceholder("ok.png")->getContentSize(), Size(8, 8));
}

// Follows a missing picture through an armature: the sheet it names and the picture of its only
// bone are both absent, yet the armature has to load, be created and play.
TEST_F(BadAssets, AnArmatureBoneWithAMissingPictureShowsThePlaceholder) {
    assets.write("animations/a.ExportJson", R"({"format":"cloudstep-armature","version":1,
        "images":["gone.plist"],
        "armatures":[{"name":"a","boundingBox":[0,0,10,10],
          "bones":[{"name":"body","displays":["gone-body.png"]}],
          "movements":[{"name":"idle","duration":4,"loop":true}]}]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("animations/a.ExportJson"))
        << "a missing sheet is logged, the armature still loads";
    EXPECT_EQ(logsContaining("gone.plist"), 2) << "the sheet, and the armature that named it";
    Armature* a = Armature::create("a");
    ASSERT_NE(a, nullptr);
    // The cast gives null both for a bone without a display and for a display that is no Sprite,
    // so the next check catches either.
    auto* body = dynamic_cast<Sprite*>(a->getBoneDisplay("body"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getSpriteFrame(), SpriteFrameCache::getInstance()->getPlaceholderFrame());
    scene->addChild(a);
    a->getAnimation()->play("idle");
    // No expectation follows: the frames only have to run through while the bone shows the
    // placeholder.
    frames(10);
}

}  // namespace
