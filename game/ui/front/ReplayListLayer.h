#pragma once
#include <string>
#include <vector>

#include "game/replay/ReplayStore.h"
#include "game/ui/front/PanelLayer.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Node;
}

// The menu's list of replays: the best run of each map, then the last runs,
// newest first, a page at a time. Choosing one checks it against this build
// first: a replay that no longer plays as recorded is reported, not shown.
class ReplayListLayer : public PanelLayer {
public:
    static constexpr int kRowsPerPage = 6;

    // store: where the replays are (the player's data folder by default).
    static ReplayListLayer* create(const std::string& folder = "");
    bool initWithFolder(const std::string& folder);

    // A replay chosen from the list ends back on it: its Back asks the next
    // menu to come on the stage to open the list again at the page it was
    // left on (takeReopen tells the menu, once).
    static void reopenWithNextMenu();
    static bool takeReopen(int& page);
    void showPageAt(int page);

    void onRowCb(size_t index);
    void onPageCb(int delta);
    void onClose();

    size_t getEntryCount() const { return entries_.size(); }
    int getPage() const { return page_; }
    engine::Label* getStatus() const { return status_; }
    engine::Menu* getRows() const { return rows_; }
    // The text of one row: map, how it ended and when, score; "best" marked.
    static std::string rowText(const ReplayStore::Entry& entry);

private:
    void showPage();

    std::vector<ReplayStore::Entry> entries_;
    int page_ = 0;
    engine::Node* inner_ = nullptr;  // children
    engine::Menu* rows_ = nullptr;
    engine::Menu* buttons_ = nullptr;
    engine::MenuItem* prev_ = nullptr;
    engine::MenuItem* next_ = nullptr;
    engine::MenuItem* closeButton_ = nullptr;
    engine::Label* status_ = nullptr;
};
