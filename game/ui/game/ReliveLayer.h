#pragma once
#include "game/ui/front/BaseBgLayer.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
}

// Offered when the hero has lost his last life: back into the run for gold,
// at a price that rises with each relive of the run; Cancel ends the run.
class ReliveLayer : public BaseBgLayer {
public:
    static constexpr int kPriceStep = 100;

    static ReliveLayer* create() { return engine::makeAutoreleased<ReliveLayer>(); }
    bool init() override;
    void onKeyBackHandler() override;

    void onReliveCb(engine::Ref* sender);
    void onCancelCb(engine::Ref* sender);

    // The price of the next relive of the run.
    static int getRelivePrice();

    engine::MenuItemSprite* getOkButton() const { return okButton_; }
    engine::MenuItemSprite* getCancelButton() const { return cancelButton_; }
    engine::Label* getMessageLabel() const { return message_; }

private:
    engine::MenuItemSprite* okButton_ = nullptr;  // children of the panel's menu
    engine::MenuItemSprite* cancelButton_ = nullptr;
    engine::Label* message_ = nullptr;
};
