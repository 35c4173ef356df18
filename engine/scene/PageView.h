#pragma once
#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode;
class DrawNode;
class EventListener;
class Touch;

// Horizontal pages the size of the view, shown one at a time through a clip.
// A drag moves them with the finger; letting go past a quarter of the width
// (or with a quick flick) turns to the neighbouring page, otherwise the view
// springs back. scrollToPage() glides there; the page-turn callback fires once
// the view rests on a different page. An optional row of dots shows the page.
class PageView : public Node {
public:
    enum class EventType { TURNING };
    using Callback = std::function<void(Ref* sender, EventType type)>;
    static constexpr float kScrollTime = 0.3f;

    static PageView* create();
    bool init() override;
    ~PageView() override;

    void setContentSize(const Size& size) override;
    void addPage(Node* page);
    void insertPage(Node* page, int index);
    void removePageAtIndex(int index);
    void removeAllPages();
    const RefVector<Node>& getPages() const { return pages_; }
    size_t getPageCount() const { return pages_.size(); }

    // Glides to the page (clamped to the pages there are).
    void scrollToPage(int index);
    // Jumps there at once.
    void setCurrentPageIndex(int index);
    int getCurrentPageIndex() const { return current_; }
    bool isScrolling() const { return scrolling_; }
    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    void setIndicatorEnabled(bool enabled);
    bool isIndicatorEnabled() const { return indicatorEnabled_; }
    // Centre of the row of dots, in the view's space.
    void setIndicatorPosition(const Vec2& position);
    const Vec2& getIndicatorPosition() const { return indicatorPosition_; }
    void setIndicatorSelectedIndexColor(const Color3B& color);
    void setIndicatorIndexNodesColor(const Color3B& color);
    void setIndicatorSpaceBetweenIndexNodes(float space);
    DrawNode* getIndicator() const { return indicator_.get(); }
    // The moving row of pages (its x is minus the scroll offset).
    Node* getInnerContainer() const { return container_.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

private:
    void layoutPages();
    void refreshIndicator();
    void settle(int index);
    float offsetOf(int index) const { return -static_cast<float>(index) * contentSize_.width; }

    RefVector<Node> pages_;
    RefPtr<ClippingNode> clip_;
    RefPtr<DrawNode> stencil_;
    RefPtr<Node> container_;
    RefPtr<DrawNode> indicator_;
    RefPtr<EventListener> listener_;
    Callback callback_;
    int current_ = 0;
    int reported_ = 0;  // page the last callback (or the start) announced
    bool scrolling_ = false;
    float scrollFrom_ = 0, scrollTo_ = 0, scrollElapsed_ = 0;
    bool dragging_ = false;
    float dragStartX_ = 0, dragStartOffset_ = 0, dragStartTime_ = 0;
    bool indicatorEnabled_ = false;
    Vec2 indicatorPosition_;
    Color3B selectedColor_{100, 100, 255}, dotColor_{200, 200, 200};
    float dotSpace_ = 16;
};

}  // namespace engine
