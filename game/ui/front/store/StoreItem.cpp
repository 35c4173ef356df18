/*
 * Builds one good for the store's row from stacked sprites and starts two endless loops that make
 * its star glint. The lock sprite's visibility is itself the locked state, so there is no second
 * flag to keep in step. init must have run before the other methods touch the sprites, as they use
 * them without a check.
 */
#include "game/ui/front/store/StoreItem.h"

#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/ui/front/BeatAction.h"
#include "game/ui/front/FrontUi.h"

namespace {
constexpr float kStarRestAngle = -15;
constexpr float kStarEndAngle = 110;
}

bool StoreItem::init() {
    if (!engine::Node::init()) return false;
    engine::Sprite* bg = frontui::createFrameSprite("store_item_bg.png");
    bg->setPosition(0, 0);
    addChild(bg);

    item_ = engine::Sprite::create();
    item_->setPosition(0, 0);
    addChild(item_);

    starHolder_ = engine::Node::create();
    starHolder_->setPosition(0, 0);
    addChild(starHolder_, 1);
    star_ = frontui::createFrameSprite("store_item_star.png");
    // Off the holder's centre, so turning the holder carries the star along an arc over the item.
    star_->setPosition(0, 0.38f * bg->getContentSize().width);
    starHolder_->addChild(star_);

    lock_ = frontui::createFrameSprite("store_item_lock.png");
    lock_->setPosition(0, 0);
    lock_->setVisible(false);
    addChild(lock_, 2);

    // Each item draws its own pause, so the stars twinkle out of step.
    twinkleDelay_ = 1 + 2 * engine::Random::next01();
    starHolder_->setRotation(kStarRestAngle);
    star_->setOpacity(0);
    star_->runAction(BeatAction::create(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(twinkleDelay_), engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f)))));
    engine::Node* holder = starHolder_;
    // Lasts as long as the fade loop (a pause of 2 makes both 3 seconds), so the holder jumps back
    // to its rest angle just when the star has faded out.
    starHolder_->runAction(BeatAction::create(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(twinkleDelay_), engine::RotateTo::create(1, kStarEndAngle),
                                 engine::CallFunc::create([holder] { holder->setRotation(kStarRestAngle); })))));
    return true;
}

void StoreItem::setItemSpriteFrame(const std::string& frameName) { item_->setSpriteFrame(frameName); }

void StoreItem::setIsLocked(bool locked) { lock_->setVisible(locked); }

bool StoreItem::isLocked() const { return lock_->isVisible(); }
