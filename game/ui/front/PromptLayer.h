#pragma once
#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/input/EventListener.h"
#include "game/ui/front/BaseBgLayer.h"

namespace engine {
class Label;
class MenuItem;
class Ref;
class Touch;
class Event;
}

// A question or notice with OK and Cancel; OK runs the callback first, then
// both close the prompt. While it is shown nothing below can be touched.
class PromptLayer : public BaseBgLayer {
public:
    static PromptLayer* create() { return engine::makeAutoreleased<PromptLayer>(); }
    bool init() override;

    void setContent(const std::string& text);
    const std::string& getContent() const;
    void setOKCallback(std::function<void()> callback) { okCallback_ = std::move(callback); }
    // A question whose OK spends gold: the keys start on Cancel, and no key
    // answers before the prompt has come to rest.
    void setSpendsGold();
    void onKeyBackHandler() override;
    // Adds the prompt to the running scene (z 99) and drops it in.
    void showPrompt();

    void onOK(engine::Ref* sender);
    void onCancel(engine::Ref* sender);
    bool onTouchBeganHandler(engine::Touch* touch, engine::Event* event);

    engine::Label* getContentLabel() const { return content_; }

private:
    engine::Label* content_ = nullptr;  // a child of the layer
    engine::MenuItem* cancel_ = nullptr;  // a child of the prompt's menu
    std::function<void()> okCallback_;
    engine::RefPtr<engine::EventListener> swallowListener_;
};
