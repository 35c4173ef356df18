#pragma once
#include <string>

#include "game/ui/front/PanelLayer.h"

namespace engine {
class EventListener;
class PageView;
class Ref;
}

// Four illustrated help pages, paged with the arrows or by swiping.
class HelpLayer : public PanelLayer {
public:
    static constexpr int kPageCount = 4;
    static constexpr const char* kSheet = "res/help.plist";
    static constexpr const char* kSheetImage = "res/help.png";
    // The name of each page's text label.
    static constexpr const char* kTextName = "help_text";

    static HelpLayer* create() { return engine::makeAutoreleased<HelpLayer>(); }
    HelpLayer();
    ~HelpLayer() override;
    bool init() override;

    void onArrowLeft(engine::Ref* sender);
    void onArrowRight(engine::Ref* sender);
    void onClose(engine::Ref* sender);

    engine::PageView* getPageView() const { return pageView_; }
    // The text of a page: for a player at the keys it names the keys and
    // buttons as the player bound them.
    static std::string pageText(int index, bool keys);

private:
    engine::PageView* pageView_ = nullptr;  // a child of the panel
};
