#pragma once
#include <string>

#include "game/data/HelpPages.h"
#include "game/ui/front/PanelLayer.h"

namespace engine {
class EventListener;
class PageView;
class Ref;
}

// Four illustrated help pages, paged with the arrows or by swiping.
class HelpLayer : public PanelLayer {
public:
    // The pages and their pictures are the catalogue's.
    static constexpr int kPageCount = HelpPages::kPageCount;
    static constexpr const char* kSheet = HelpPages::kSheet;
    static constexpr const char* kSheetImage = HelpPages::kSheetImage;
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
