#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// One good in the store's row: background, picture, a twinkling star and a
// lock over locked goods.
class StoreItem : public engine::Node {
public:
    static StoreItem* create() { return engine::makeAutoreleased<StoreItem>(); }
    bool init() override;

    void setItemSpriteFrame(const std::string& frameName);
    void setIsLocked(bool locked);
    bool isLocked() const;

    engine::Sprite* getItemSprite() const { return item_; }
    engine::Node* getStarHolder() const { return starHolder_; }
    engine::Sprite* getStar() const { return star_; }
    // The pause before each twinkle, drawn once per item.
    float getTwinkleDelay() const { return twinkleDelay_; }

private:
    engine::Sprite* item_ = nullptr;  // children
    engine::Node* starHolder_ = nullptr;
    engine::Sprite* star_ = nullptr;
    engine::Sprite* lock_ = nullptr;
    float twinkleDelay_ = 1;
};
