/*
 * Checks that texture sheets are counted by holder, that animations are cached by name, and that
 * buttons and the gray shader are built from the loaded images. The managers work on top of the
 * engine's shared caches, so the tests ask those caches what is really loaded. Animations and
 * buttons find their images as sprite frames, so the sheet has to be added through the texture
 * manager first.
 */
#include "engine/resources/ShaderProgram.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Animation.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZShaderHelper.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

constexpr const char* kSheet = "res/help.plist";
constexpr const char* kSheetImage = "res/help.png";

// Asks the engine's frame cache rather than the texture manager, so the answer doesn't rest on the
// manager's own count.
bool frameLoaded(const char* name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

using TextureManager = FrameworkTest;

TEST_F(TextureManager, SheetStaysUntilItsLastHolderRemovesIt) {
    QZTextureManager* textures = QZTextureManager::getInstance();
    textures->addTextureByPlistFile(kSheet, kSheetImage);
    // The key is the plist. Since it is already held, this call only raises the count to 2, and
    // the other image name has no effect.
    textures->addTextureByPlistFile(kSheet, "ignored.png");
    EXPECT_EQ(textures->getRefCountByKey(kSheet), 2);
    EXPECT_TRUE(frameLoaded("btn.png"));

    textures->removeTextureByPlistFile(kSheet, kSheetImage);
    EXPECT_EQ(textures->getRefCountByKey(kSheet), 1);
    EXPECT_TRUE(frameLoaded("btn.png"));

    textures->removeTextureByPlistFile(kSheet, kSheetImage);
    // The entry itself goes with the last holder, along with the frames and the image in the
    // engine's caches.
    EXPECT_EQ(textures->getTextureByKey(kSheet), nullptr);
    EXPECT_FALSE(frameLoaded("btn.png"));
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(kSheetImage), nullptr);

    // Removing more often than adding must not push a count below zero or disturb the next add,
    // which starts at 1 again below.
    textures->removeTextureByKey(kSheet);  // already gone: nothing
    textures->removeTextureByKey("never/added.plist");

    textures->addTextureByPlistFile(kSheet, kSheetImage);  // loads again
    EXPECT_EQ(textures->getRefCountByKey(kSheet), 1);
    EXPECT_TRUE(frameLoaded("btn.png"));
}

TEST_F(TextureManager, SingleImagesAndEmptyEntries) {
    QZTextureManager* textures = QZTextureManager::getInstance();
    textures->addTextureByImgFile("imgs/single.png");
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey("imgs/single.png"), nullptr);
    textures->removeTextureByImgFile("imgs/single.png");
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("imgs/single.png"), nullptr);

    // An empty name still gets an entry, under the key "", but with a count of 0 since there is
    // nothing to load. Removing it must work from that count too.
    textures->addTextureByImgFile("");
    ASSERT_NE(textures->getTextureByKey(""), nullptr);
    EXPECT_EQ(textures->getRefCountByKey(""), 0);  // stored, loads nothing
    textures->removeTextureByImgFile("");
    EXPECT_EQ(textures->getTextureByKey(""), nullptr);
}

TEST(QZTexture, ReleaseOfTheLastHolderUnloads) {
    QZTexture empty("", "");
    EXPECT_EQ(empty.getRefCount(), 0);
    // With no file names there is nothing to hold, and a retain and release pair must leave the
    // count at 0.
    empty.textureRetain();
    empty.textureRelease();
    EXPECT_EQ(empty.getRefCount(), 0);
    empty.cleanUpTexture();  // twice: nothing
}

using AnimationManager = FrameworkTest;

TEST_F(AnimationManager, FirstRequestOfANameFixesItsFrames) {
    QZAnimationManager* animations = QZAnimationManager::getInstance();
    // Frames not loaded yet: nothing, and nothing cached under the name.
    EXPECT_EQ(animations->getAnimationByName("menu_hedgehog", 5, 0.1f), nullptr);

    QZTextureManager::getInstance()->addTextureByPlistFile(kSheet, kSheetImage);
    engine::Animation* first = animations->getAnimationByName("menu_hedgehog", 5, 0.1f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFrames().size(), 5u);
    EXPECT_FLOAT_EQ(first->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(first->getLoops(), 1u);
    // Frame names are the animation's name, an underscore and a number from 0, so the last of five
    // is number 4.
    EXPECT_EQ(first->getFrames().at(4),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("menu_hedgehog_4.png"));

    // The cache is searched by name alone: the 3 frames and the 0.5 delay are ignored, and the
    // five frames from before come back.
    engine::Animation* second = animations->getAnimationByName("menu_hedgehog", 3, 0.5f);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->getFrames().size(), 5u);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("menu_hedgehog"), first);

    // No frames or no name gives no animation.
    EXPECT_EQ(animations->getAnimationByName("menu_hedgehog_x", 0, 0.1f), nullptr);
    EXPECT_EQ(animations->getAnimationByName("", 1, 0.1f), nullptr);
}

using Buttons = FrameworkTest;

TEST_F(Buttons, ImagesCaptionsAndToggles) {
    QZTextureManager::getInstance()->addTextureByPlistFile(kSheet, kSheetImage);

    engine::MenuItemSprite* icon = QZButtonUtils::createIconBtn("btn.png", "btn_sel.png", "");
    ASSERT_NE(icon, nullptr);
    // No image for the disabled state is set up when only the normal and the pressed one are
    // given.
    EXPECT_EQ(icon->getDisabledImage(), nullptr);
    // One missing frame is enough for no button to be made.
    EXPECT_EQ(QZButtonUtils::createIconBtn("btn.png", "no_such_frame.png"), nullptr);

    engine::MenuItemSprite* scale = QZButtonUtils::createScaleBtnWithLabel(
        "btn.png", "Play", 24, QZLabelUtils::WHITE, 2, QZLabelUtils::BLACK, engine::Vec2(0.5f, 0.1f));
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(scale->getContentSize(), engine::Size(100, 60));
    // Pressed: 90 %, still centred on the button.
    engine::Node* pressed = scale->getSelectedImage();
    EXPECT_FLOAT_EQ(pressed->getScale(), 0.9f);
    // The box is in the button's own coordinates: 90 % of a width of 100 is 90, centred on 50,
    // half the button's width. In height the centre is 30, half of 60.
    const engine::Rect box = pressed->getBoundingBox();
    EXPECT_NEAR(box.getMidX(), 50, 1e-4);
    EXPECT_NEAR(box.getMidY(), 30, 1e-4);
    EXPECT_NEAR(box.size.width, 90, 1e-4);
    // The caption's centre at (0.5, 0.1) of 100 x 60.
    engine::Label* caption = nullptr;
    // The caption is a plain child of the button next to its images, so it is found by its type.
    for (engine::Node* child : scale->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) caption = label;
    ASSERT_NE(caption, nullptr);
    // The last argument is a share of the button's size: 0.5 of 100 is 50 and 0.1 of 60 is 6.
    EXPECT_EQ(caption->getPosition(), engine::Vec2(50, 6));
    EXPECT_EQ(caption->getOutlineSize(), 2);

    int calls = 0;
    engine::MenuItemToggle* toggle = QZButtonUtils::createIconToggleWithLabel(
        [&](engine::Ref*) { ++calls; }, "btn.png", "btn_sel.png", "Maps", 24, QZLabelUtils::WHITE, 0,
        QZLabelUtils::BLACK, engine::Vec2(0.5f, 0.5f));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    // Activating stands for a click: it moves the toggle from its first image to its second and
    // calls the callback once.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(calls, 1);
}

TEST_F(Buttons, GrayShaderGivesTheSpriteAProgramOfItsOwn) {
    // The RefPtr keeps the sprite alive when the autorelease pool is cleared further down.
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create("imgs/single.png");
    ASSERT_TRUE(sprite);
    // The test assets have no shader files.
    EXPECT_FALSE(QZShaderHelper::qzGrayShader(sprite));
    // A failed load must leave the sprite without a program rather than with a broken one.
    EXPECT_EQ(sprite->getShaderProgram(), nullptr);

    // This folder supplies the shader files, so the same call now succeeds.
    engine::FileUtils::getInstance()->addSearchPath(CLOUDSTEP_TEST_DATA "/../../render/data");
    ASSERT_TRUE(QZShaderHelper::qzGrayShader(sprite));
    ASSERT_NE(sprite->getShaderProgram(), nullptr);
    // Clearing the pool drops references that are only waiting for release, so the count below
    // shows the lasting owners.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(sprite->getShaderProgram()->getReferenceCount(), 1u);  // the sprite's only
}

}  // namespace
