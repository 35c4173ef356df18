/*
 * Lists the replays of a folder six to a page and starts the chosen one after a check.
 * initWithFolder lays out the fixed parts and reads the entries once; showPage then rebuilds the
 * rows from entries_ and page_ each time the page changes. A chosen row runs its check in a
 * scheduled callback, which either reports in the status line or hands the data to ReplayPlayer.
 * Two file-level variables outlive the layer, so that a later one can be put back on the page the
 * replay was chosen from.
 */
#include "game/ui/front/ReplayListLayer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTools.h"
#include "game/replay/ReplayCheck.h"
#include "game/shell/ReplayPlayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"

namespace {

// The title and the line under the list stand on the panel's red: light, edged dark.
constexpr engine::Color4B kTitleOutline(84, 39, 26, 255);
constexpr engine::Color4B kRowColor(84, 39, 26, 255);
constexpr engine::Color4B kBestColor(178, 28, 8, 255);
const char* const kCheckKey = "checkReplay";

std::string text(const char* key) { return QZTextManager::getInstance()->getStringByName(key); }

// Rounds to whole seconds before splitting, so 59.6 becomes 60 and then "1:00", not "0:60".
// Minutes are not carried into hours: 3725 seconds give "62:05".
std::string minutes(double seconds) {
    const int s = static_cast<int>(std::lround(seconds));
    char out[16];
    std::snprintf(out, sizeof out, "%d:%02d", s / 60, s % 60);
    return out;
}

// Falls back to an empty label when the styled one cannot be made, because the callers position
// and add the result without a null test.
engine::Label* lightLabel(const std::string& s, float size) {
    engine::Label* label = QZLabelUtils::createLabelWithSizeColorAndOutline(s, size, QZLabelUtils::WHITE, 2, kTitleOutline);
    return label ? label : engine::Label::create();
}

engine::Label* plainLabel(const std::string& s, float size, const engine::Color4B& color) {
    engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(s, size, color);
    return label ? label : engine::Label::create();
}

}  // namespace

namespace {
int lastPage = 0;        // of the list a replay was chosen from
// Set by reopenWithNextMenu and cleared by the first takeReopen after it, so one request opens the
// list once.
bool reopenPending = false;
}  // namespace

void ReplayListLayer::reopenWithNextMenu() { reopenPending = true; }

// Leaves page untouched when it returns false, so the caller has to test the result before using
// it.
bool ReplayListLayer::takeReopen(int& page) {
    if (!reopenPending) return false;
    reopenPending = false;
    page = lastPage;
    return true;
}

// The page may be out of range, for instance when the list is shorter than it was when the page
// was noted: showPage brings it back within the list.
void ReplayListLayer::showPageAt(int page) {
    page_ = page;
    showPage();
}

ReplayListLayer* ReplayListLayer::create(const std::string& folder) {
    return engine::makeAutoreleasedWith<ReplayListLayer>(
        [&folder](ReplayListLayer* layer) { return layer->initWithFolder(folder); });
}

std::string ReplayListLayer::rowText(const ReplayStore::Entry& entry) {
    // The entry must carry its data here; there is no null test.
    const ReplayData& d = *entry.data;
    // Any result other than Won and Lost gets the "left" text.
    const char* how = d.outcome.result == ReplayResult::Won    ? "replay_won"
                      : d.outcome.result == ReplayResult::Lost ? "replay_lost"
                                                               : "replay_left";
    // The outcome is formatted first, with the run's length as its argument, and then becomes the
    // second argument of the row's pattern. The texts in each language depend on this order: map,
    // outcome, score.
    const std::string outcome = QZTools::getFormattedString(text(how).c_str(), minutes(d.gameSeconds()));
    const std::string map = text(("map_name_" + std::to_string(d.map)).c_str());
    std::string row = QZTools::getFormattedString(text("replay_row").c_str(), map, outcome, d.outcome.score);
    if (entry.best) row = text("replay_best") + "  " + row;
    return row;
}

bool ReplayListLayer::initWithFolder(const std::string& folder) {
    if (!PanelLayer::init()) return false;
    const float s = GameData::getInstance()->getScreenScale();
    const engine::Size panelSize(760 * s, 560 * s);
    setPanelSize(panelSize);
    const float W = panelSize.width, H = panelSize.height;
    const engine::Size innerSize(700 * s, 390 * s);
    inner_ = frontui::createNineSlice("imgs/inside_bg.png", innerSize);
    inner_->setPosition(W / 2, 0.51f * H);
    panel_->addChild(inner_);

    engine::Label* title = lightLabel(text("replay_list_title"), 38);
    title->setPosition(W / 2, 0.91f * H);
    panel_->addChild(title);
    status_ = lightLabel("", 24);
    status_->setPosition(W / 2, 0.075f * H);
    status_->setMaxLineWidth(0.8f * W);
    panel_->addChild(status_);

    std::vector<engine::MenuItem*> items;
    if (auto* close = QZButtonUtils::createIconBtn("btn_cancel_nor.png", "btn_cancel_dow.png")) {
        close->setCallback([this](engine::Ref*) { onClose(); });
        close->setPosition(0.98f * W, 0.98f * H);
        items.push_back(close);
    }
    // Gives null when the glyph's label cannot be made, so showPage tests prev_ and next_ before
    // using them. The casts give both returns the same type, which the lambda needs to have its
    // return type deduced.
    auto arrow = [&](const char* glyph, int delta, float x) {
        engine::Label* label = QZLabelUtils::createLabelWithSizeColorAndOutline(glyph, 44, QZLabelUtils::WHITE, 3,
                                                                               kRowColor);
        if (!label) return static_cast<engine::MenuItem*>(nullptr);
        auto* item = engine::MenuItemLabel::create(label, [this, delta](engine::Ref*) { onPageCb(delta); });
        item->setPosition(x, 0.075f * H);
        items.push_back(item);
        return static_cast<engine::MenuItem*>(item);
    };
    prev_ = arrow("<", -1, 0.07f * W);
    next_ = arrow(">", 1, 0.93f * W);
    closeButton_ = items.empty() ? nullptr : items.front();
    buttons_ = engine::Menu::createWithArray(items);
    buttons_->setPosition(0, 0);
    panel_->addChild(buttons_, 2);

    // Comes last because showPage uses inner_, status_ and the arrows. The list is not read again
    // while the layer lives, so the indexes held by the rows stay right.
    entries_ = ReplayStore(folder).list();
    showPage();
    return true;
}

void ReplayListLayer::showPage() {
    // The arrows sit in buttons_, not in rows_, so a page change does not remove the item whose
    // callback is running. The pointer is cleared at once, as the return for an empty list would
    // otherwise leave it on the removed menu.
    if (rows_) rows_->removeFromParentAndCleanup(true);
    rows_ = nullptr;
    const engine::Size inner = inner_->getContentSize();
    // Rounds up: 13 entries give (13 + 5) / 6 = 3 pages, the last with one row. An empty list
    // counts as one page, so the limits below always leave page_ at 0 or more.
    const int pages = entries_.empty() ? 1 : static_cast<int>((entries_.size() + kRowsPerPage - 1) / kRowsPerPage);
    if (page_ >= pages) page_ = pages - 1;
    if (page_ < 0) page_ = 0;
    if (prev_) prev_->setVisible(page_ > 0);
    if (next_) next_->setVisible(page_ + 1 < pages);
    if (entries_.empty()) {
        status_->setString(text("replay_list_empty"));
        if (focus_ && closeButton_) focus_->add(closeButton_);
        return;
    }
    std::vector<engine::MenuItem*> rows;
    for (int i = 0; i < kRowsPerPage; ++i) {
        // The position in the whole list: row 2 of page 1 is entry 1 * 6 + 2 = 8. The last page
        // may run out before six rows.
        const size_t index = static_cast<size_t>(page_ * kRowsPerPage + i);
        if (index >= entries_.size()) break;
        const ReplayStore::Entry& e = entries_[index];
        // Spaces either side keep the focus's frame off the first and last letters.
        engine::Label* label = plainLabel("  " + rowText(e) + "  ", 28, e.best ? kBestColor : kRowColor);
        frontui::fitWidth(label, 0.96f * inner.width);
        auto* row = engine::MenuItemLabel::create(label, [this, index](engine::Ref*) { onRowCb(index); });
        row->setAnchorPoint(engine::Vec2(0, 0.5f));
        // Row 0 sits at 0.9 of the inner height and row 5 at 0.9 - 5 * 0.16 = 0.1, so six rows
        // fill the plate; a larger kRowsPerPage needs a smaller step.
        row->setPosition(0.02f * inner.width, inner.height * (0.9f - 0.16f * static_cast<float>(i)));
        rows.push_back(row);
    }
    rows_ = engine::Menu::createWithArray(rows);
    rows_->setPosition(0, 0);
    inner_->addChild(rows_);
    // Keys and the gamepad walk the rows; the page arrows and close come after.
    if (focus_) {
        // Filled from scratch, since the rows of the page before have just been removed.
        focus_->clear();
        for (engine::MenuItem* row : rows) focus_->add(row);
        for (engine::MenuItem* item : {prev_, next_, closeButton_})
            if (item) focus_->add(item);
        // There is at least one row here: the list is not empty and page_ is within it.
        focus_->setDefault(rows.front());
        focus_->focusIndex(0);
    }
    // A keyboard, gamepad or mouse player is not told to tap.
    const char* hint = FocusGroup::isKeyMode() ? "replay_list_hint_keys" : "replay_list_hint";
    status_->setString(QZTools::getFormattedString(text(hint).c_str(), page_ + 1, pages));
}

void ReplayListLayer::onPageCb(int delta) {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    // May step outside the list for a moment; showPage limits it before it is used.
    page_ += delta;
    showPage();
}

void ReplayListLayer::onRowCb(size_t index) {
    // While a check is waiting, a second press is ignored, so two replays cannot be queued.
    if (index >= entries_.size() || isScheduled(kCheckKey)) return;
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    status_->setString(text("replay_checking"));
    // Checked on the next frame, so the message shows while it runs.
    const ReplayStore::Entry entry = entries_[index];
    scheduleOnce(
        [this, entry](float) {
            std::string detail;
            const ReplayVerdict verdict = checkReplayFile(entry.path, detail);
            // Only these two verdicts stop the replay; with any other it is played.
            if (verdict == ReplayVerdict::Diverged || verdict == ReplayVerdict::Unreadable) {
                engine::log("replays: %s: %s", entry.path.c_str(), detail.c_str());
                // Without data the text for an unreadable file is used, so replayMismatchTextKey
                // is reached only with data to look at.
                const bool diverged = verdict == ReplayVerdict::Diverged && entry.data;
                status_->setString(text(diverged ? replayMismatchTextKey(*entry.data) : "replay_unreadable"));
                return;
            }
            // Noted only when a replay really starts, and read from page_ now, so a page turned
            // since the press counts.
            lastPage = page_;
            ReplayPlayer::getInstance()->watch(entry.data, ReplayPlayer::Return::ReplayList);
        },
        0.05f, kCheckKey);
}

void ReplayListLayer::onClose() {
    QZSoundEngine::getInstance()->playEffect(frontui::kButtonSound);
    hideLayer();
}
